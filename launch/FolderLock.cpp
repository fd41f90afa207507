#include "FolderLock.h"

#include <windows.h>

namespace {

// Another launcher holds the lock for a few milliseconds: the time to rewrite one engine file.
constexpr DWORD kLongestWait = 5000;
constexpr DWORD kRetryAfter = 10;

} // namespace

FolderLock::FolderLock(const std::wstring& folder)
{
    const std::wstring path = folder + L"KorvaneLauncher.lock";
    const ULONGLONG end = GetTickCount64() + kLongestWait;
    for (;;) {
        file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file_ || GetLastError() != ERROR_SHARING_VIOLATION)
            return;
        if (GetTickCount64() > end) {
            busy_ = true;
            return;
        }
        Sleep(kRetryAfter);
    }
}
