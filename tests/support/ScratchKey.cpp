#include "ScratchKey.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

std::wstring Widen(const char* text)
{
    return std::wstring(text, text + std::strlen(text));
}

bool SetSecurity(HKEY key, const wchar_t* sddl) noexcept
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    // Replaces the access list alone; owner and group stay as they are.
    const LONG status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    return status == ERROR_SUCCESS;
}

} // namespace

namespace {

// Works only while a test runs, as there is no current test info otherwise. Parameterised tests
// have slashes in their names: suite All/Keys with test Reads/0 ends in All_Keys.Reads_0.
std::wstring TestKeyPath()
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::wstring path = TestsKeyPath(Widen(test->test_suite_name()) + L"." + Widen(test->name()));
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'_';
    return path;
}

} // namespace

std::wstring TestsKeyPath(std::wstring_view below)
{
    return std::wstring(kTestsKey) + L"\\" + std::wstring(below);
}

void RemoveTestsKeyWhenEmpty()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kTestsKey); // refused while a key lies below it
}

ScratchKey::ScratchKey() : ScratchKey(TestKeyPath()) {}

ScratchKey::ScratchKey(std::wstring path) : path_(std::move(path))
{
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | WRITE_DAC, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create scratch key");
    key_.reset(key);
}

ScratchKey::~ScratchKey()
{
    // The handle was opened with WRITE_DAC before any lock-down, so it can always undo it.
    SetSecurity(key_.get(), L"D:(A;OICI;KA;;;WD)");
    key_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    RemoveTestsKeyWhenEmpty();
}

void ScratchKey::Set(const std::wstring& name, DWORD type, const void* data, DWORD size) const
{
    if (RegSetValueExW(key_.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size) != ERROR_SUCCESS)
        throw std::runtime_error("RegSetValueExW failed");
}

void ScratchKey::SetString(const std::wstring& name, const std::wstring& text, DWORD type) const
{
    // The registry counts bytes and the terminator belongs to the value: "abc" is stored as (3 +
    // 1) * 2 = 8 bytes.
    Set(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::optional<ScratchKey::Stored> ScratchKey::Get(const std::wstring& name) const
{
    return StoredValue(key_.get(), name);
}

std::optional<ScratchKey::Stored> StoredValue(HKEY key, const std::wstring& name)
{
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the call reports just the type and size, which also tells whether the value
    // exists.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    ScratchKey::Stored stored{type, std::vector<BYTE>(size)};
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, stored.data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    stored.data.resize(size);
    return stored;
}

std::vector<BYTE> Utf16Bytes(std::wstring_view text, bool terminated)
{
    std::vector<BYTE> bytes;
    for (wchar_t c : text) {
        // Low byte first: U+20AC becomes AC 20.
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminated)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

DWORD ScratchKey::SubkeyCount() const
{
    DWORD count = 0;
    RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    return count;
}

void ScratchKey::MakeReadOnly() const
{
    // P keeps inherited entries from granting write access again. Rights are checked when a key is
    // opened, so the lock meets later opens, while key_ keeps the rights it already has.
    if (!SetSecurity(key_.get(), L"D:P(A;OICI;KR;;;WD)"))
        throw std::runtime_error("cannot make the scratch key read-only");
}

std::vector<HKEY> NextKeyHandles()
{
    // Holds every handle open until the loop is done, so no value is handed out twice. They are
    // closed on return, which leaves the result good for comparing, not for use.
    std::vector<UniqueHkey> open;
    std::vector<HKEY> values;
    for (int i = 0; i < 32; ++i) {
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key);
        open.emplace_back(key);
        values.push_back(key);
    }
    return values;
}
