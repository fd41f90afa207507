/*
 * Starts a program, measures it from outside and ends it again. StartOnce takes the time until
 * VisibleWindowOf finds a window and the program is idle, then the peak memory, then on request
 * the CPU time of a quiet wait, and only then closes the window. That order keeps the waiting and
 * the shutdown out of the start's figures. Both process handles belong to a StartedProcess, so
 * each way out after a successful start closes them.
 */
#include "ProgramStart.h"

#include "VisibleWindow.h"

#include <psapi.h>

#include <cstdio>

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Kernel and user time together, in units of 100 ns. Each FILETIME comes in two halves: high 1 and
// low 5 make 4294967301.
ULONGLONG CpuTime100ns(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    return (static_cast<ULONGLONG>(kernel.dwHighDateTime) << 32 | kernel.dwLowDateTime) +
           (static_cast<ULONGLONG>(user.dwHighDateTime) << 32 | user.dwLowDateTime);
}

// The started program's process and thread handles, closed when it goes.
class StartedProcess {
public:
    // Takes over both handles; the caller must not close them.
    explicit StartedProcess(const PROCESS_INFORMATION& process) : process_(process) {}
    ~StartedProcess()
    {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    // A copy would close the same handles a second time.
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;
    HANDLE Handle() const { return process_.hProcess; }
    DWORD Id() const { return process_.dwProcessId; }
    // A wait of 0 ms only asks for the state and returns at once.
    bool HasExited() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION process_;
};

} // namespace

std::optional<Run> StartOnce(const std::wstring& program, const std::wstring& folder, double* idleCpuMilliseconds,
                             DWORD idleMilliseconds)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    LARGE_INTEGER start, end;
    // Read before CreateProcessW, so that creating the process counts as part of the start.
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info)) {
        std::fwprintf(stderr, L"%ls cannot be started (error %lu)\n", program.c_str(), GetLastError());
        return std::nullopt;
    }
    const StartedProcess process(info);
    const ULONGLONG deadline = GetTickCount64() + kWindowTimeLimitMs;
    HWND window = nullptr;
    while (!window) {
        // Returns early once the program is idle, and after 100 ms at the latest, so the checks
        // below get their turn.
        WaitForInputIdle(process.Handle(), 100);
        window = VisibleWindowOf(process.Id());
        if (window)
            break;
        // Reached only when no window was found, so a program that shows one in its last round
        // still counts as started.
        if (process.HasExited() || GetTickCount64() > deadline) {
            std::fwprintf(stderr, L"%ls %ls before it showed a window\n", program.c_str(),
                          process.HasExited() ? L"ended" : L"ran out of time");
            TerminateProcess(process.Handle(), 1);
            return std::nullopt;
        }
        // For an idle program the wait above returns at once; without this pause the loop would
        // take up a core and disturb the measurement.
        Sleep(1);
    }
    // A visible window may still be busy with its start; the clock stops after this second wait.
    WaitForInputIdle(process.Handle(), 10000);
    QueryPerformanceCounter(&end);

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(process.Handle(), &memory, sizeof(memory));
    if (idleCpuMilliseconds) {
        // Lets the last work of the start die down, so that it is not counted as idle time.
        Sleep(500);
        const ULONGLONG before = CpuTime100ns(process.Handle());
        // The difference over this wait is divided by 10000 to give milliseconds: 200000 units are
        // 20 ms.
        Sleep(idleMilliseconds);
        *idleCpuMilliseconds = static_cast<double>(CpuTime100ns(process.Handle()) - before) / 10000.0;
    }
    // Asks the program to close as a user would. It is killed only if it still runs after 10
    // seconds, so that it does not weigh on the next start.
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.Handle(), 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.Handle(), 1);
    return Run{Seconds(start, end) * 1000.0, static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0)};
}

std::wstring FolderOf(const std::wstring& program)
{
    return program.substr(0, program.find_last_of(L"\\/") + 1);
}
