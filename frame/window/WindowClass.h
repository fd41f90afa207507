#pragma once

#include <windows.h>

// Registers the class unless this module has done so already; raises Exception with the
// system's reason when it cannot.
void RegisterWindowClass(const WNDCLASSEXW& windowClass);

// For a window procedure: the object the window was created for (its creation parameter), kept
// in the window's user data from WM_NCCREATE to WM_NCDESTROY. Null before and after.
template <typename Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return owner;
}
