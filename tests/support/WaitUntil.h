#pragma once

#include <windows.h>

#include <algorithm>

// Waits until condition holds or the time is up, and gives the last result. Meanwhile this
// thread's messages are handled, so that a test's own windows answer while it waits.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD milliseconds = 10000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (condition())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        // A condition of another process's gives no message: it is asked again after a while.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 20)),
                                  QS_ALLINPUT);
    }
}
