/*
 * Moves single values between the registry and RegistryValue, the text or integer that callers
 * see. Each entry point opens a TRegistry of its own for the one call, so no state outlasts it. On
 * a read the stored type alone picks the conversion; on a write the caller's kind does, or the
 * stored type where that kind is Unknown. A key that does not open and a type without a conversion
 * end in an Exception with the system's message.
 */
#include "settings/RegistryValueAccess.h"

#include "win32/Exception.h"
#include "win32/Registry.h"
#include "win32/SystemMessage.h"
#include "win32/VariantConversion.h"

#include <optional>
#include <vector>

namespace {

// Binary data travels as one character per byte: a value read and written back is unchanged.
std::wstring BytesAsText(const std::vector<unsigned char>& bytes)
{
    return std::wstring(bytes.begin(), bytes.end());
}

// The reverse of BytesAsText: it keeps the low byte of each character, so byte 0xE9, read as
// character 0x00E9, is written as 0xE9 again.
std::vector<unsigned char> TextAsBytes(const std::wstring& text)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text)
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
    return bytes;
}

// std::get cannot throw here: a RegistryValue holds either the integer tested for first or a text.
std::int32_t RegistryValueAsInteger(const RegistryValue& value)
{
    if (auto integer = std::get_if<std::int32_t>(&value))
        return *integer;
    return VariantTextToInteger(std::get<std::wstring>(value));
}

std::optional<RegistryValue> ReadBinaryAsText(const TRegistry& registry, const std::wstring& name)
{
    const int size = registry.GetDataSize(name);
    if (size < 0)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    // A count other than the size just asked for counts as unreadable, so a caller never gets part
    // of the data.
    if (registry.ReadBinaryData(name, bytes.data(), size) != size)
        return std::nullopt;
    return BytesAsText(bytes);
}

RegistryDataKind KindOf(TRegDataType type)
{
    switch (type) {
    case TRegDataType::rdString:
        return RegistryDataKind::String;
    case TRegDataType::rdExpandString:
        return RegistryDataKind::ExpandString;
    case TRegDataType::rdInteger:
        return RegistryDataKind::Integer;
    case TRegDataType::rdBinary:
        return RegistryDataKind::Binary;
    case TRegDataType::rdUnknown:
        break;
    }
    return RegistryDataKind::Unknown;
}

std::optional<RegistryValue> ReadByKind(const TRegistry& registry, const std::wstring& name)
{
    switch (registry.GetDataType(name)) {
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString:
        return registry.ReadString(name);
    case TRegDataType::rdInteger:
        return registry.ReadInteger(name);
    case TRegDataType::rdBinary:
        return ReadBinaryAsText(registry, name);
    case TRegDataType::rdUnknown:
        break;
    }
    return std::nullopt;
}

} // namespace

RegistryValue ReadRegistryValue(HKEY root, std::wstring_view keyPath, const std::wstring& valueName)
{
    TRegistry registry; // opening read-only chooses the access itself
    registry.SetRootKey(root);
    if (!registry.OpenKeyReadOnly(keyPath))
        throw Exception(SysErrorMessage(static_cast<DWORD>(registry.LastStatus())));
    // Nothing comes back for an unknown type or for binary data that was not read whole; both give
    // the player the same message.
    if (auto value = ReadByKind(registry, valueName))
        return std::move(*value);
    throw Exception(SysErrorMessage(ERROR_CANTREAD));
}

void WriteRegistryValue(HKEY root, std::wstring_view keyPath, const std::wstring& valueName, RegistryDataKind kind,
                        const RegistryValue& value)
{
    const bool keepStoredKind = kind == RegistryDataKind::Unknown;
    // Finding the stored type takes query access besides write access; a caller that names the
    // kind asks for write access only.
    TRegistry registry(keepStoredKind ? KEY_WRITE | KEY_QUERY_VALUE : KEY_WRITE);
    registry.SetRootKey(root);
    if (!registry.OpenKey(keyPath, true))
        throw Exception(SysErrorMessage(static_cast<DWORD>(registry.LastStatus())));
    if (keepStoredKind)
        kind = KindOf(registry.GetDataType(valueName));

    switch (kind) {
    case RegistryDataKind::String:
        registry.WriteString(valueName, RegistryValueAsText(value));
        return;
    case RegistryDataKind::ExpandString:
        registry.WriteExpandString(valueName, RegistryValueAsText(value));
        return;
    case RegistryDataKind::Integer:
        registry.WriteInteger(valueName, RegistryValueAsInteger(value));
        return;
    case RegistryDataKind::Binary: {
        const std::vector<unsigned char> bytes = TextAsBytes(RegistryValueAsText(value));
        registry.WriteBinaryData(valueName, bytes.data(), static_cast<int>(bytes.size()));
        return;
    }
    // Reached with Unknown, when KindOf has no kind for the stored type, and with numbers beyond
    // the enumerators, such as 5.
    default:
        throw Exception(SysErrorMessage(ERROR_CANTWRITE));
    }
}
