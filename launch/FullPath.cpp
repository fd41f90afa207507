/*
 * Resolves a path without needing its file to exist.
 */
#include "FullPath.h"

#include <windows.h>

std::wstring FullPathOf(const wchar_t* path)
{
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    // Zero means failure; MAX_PATH or more is the size needed.
    return length > 0 && length < MAX_PATH ? std::wstring(full, length) : std::wstring();
}
