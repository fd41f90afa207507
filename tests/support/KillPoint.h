#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

// Where a launcher is ended from outside, as the system ends a process that is killed: as it
// enters the nth call of one of kernel32's functions. No function: it runs to its end. With
// meanwhile, it is not ended: meanwhile runs at each call, with the call's number, while the
// launcher waits at the function's entry, and the launcher goes on.
struct KillPoint {
    const char* function;
    int call;
    std::function<void(int call)> meanwhile = {};
};

// Starts the program as the debuggee of the calling thread, tells started its process and id, and
// runs its debug loop until it has ended, ending it at the kill point and handing each text of
// its debug output to heard. Gives true when it was ended there.
bool RunUntilKilled(const std::filesystem::path& program, const std::filesystem::path& workingFolder, KillPoint at,
                    const std::function<void(HANDLE process, DWORD id)>& started,
                    const std::function<void(std::wstring text)>& heard);
