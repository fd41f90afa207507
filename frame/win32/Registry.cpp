#include "win32/Registry.h"

#include "win32/Exception.h"
#include "win32/SystemMessage.h"

#include <vector>

namespace {

TRegDataType DataTypeOf(DWORD type)
{
    switch (type) {
    case REG_SZ:
        return TRegDataType::rdString;
    case REG_EXPAND_SZ:
        return TRegDataType::rdExpandString;
    case REG_DWORD:
        return TRegDataType::rdInteger;
    case REG_BINARY:
        return TRegDataType::rdBinary;
    default:
        return TRegDataType::rdUnknown;
    }
}

[[noreturn]] void Fail(const wchar_t* text, const std::wstring& name, LONG status)
{
    throw ERegistryException(FillInserts(text, name), status);
}

constexpr const wchar_t* kGetDataFailed = L"Failed to get data for '%1'";
constexpr const wchar_t* kInvalidDataType = L"Invalid data type for '%1'";
constexpr const wchar_t* kSetDataFailed = L"Failed to set data for '%1'";

} // namespace

void TRegistry::SetRootKey(HKEY root) noexcept
{
    // Setting the same root again keeps the current key. A new root closes it, or relative paths
    // would go on resolving below the old root.
    if (root == rootKey_)
        return;
    CloseKey();
    rootKey_ = root;
}

TRegistry::Base TRegistry::Resolve(std::wstring_view path) const
{
    // "\Software" starts at the root even while a key is open; "Software" starts at the current
    // key, or at the root if there is none. Only one leading backslash is taken off.
    const bool fromRoot = !path.empty() && path.front() == L'\\';
    if (fromRoot)
        path.remove_prefix(1);
    HKEY base = (fromRoot || !currentKey_) ? rootKey_ : currentKey_.get();
    return {base, std::wstring(path)};
}

// Registry calls report through their status, not the last error: it is kept, so that whoever
// raises after a failed open can name the system's reason.
bool TRegistry::Adopt(LONG status, HKEY key)
{
    lastStatus_ = status;
    if (status != ERROR_SUCCESS)
        return false;
    // The old key is given up only now, after the open: a relative path was opened through it, and
    // a failure must leave it current.
    currentKey_.reset(key);
    return true;
}

bool TRegistry::Open(HKEY base, const std::wstring& path, REGSAM access)
{
    HKEY key = nullptr;
    const LONG status = RegOpenKeyExW(base, path.c_str(), 0, access, &key);
    return Adopt(status, key);
}

bool TRegistry::OpenKey(std::wstring_view path, bool canCreate)
{
    Base base = Resolve(path);
    if (!canCreate || base.path.empty())
        return Open(base.key, base.path, access_);

    HKEY key = nullptr;
    const LONG status = RegCreateKeyExW(base.key, base.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_,
                                        nullptr, &key, nullptr);
    return Adopt(status, key);
}

