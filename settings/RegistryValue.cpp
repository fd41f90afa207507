#include "RegistryValue.h"

std::wstring RegistryValueAsText(const RegistryValue& value)
{
    if (auto text = std::get_if<std::wstring>(&value))
        return *text;
    return std::to_wstring(std::get<std::int32_t>(value));
}
