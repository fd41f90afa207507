/*
 * Turns a stored value into text: a string is handed back as it is, an integer is spelled out from
 * its last digit to its first.
 */
#include "settings/RegistryValue.h"

#include <iterator>

namespace {

// std::to_wstring would bring the C library's formatted printing into the program for this.
std::wstring DecimalDigits(std::int32_t value)
{
    // Negated as unsigned: the magnitude of -2147483648 fits no int32.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    // Ten digits and a sign, as -2147483648 needs.
    wchar_t digits[11];
    wchar_t* first = std::end(digits);
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--first = L'-';
    return std::wstring(first, std::end(digits));
}

} // namespace

std::wstring RegistryValueAsText(const RegistryValue& value)
{
    if (auto text = std::get_if<std::wstring>(&value))
        return *text;
    return DecimalDigits(std::get<std::int32_t>(value));
}
