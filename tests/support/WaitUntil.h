#pragma once

#include <windows.h>

// Waits until condition holds or the time is up; gives the last result.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds = 10000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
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
