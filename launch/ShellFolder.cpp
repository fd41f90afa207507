#include "ShellFolder.h"

#include <windows.h>
#include <shlobj.h>

std::wstring GetShellFolderPath(int folderId)
{
    wchar_t path[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return std::wstring(path, wcsnlen(path, std::size(path)));
}
