#pragma once

#include <windows.h>

#include <optional>
#include <string>

// How long a program may take to show its window before its start counts as failed.
inline constexpr ULONGLONG kWindowTimeLimitMs = 10000;

// What one start of a program came to.
struct Run {
    double milliseconds;
    double peakMegabytes;
};

// One start: from CreateProcess to a visible main window whose thread waits for input, and,
// given idleCpuMilliseconds, the CPU time the program then uses while it waits idleMilliseconds.
// None when the program cannot be started, ends before it shows a window, or shows none in time.
std::optional<Run> StartOnce(const std::wstring& program, const std::wstring& folder, double* idleCpuMilliseconds,
                             DWORD idleMilliseconds = 2000);

// The folder of a program's path, with its last separator.
std::wstring FolderOf(const std::wstring& program);
