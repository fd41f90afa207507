// Stands in for the game in the launch benchmark: writes the performance counter as it starts to
// game-started.txt in its working folder, whole (renamed into place), then ends.
#include <windows.h>

#include <cstdio>

int wmain()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    FILE* record = _wfopen(L"game-started.tmp", L"w");
    if (!record)
        return 1;
    std::fprintf(record, "%lld\n", now.QuadPart);
    std::fclose(record);
    return MoveFileExW(L"game-started.tmp", L"game-started.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
