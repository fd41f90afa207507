// Starts the launcher and the baseline program in turn, 20 times each (each goes first in every
// other pair), and prints the median time from process creation to the main window visible and
// idle, the median peak working set, their ratios, the launcher's time less the baseline's start
// by start (median, and mean with its standard error), and the CPU time the launcher uses while
// it waits for the player. A program that ends or shows no window within 10 seconds is a failed
// run: reported, and the exit code is 1.
//   StartupBenchmark LAUNCHER BASELINE [RUNS]
// With --idle-with-a-pad, only the CPU time the launcher uses while it waits, with a game pad
// connected and untouched (once the system lists one):
//   StartupBenchmark --idle-with-a-pad LAUNCHER
#include "PairedFigures.h"
#include "VisibleWindow.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

struct Run {
    double milliseconds;
    double peakMegabytes;
};

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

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
    explicit StartedProcess(const PROCESS_INFORMATION& process) : process_(process) {}
    ~StartedProcess()
    {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;
    HANDLE Handle() const { return process_.hProcess; }
    DWORD Id() const { return process_.dwProcessId; }
    bool HasExited() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION process_;
};

constexpr ULONGLONG kWindowTimeLimitMs = 10000;

// One start: from CreateProcess to a visible main window whose thread waits for input. None
// when the program cannot be started, ends before it shows a window, or shows none in time.
std::optional<Run> StartOnce(const std::wstring& program, const std::wstring& folder, double* idleCpuMilliseconds)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    LARGE_INTEGER start, end;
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
        WaitForInputIdle(process.Handle(), 100);
        window = VisibleWindowOf(process.Id());
        if (window)
            break;
        if (process.HasExited() || GetTickCount64() > deadline) {
            std::fwprintf(stderr, L"%ls %ls before it showed a window\n", program.c_str(),
                          process.HasExited() ? L"ended" : L"ran out of time");
            TerminateProcess(process.Handle(), 1);
            return std::nullopt;
        }
        Sleep(1);
    }
    WaitForInputIdle(process.Handle(), 10000);
    QueryPerformanceCounter(&end);

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(process.Handle(), &memory, sizeof(memory));
    if (idleCpuMilliseconds) {
        Sleep(500);
        const ULONGLONG before = CpuTime100ns(process.Handle());
        Sleep(2000);
        *idleCpuMilliseconds = static_cast<double>(CpuTime100ns(process.Handle()) - before) / 10000.0;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.Handle(), 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.Handle(), 1);
    return Run{Seconds(start, end) * 1000.0, static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0)};
}

std::wstring FolderOf(const std::wstring& program)
{
    return program.substr(0, program.find_last_of(L"\\/") + 1);
}

// The game pads and joysticks that the system lists for raw input.
int GamePads()
{
    UINT count = 0;
    if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0)
        return 0;
    std::vector<RAWINPUTDEVICELIST> devices(count);
    count = GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST));
    int pads = 0;
    for (const RAWINPUTDEVICELIST& device : std::span(devices).first(count == UINT(-1) ? 0 : count)) {
        RID_DEVICE_INFO info{};
        info.cbSize = sizeof(info);
        UINT size = sizeof(info);
        if (device.dwType == RIM_TYPEHID && GetRawInputDeviceInfoW(device.hDevice, RIDI_DEVICEINFO, &info, &size) > 0 &&
            info.hid.usUsagePage == 1 && (info.hid.usUsage == 4 || info.hid.usUsage == 5))
            ++pads;
    }
    return pads;
}

int IdleWithAPad(const std::wstring& launcher)
{
    const ULONGLONG deadline = GetTickCount64() + kWindowTimeLimitMs;
    while (GamePads() == 0) {
        if (GetTickCount64() > deadline) {
            std::fwprintf(stderr, L"no game pad is connected\n");
            return 1;
        }
        Sleep(20);
    }
    double idleCpu = 0;
    if (!StartOnce(launcher, FolderOf(launcher), &idleCpu))
        return 1;
    std::printf("CPU time while idle (2 s), %d game pad(s) connected: launcher %.1f ms (%.3f %% of a core)\n",
                GamePads(), idleCpu, idleCpu / 2000.0 * 100.0);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wstring(argv[1]) == L"--idle-with-a-pad")
        return IdleWithAPad(argv[2]);
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: StartupBenchmark LAUNCHER BASELINE [RUNS] | --idle-with-a-pad LAUNCHER\n");
        return 2;
    }
    const std::wstring launcher = argv[1];
    const std::wstring baseline = argv[2];
    const int runs = argc > 3 ? std::max(1, static_cast<int>(std::wcstol(argv[3], nullptr, 10))) : 20;

    // The first start stores the default language.
    if (!StartOnce(launcher, FolderOf(launcher), nullptr))
        return 1;
    std::vector<double> launcherTimes, launcherMemory, baselineTimes, baselineMemory;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        // Each program goes first in every other pair: whatever a start leaves behind for the
        // next one then weighs on both alike.
        std::optional<Run> base, ours;
        if (i % 2 == 0) {
            base = StartOnce(baseline, FolderOf(baseline), nullptr);
            ours = StartOnce(launcher, FolderOf(launcher), nullptr);
        } else {
            ours = StartOnce(launcher, FolderOf(launcher), nullptr);
            base = StartOnce(baseline, FolderOf(baseline), nullptr);
        }
        // A failed start is left out of the medians with its pair, and makes the benchmark fail.
        if (!base || !ours) {
            ++failed;
            continue;
        }
        baselineTimes.push_back(base->milliseconds);
        baselineMemory.push_back(base->peakMegabytes);
        launcherTimes.push_back(ours->milliseconds);
        launcherMemory.push_back(ours->peakMegabytes);
    }
    double idleCpu = 0;
    if (!StartOnce(launcher, FolderOf(launcher), &idleCpu))
        ++failed;
    if (launcherTimes.empty()) {
        std::fwprintf(stderr, L"no run succeeded\n");
        return 1;
    }

    const double memory = Median(launcherMemory), baseMemory = Median(baselineMemory);
    std::printf("runs each:                 %d (alternating)\n", runs);
    PrintPairedTimes("visible and idle, median:", "launcher", "baseline", "launcher less baseline:", launcherTimes,
                     baselineTimes);
    std::printf("peak working set, median:  launcher %.2f MB, baseline %.2f MB, ratio %.3f\n", memory, baseMemory,
                memory / baseMemory);
    std::printf("CPU time while idle (2 s), no game pad: launcher %.1f ms\n", idleCpu);
    if (failed) {
        std::printf("failed runs:               %d (left out of the medians)\n", failed);
        return 1;
    }
    return 0;
}
