#include "ShellFolder.h"

#include "win32/SystemFunction.h"
#include "win32/UniqueHandle.h"

#include <shlobj.h>
#include <windows.h>

// shell32 is loaded only when the player launches: it is large, and loading it with the program
// would delay the window.
std::wstring GetShellFolderPath(int folderId)
{
    const UniqueModule shell(LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    const auto getFolderPath = KORVANE_SYSTEM_FUNCTION(shell.get(), SHGetFolderPathW);
    wchar_t path[MAX_PATH + 1] = {};
    if (!getFolderPath || FAILED(getFolderPath(nullptr, folderId, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return std::wstring(path, wcsnlen(path, std::size(path)));
}
