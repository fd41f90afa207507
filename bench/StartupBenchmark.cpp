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
#include "PadBenchmarks.h"
#include "PairedFigures.h"
#include "ProgramStart.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wstring(argv[1]) == L"--idle-with-a-pad")
        return IdleWithAPad(argv[2]);
    if ((argc == 4 || argc == 5) && std::wstring(argv[1]) == L"--streaming-pad")
        return StreamingPadCost(argv[2], argv[3],
                                argc == 5 ? std::max(1, static_cast<int>(std::wcstol(argv[4], nullptr, 10))) : 5);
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
