#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tests' own key below HKCU: their scratch keys and what they set aside lie below it.
inline constexpr wchar_t kTestsKey[] = L"Software\\KorvaneTests";
// The path below HKCU of a key below the tests' key.
std::wstring TestsKeyPath(std::wstring_view below);
// Removes the tests' key once nothing lies below it any more.
void RemoveTestsKeyWhenEmpty();

// A fresh key below HKCU for one test, removed with everything below it when the test ends.
class ScratchKey {
public:
    ScratchKey();                           // named after the running test
    explicit ScratchKey(std::wstring path); // a given path below HKCU
    ~ScratchKey();
    ScratchKey(const ScratchKey&) = delete;
    ScratchKey& operator=(const ScratchKey&) = delete;

    // The key's path below HKCU, without a leading backslash.
    const std::wstring& Path() const { return path_; }
    HKEY Handle() const { return key_.get(); }

    void Set(const std::wstring& name, DWORD type, const void* data, DWORD size) const;
    void SetString(const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) const;

    struct Stored {
        DWORD type;
        std::vector<BYTE> data;
        bool operator==(const Stored&) const = default;
    };
    std::optional<Stored> Get(const std::wstring& name) const;
    DWORD SubkeyCount() const;

    // Lets nobody write the key any more (it stays readable) until the test ends.
    void MakeReadOnly() const;

private:
    std::wstring path_;
    UniqueHkey key_;
};

// A value as the registry holds it under an open key; nothing when it is missing.
std::optional<ScratchKey::Stored> StoredValue(HKEY key, const std::wstring& name);

// A text's UTF-16 little-endian bytes, with the terminating NUL unless told otherwise.
std::vector<BYTE> Utf16Bytes(std::wstring_view text, bool terminated = true);

// The handle values the process would get for its next 32 keys. A leaked handle holds one of
// them, since the system hands out the lowest free value: a call that leaked any changes them.
std::vector<HKEY> NextKeyHandles();
