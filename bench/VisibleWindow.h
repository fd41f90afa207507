#pragma once

#include <windows.h>

// A visible top-level window of the process that no other window owns: its main window.
namespace visible_window {

struct Search {
    DWORD processId;
    HWND found;
};

inline BOOL CALLBACK Match(HWND window, LPARAM parameter) noexcept
{
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && IsWindowVisible(window) && !GetWindow(window, GW_OWNER)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace visible_window

inline HWND VisibleWindowOf(DWORD processId)
{
    visible_window::Search search{processId, nullptr};
    EnumWindows(visible_window::Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
