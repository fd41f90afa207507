// The CPU time the launcher and the least window registered for the same raw input each use
// while the tests' virtual pad streams its report, as a PlayStation pad does.
#include "PadBenchmarks.h"
#include "PairedFigures.h"
#include "ProgramStart.h"
#include "gamepad/VirtualPadDevices.h"

#include <windows.h>

extern "C" { // MinGW-w64's HID header declares C functions without saying so
#include <hidsdi.h>
}

#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// Wine counts a process's CPU time in steps of 10 ms: a streaming pad's cost is measured over
// long enough a time to tell a tenth of it.
constexpr DWORD kStreamingMilliseconds = 10000;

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

} // namespace

int StreamingPadCost(const std::wstring& launcher, const std::wstring& floor, int rounds)
{
    const auto pads = OpenVirtualPads();
    if (pads.empty()) {
        std::fwprintf(stderr, L"the virtual pad is not plugged in\n");
        return 1;
    }
    const HANDLE pad = pads.front().second.get();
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
    const double ours = Median(launcherCpu), least = Median(floorCpu);
    std::printf("a streaming pad:           %.0f reports a second, %d rounds of %lu s each\n",
                sent * 1000.0 / static_cast<double>(streamed), rounds, kStreamingMilliseconds / 1000);
    std::printf("CPU time, median:          launcher %.1f ms, floor %.1f ms, ratio %.2f\n", ours, least,
                least > 0 ? ours / least : 0.0);
    return 0;
}
