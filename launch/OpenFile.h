#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string>

// An existing file or folder, opened for access without keeping others from it; empty when it
// cannot be opened.
inline UniqueFile OpenExisting(const std::wstring& path, DWORD access, DWORD flags)
{
    return UniqueFile(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr));
}
