#pragma once

#include "frame/UniqueHandle.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// A fresh key below HKCU for one test, removed with everything below it when the test ends.
class ScratchKey {
public:
    ScratchKey();                          // named after the running test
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

// A key handle value that the process would get next: a call that leaked a key would move it.
HKEY NextKeyHandle();
