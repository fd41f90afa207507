#pragma once

#include "win32/UniqueHandle.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class TRegDataType : std::uint8_t { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// Access to one registry key at a time below a root key. Opening never raises: a failed open
// gives false, and LastStatus tells the registry's reason. Reads and writes of values raise
// ERegistryException.
class TRegistry {
public:
    TRegistry() : TRegistry(KEY_ALL_ACCESS) {}
    explicit TRegistry(REGSAM access) noexcept : access_(access) {}

    void SetRootKey(HKEY root) noexcept;

    // A path with a leading backslash is taken from the root, any other from the current key.
    bool OpenKey(std::wstring_view path, bool canCreate);
    // Opens with the most of KEY_READ that the key grants (KEY_READ, without KEY_NOTIFY, or only
    // KEY_QUERY_VALUE), and keeps that access for the keys opened after it.
    bool OpenKeyReadOnly(std::wstring_view path);
    void CloseKey() noexcept { currentKey_.reset(); }
    // The status of the last open: ERROR_SUCCESS, or why it failed.
    LONG LastStatus() const noexcept { return lastStatus_; }

    TRegDataType GetDataType(const std::wstring& name) const;
    int GetDataSize(const std::wstring& name) const;

    std::wstring ReadString(const std::wstring& name) const;
    std::int32_t ReadInteger(const std::wstring& name) const;
    // Reads a binary value into room of the given size; gives the count of bytes read.
    int ReadBinaryData(const std::wstring& name, void* buffer, int size) const;

    void WriteString(const std::wstring& name, const std::wstring& text);
    void WriteExpandString(const std::wstring& name, const std::wstring& text);
    void WriteInteger(const std::wstring& name, std::int32_t value);
    void WriteBinaryData(const std::wstring& name, const void* data, int size);

private:
    struct Base {
        HKEY key;
        std::wstring path;
    };
    Base Resolve(std::wstring_view path) const;
    bool Open(HKEY base, const std::wstring& path, REGSAM access);
    bool Adopt(LONG status, HKEY key);
    void WriteData(const std::wstring& name, DWORD type, const void* data, DWORD size);

    HKEY rootKey_ = HKEY_CURRENT_USER;
    REGSAM access_;
    UniqueHkey currentKey_;
    LONG lastStatus_ = ERROR_SUCCESS;
};
