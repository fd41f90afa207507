#pragma once

#include "window/Control.h"

#include <windows.h>

// A control's window in its place, in the form's font, height pixels high; raises Exception
// with the system's reason when it cannot be made.
HWND CreateChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, const TControlPlace& place, int height,
                 void* parameter = nullptr);

inline int HeightOf(const RECT& bounds)
{
    return bounds.bottom - bounds.top;
}
