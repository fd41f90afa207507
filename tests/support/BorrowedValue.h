#pragma once

#include <windows.h>

#include <string>

// A registry value below HKCU that a test changes for a while. What it held, or that it was
// missing, is kept under the tests' own key until it is put back: when the test ends, or when the
// next run starts after a run that did not end.
class BorrowedValue {
public:
    BorrowedValue(std::wstring keyPath, std::wstring name);
    ~BorrowedValue();
    BorrowedValue(const BorrowedValue&) = delete;
    BorrowedValue& operator=(const BorrowedValue&) = delete;

    void SetString(const std::wstring& text, DWORD type = REG_SZ) const;

private:
    std::wstring keyPath_;
    std::wstring name_;
};