bool TRegistry::OpenKeyReadOnly(std::wstring_view path)
{
    Base base = Resolve(path);
    // The choice of 32-bit or 64-bit registry view is carried into each try, so that all of them
    // look at the same key.
    const REGSAM view = access_ & (KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    // From most rights to fewest, for keys whose permissions refuse some of them. If all fail, the
    // status kept is that of the last try.
    for (REGSAM mask : {REGSAM{KEY_READ}, REGSAM{KEY_READ & ~KEY_NOTIFY}, REGSAM{KEY_QUERY_VALUE}}) {
        if (Open(base.key, base.path, mask | view)) {
            // The rights that worked stay in force: a later OpenKey asks for these too.
            access_ = mask | view;
            return true;
        }
    }
    return false;
}

TRegDataType TRegistry::GetDataType(const std::wstring& name) const
{
    DWORD type = REG_NONE;
    // A value that is missing or can't be queried gives the same answer as one of an unlisted
    // type.
    if (RegQueryValueExW(currentKey_.get(), name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return TRegDataType::rdUnknown;
    return DataTypeOf(type);
}

int TRegistry::GetDataSize(const std::wstring& name) const
{
    DWORD size = 0;
    // -1 means that the query failed, 0 that the value exists but is empty.
    if (RegQueryValueExW(currentKey_.get(), name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(size);
}

std::wstring TRegistry::ReadString(const std::wstring& name) const
{
    const int size = GetDataSize(name);
    if (size <= 0)
        return {};
    // Another program may have stored any byte count: only whole characters are taken, and the
    // room is the stored size, so a value that grew since it was measured fails instead of spilling.
    std::vector<wchar_t> text((static_cast<DWORD>(size) + 1) / sizeof(wchar_t));
    DWORD type = REG_NONE;
    DWORD bytes = static_cast<DWORD>(size);
    const LONG status =
        RegQueryValueExW(currentKey_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
    if (status != ERROR_SUCCESS)
        Fail(kGetDataFailed, name, status);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        Fail(kInvalidDataType, name, ERROR_UNSUPPORTED_TYPE);
    std::wstring_view characters(text.data(), bytes / sizeof(wchar_t));
    return std::wstring(characters.substr(0, characters.find(L'\0')));
}

std::int32_t TRegistry::ReadInteger(const std::wstring& name) const
{
    // A value shorter than four bytes leaves the missing high bytes zero.
    BYTE data[4] = {};
    DWORD type = REG_NONE;
    DWORD bytes = sizeof(data);
    // A value longer than four bytes doesn't fit and fails with ERROR_MORE_DATA.
    const LONG status = RegQueryValueExW(currentKey_.get(), name.c_str(), nullptr, &type, data, &bytes);
    if (status != ERROR_SUCCESS)
        Fail(kGetDataFailed, name, status);
    if (type != REG_DWORD)
        Fail(kInvalidDataType, name, ERROR_UNSUPPORTED_TYPE);
    // Lowest byte first: 2C 01 00 00 gives 44 + 256 = 300. The top byte is shifted as a DWORD to
    // stay clear of int's sign bit.
    return static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24);
}

int TRegistry::ReadBinaryData(const std::wstring& name, void* buffer, int size) const
{
    DWORD type = REG_NONE;
    DWORD stored = 0;
    // Returns with the buffer untouched.
    if (RegQueryValueExW(currentKey_.get(), name.c_str(), nullptr, &type, nullptr, &stored) != ERROR_SUCCESS)
        return 0;
    TRegDataType kind = DataTypeOf(type);
    // A value larger than the buffer is refused before anything is copied.
    if ((kind != TRegDataType::rdBinary && kind != TRegDataType::rdUnknown) || stored > static_cast<DWORD>(size))
        Fail(kInvalidDataType, name, ERROR_UNSUPPORTED_TYPE);
    DWORD bytes = static_cast<DWORD>(size);
    const LONG status =
        RegQueryValueExW(currentKey_.get(), name.c_str(), nullptr, &type, static_cast<BYTE*>(buffer), &bytes);
    if (status != ERROR_SUCCESS)
        Fail(kGetDataFailed, name, status);
    // The type is checked again because the value may have been replaced between the two calls.
    kind = DataTypeOf(type);
    if (kind != TRegDataType::rdBinary && kind != TRegDataType::rdUnknown)
        Fail(kInvalidDataType, name, ERROR_UNSUPPORTED_TYPE);
    // The count actually read, so that a value that shrank since it was measured is noticed.
    return static_cast<int>(bytes);
}

void TRegistry::WriteData(const std::wstring& name, DWORD type, const void* data, DWORD size)
{
    const LONG status = RegSetValueExW(currentKey_.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    if (status != ERROR_SUCCESS)
        Fail(kSetDataFailed, name, status);
}

void TRegistry::WriteString(const std::wstring& name, const std::wstring& text)
{
    // The size is in bytes and includes the terminating null: "ab" stores (2 + 1) * 2 = 6.
    WriteData(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void TRegistry::WriteExpandString(const std::wstring& name, const std::wstring& text)
{
    WriteData(name, REG_EXPAND_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void TRegistry::WriteInteger(const std::wstring& name, std::int32_t value)
{
    WriteData(name, REG_DWORD, &value, sizeof(value));
}

void TRegistry::WriteBinaryData(const std::wstring& name, const void* data, int size)
{
    WriteData(name, REG_BINARY, data, static_cast<DWORD>(size));
}
