/*
 * Registers a window class only after the system reports none of that name for the module, so
 * repeated calls do not fail.
 */
#include "WindowClass.h"

#include "win32/Exception.h"
#include "win32/SystemMessage.h"

void RegisterWindowClass(const WNDCLASSEXW& windowClass)
{
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof(registered);
    if (GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &registered))
        return;
    if (!RegisterClassExW(&windowClass))
        throw Exception(FailureText(L"Cannot register the window class", GetLastError()));
}
