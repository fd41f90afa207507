#pragma once

#include <windows.h>

#include <cstdlib>

// A time that a test gives something, KORVANE_WAIT_SCALE times as long where a run is slowed on
// purpose (a traced one, say).
inline DWORD Patiently(DWORD milliseconds)
{
    static const DWORD scale = [] {
        const char* set = std::getenv("KORVANE_WAIT_SCALE");
        const long value = set ? std::strtol(set, nullptr, 10) : 1;
        return value > 1 && value <= 10 ? static_cast<DWORD>(value) : DWORD{1};
    }();
    return milliseconds * scale;
}

// Waits until condition holds or the time is up; gives the last result.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds = 10000)
{
    const ULONGLONG end = GetTickCount64() + Patiently(milliseconds);
    while (!condition()) {
        if (GetTickCount64() > end)
            return false;
        Sleep(20);
    }
    return true;
}

// The same for a condition that this thread's own windows bring about: its messages are handled
// before each look. A condition that takes messages itself waits with WaitUntil.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD milliseconds = 10000)
{
    return WaitUntil(
        [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            return condition();
        },
        milliseconds);
}
