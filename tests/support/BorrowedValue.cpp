#include "BorrowedValue.h"

#include "ScratchKey.h"

#include <stdexcept>

namespace {

// One key below Borrowed for each borrowed key, named after its path.
std::wstring SavedKeyPath(std::wstring keyPath)
{
    // A backslash would nest keys, so "A\B" is kept under the single key "A/B".
    for (wchar_t& c : keyPath)
        if (c == L'\\')
            c = L'/';
    return TestsKeyPath(L"Borrowed\\" + keyPath);
}

// Marks that there was no value, so that putting back deletes the name instead of leaving the
// test's value.
std::wstring MissingMarker(const std::wstring& name)
{
    return name + L" (was missing)";
}

UniqueHkey CreateKey(const std::wstring& path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot open a borrowed value's key");
    return UniqueHkey(key);
}

void Store(HKEY key, const std::wstring& name, const ScratchKey::Stored& value)
{
    RegSetValueExW(key, name.c_str(), 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
}

// Puts back what a borrower kept, if anything; true when there was something.
bool PutBack(const std::wstring& keyPath, const std::wstring& name) noexcept
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SavedKeyPath(keyPath).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    const UniqueHkey saved(opened);
    const auto original = StoredValue(saved.get(), name);
    const bool wasMissing = StoredValue(saved.get(), MissingMarker(name)).has_value();
    // Neither a copy nor a marker means nothing was borrowed, and the value stays untouched.
    if (!original && !wasMissing)
        return false;
    HKEY target = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_SET_VALUE, &target) == ERROR_SUCCESS) {
        const UniqueHkey owned(target);
        if (original)
            Store(target, name, *original);
        else
            RegDeleteValueW(target, name.c_str());
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, SavedKeyPath(keyPath).c_str());
    for (const std::wstring& parent : {std::wstring(kTestsKey) + L"\\Borrowed", std::wstring(kTestsKey)})
        RegDeleteKeyW(HKEY_CURRENT_USER, parent.c_str()); // only when nothing else is below
    return true;
}

} // namespace

BorrowedValue::BorrowedValue(std::wstring keyPath, std::wstring name)
    : keyPath_(std::move(keyPath)), name_(std::move(name))
{
    PutBack(keyPath_, name_); // what a run that did not end kept
    const UniqueHkey key = CreateKey(keyPath_);
    const UniqueHkey saved = CreateKey(SavedKeyPath(keyPath_));
    if (const auto original = StoredValue(key.get(), name_))
        Store(saved.get(), name_, *original);
    else
        Store(saved.get(), MissingMarker(name_), {REG_SZ, {}});
}

BorrowedValue::~BorrowedValue()
{
    PutBack(keyPath_, name_);
}

void BorrowedValue::SetString(const std::wstring& text, DWORD type) const
{
    const UniqueHkey key = CreateKey(keyPath_);
    // The terminating NUL is stored too: "deu" takes (3 + 1) * 2 = 8 bytes.
    RegSetValueExW(key.get(), name_.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}
