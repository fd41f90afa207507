/*
 * Makes the controls' child windows, visible from the start and set in the form's font.
 */
#include "ChildWindow.h"

#include "win32/Exception.h"
#include "win32/SystemMessage.h"

HWND CreateChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, const TControlPlace& place, int height,
                 void* parameter)
{
    // For a child window the menu parameter carries the control's id, which comes back in
    // WM_COMMAND.
    HWND window = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, place.bounds.left,
                                  place.bounds.top, place.bounds.right - place.bounds.left, height, place.parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), place.instance, parameter);
    if (!window)
        throw Exception(FailureText(L"Cannot create the window's controls", GetLastError()));
    // The window only borrows the font, which must outlive it.
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(place.font), FALSE);
    return window;
}
