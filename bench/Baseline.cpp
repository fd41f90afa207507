// The least Win32 program that shows the launcher's window: the same size, font, four controls
// and list entries, but no picture and no registry. The start-up benchmark measures the launcher
// against it.
#include <windows.h>

#include <commctrl.h>

#include <initializer_list>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Closing only ends the message loop. Returning here keeps DefWindowProcW from destroying the
    // window, which wWinMain does itself after the loop.
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Makes one control, visible from the start, at client coordinates of the parent. The font stays
// the caller's and must outlive the control.
HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y, int w, int h, HWND parent,
           HFONT font)
{
    HWND child = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // A new control draws in the system's default font until it gets this message. FALSE asks for
    // no redraw, as the parent is not shown yet.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // The extended combo box is a common control: its class must be registered before the list
    // below can be created.
    const INITCOMMONCONTROLSEX classes{.dwSize = sizeof(classes), .dwICC = ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class brush may be a system colour's index plus one, which keeps index 0 apart from a null
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TBaselineForm";
    RegisterClassW(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Grows the client area by the frame and caption. The left and top edges become negative, so
    // the outer size is the difference of the edges, not right and bottom alone.
    RECT outer{0, 0, 552, 268};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, L"Korvane : Launcher", style, CW_USEDEFAULT, 0,
                        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    // A negative height asks for characters 13 units high, without the internal leading that a
    // positive height would include.
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"System");
    Child(WC_STATICW, L"Select Language:", SS_LEFT, 8, 231, 112, 16, window, font);
    // An empty static control takes the place and size of the launcher's picture.
    Child(WC_STATICW, nullptr, 0, -1, 0, 554, 225, window, font);
    Child(WC_BUTTONW, L"Launch", BS_PUSHBUTTON | WS_TABSTOP, 469, 231, 75, 25, window, font);
    // A combo box's height takes in its dropped-down list, hence 267 here while the closed field
    // is far lower.
    HWND list = Child(WC_COMBOBOXEXW, nullptr, CBS_DROPDOWNLIST | WS_TABSTOP, 126, 231, 145, 267, window, font);
    for (const wchar_t* item : {L"English", L"German", L"French", L"Spanish", L"Italian", L"Japanese"}) {
        COMBOBOXEXITEMW entry{};
        entry.mask = CBEIF_TEXT;
        // -1 appends the entry, so the list keeps the order of the loop.
        entry.iItem = -1;
        entry.pszText = const_cast<wchar_t*>(item);
        SendMessageW(list, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry));
    }
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    ShowWindow(window, SW_SHOWNORMAL);

    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab and the other dialog keys; a message it has taken must not be dispatched
        // again.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The window goes before the font that its controls still use.
    DestroyWindow(window);
    DeleteObject(font);
    return 0;
}
