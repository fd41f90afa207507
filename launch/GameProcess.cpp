#include "GameProcess.h"

#include "win32/UniqueHandle.h"

#include <windows.h>

// The 32-bit system reads a start-up information of 68 bytes and writes a process information of
// 16: headers that packed these structures otherwise would hand it the wrong sizes. (The x86_64
// twin's are larger.)
#ifndef _WIN64
static_assert(sizeof(STARTUPINFOW) == 68 && sizeof(PROCESS_INFORMATION) == 16);
#endif

DWORD StartGameProcess(const std::wstring& applicationName)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(applicationName.c_str(), nullptr, nullptr, nullptr, FALSE,
                        CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
        return GetLastError();
    // The launcher neither waits for the game nor uses its handles: they close on return.
    const UniqueKernelHandle thread(process.hThread);
    const UniqueKernelHandle game(process.hProcess);
    return ERROR_SUCCESS;
}
