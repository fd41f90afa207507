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
// With --streaming-pad, the CPU time the launcher and the least window registered for the same
// raw input (FLOOR) each use in turn while the tests' virtual pad, plugged in as a DualShock 4,
// sends its report 250 times a second untouched, as a PlayStation pad does; ROUNDS of 10 s each, 5
// unless given, with the medians and their ratio:
//   StartupBenchmark --streaming-pad LAUNCHER FLOOR [ROUNDS]
#include "PairedFigures.h"
#include "VisibleWindow.h"

#include <windows.h>
#include <psapi.h>
#include <setupapi.h>

extern "C" { // MinGW-w64's HID header declares C functions without saying so
#include <hidsdi.h>
}

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// Wine counts a process's CPU time in steps of 10 ms: a streaming pad's cost is measured over
// long enough a time to tell a tenth of it.
constexpr DWORD kStreamingMilliseconds = 10000;

// One start: from CreateProcess to a visible main window whose thread waits for input. None
// when the program cannot be started, ends before it shows a window, or shows none in time.
std::optional<Run> StartOnce(const std::wstring& program, const std::wstring& folder, double* idleCpuMilliseconds,
                             DWORD idleMilliseconds = 2000)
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
        Sleep(idleMilliseconds);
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

// The tests' virtual pad, opened to be fed: a root device of the HID class, which only its
// installer makes.
HANDLE OpenVirtualPad()
{
    GUID hid;
    HidD_GetHidGuid(&hid);
    HDEVINFO set = SetupDiGetClassDevsW(&hid, nullptr, nullptr, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    HANDLE pad = INVALID_HANDLE_VALUE;
    SP_DEVICE_INTERFACE_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; pad == INVALID_HANDLE_VALUE && SetupDiEnumDeviceInterfaces(set, nullptr, &hid, index, &device);
         ++index) {
        alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_W) BYTE buffer[1024];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
        detail->cbSize = sizeof(*detail);
        if (SetupDiGetDeviceInterfaceDetailW(set, &device, detail, sizeof(buffer), nullptr, nullptr) &&
            _wcsnicmp(detail->DevicePath, L"\\\\?\\hid#hidclass#", 17) == 0)
            pad = CreateFileW(detail->DevicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    }
    SetupDiDestroyDeviceInfoList(set);
    return pad;
}

// Feeds the virtual pad the same untouched report every 4 ms, from a thread of its own.
class StreamingPad {
public:
    explicit StreamingPad(HANDLE pad) : pad_(pad), timer_(CreateWaitableTimerW(nullptr, FALSE, nullptr))
    {
        LARGE_INTEGER due{};
        due.QuadPart = -40000;
        SetWaitableTimer(timer_, &due, 4, nullptr, nullptr, FALSE);
        thread_ = CreateThread(nullptr, 0, &StreamingPad::Feed, this, 0, nullptr);
    }
    ~StreamingPad()
    {
        stop_ = true;
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        CloseHandle(timer_);
    }
    StreamingPad(const StreamingPad&) = delete;
    StreamingPad& operator=(const StreamingPad&) = delete;
    long Sent() const { return sent_; }

private:
    static DWORD WINAPI Feed(void* self)
    {
        auto& pad = *static_cast<StreamingPad*>(self);
        // The feeding report (0x4B) holding a DualShock 4's report 1 at rest: the sticks centred,
        // the hat at rest (8), no button down, the triggers up, the sensors still.
        BYTE report[1 + 64]{0x4B, 0x01, 0x80, 0x80, 0x80, 0x80, 0x08};
        while (!pad.stop_ && WaitForSingleObject(pad.timer_, 1000) == WAIT_OBJECT_0)
            if (HidD_SetOutputReport(pad.pad_, report, sizeof(report)))
                ++pad.sent_;
        return 0;
    }

    HANDLE pad_, timer_, thread_ = nullptr;
    std::atomic<bool> stop_ = false;
    std::atomic<long> sent_ = 0;
};

int StreamingPadCost(const std::wstring& launcher, const std::wstring& floor, int rounds)
{
    const HANDLE pad = OpenVirtualPad();
    if (pad == INVALID_HANDLE_VALUE) {
        std::fwprintf(stderr, L"the virtual pad is not plugged in\n");
        return 1;
    }
    std::vector<double> launcherCpu, floorCpu;
    long sent = 0;
    ULONGLONG streamed = 0;
    {
        const StreamingPad streaming(pad);
        const ULONGLONG start = GetTickCount64();
        for (int round = 0; round < rounds; ++round) {
            double ours = 0, least = 0;
            // Each goes first in every other round.
            const bool launcherFirst = round % 2 == 1;
            if (!StartOnce(launcherFirst ? launcher : floor, FolderOf(launcherFirst ? launcher : floor),
                           launcherFirst ? &ours : &least, kStreamingMilliseconds) ||
                !StartOnce(launcherFirst ? floor : launcher, FolderOf(launcherFirst ? floor : launcher),
                           launcherFirst ? &least : &ours, kStreamingMilliseconds))
                return 1;
            launcherCpu.push_back(ours);
            floorCpu.push_back(least);
        }
        sent = streaming.Sent();
        streamed = GetTickCount64() - start;
    }
    CloseHandle(pad);
    const double ours = Median(launcherCpu), least = Median(floorCpu);
    std::printf("a streaming pad:           %.0f reports a second, %d rounds of %lu s each\n",
                sent * 1000.0 / static_cast<double>(streamed), rounds, kStreamingMilliseconds / 1000);
    std::printf("CPU time, median:          launcher %.1f ms, floor %.1f ms, ratio %.2f\n", ours, least,
                least > 0 ? ours / least : 0.0);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wstring(argv[1]) == L"--idle-with-a-pad")
        return IdleWithAPad(argv[2]);
    if ((argc == 4 || argc == 5) && std::wstring(argv[1]) == L"--streaming-pad")
        return StreamingPadCost(argv[2], argv[3], argc == 5 ? std::max(1, static_cast<int>(std::wcstol(argv[4], nullptr, 10))) : 5);
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: StartupBenchmark LAUNCHER BASELINE [RUNS] | --idle-with-a-pad LAUNCHER | "
                              L"--streaming-pad LAUNCHER FLOOR [ROUNDS]\n");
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
