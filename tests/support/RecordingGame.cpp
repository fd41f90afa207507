// Stands in for the game in tests: records where and how it was started, then ends.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain()
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    FILE* record = _wfopen(L"game-starts.txt", L"a, ccs=UTF-8");
    if (!record)
        return 1;
    std::fwprintf(record, L"%ls|%ls\n", folder, GetCommandLineW());
    std::fclose(record);
    return 0;
}
