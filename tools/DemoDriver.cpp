// Plays the player's part in the demo when there is no one at a display:
//   DemoDriver wait CLASS      waits until a window of that class is visible and its program
//                              waits for input, its paints done
//   DemoDriver select N        selects list position N in the launcher's window, and waits
//                              until the launcher has drawn it
//   DemoDriver launch          presses "Launch"
//   DemoDriver close CLASS     closes the window of that class
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string_view>

namespace {

// Until the window's program has handled what it was sent and waits for input: a program paints
// before it waits.
bool WaitUntilIdle(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id);
    if (!process)
        return false;
    const bool idle = WaitForInputIdle(process, 15000) == 0;
    CloseHandle(process);
    return idle;
}

HWND WaitForWindow(const wchar_t* windowClass)
{
    for (int tries = 0; tries < 300; ++tries) {
        HWND window = FindWindowW(windowClass, nullptr);
        if (window && IsWindowVisible(window))
            return WaitUntilIdle(window) ? window : nullptr;
        Sleep(50);
    }
    return nullptr;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring_view command = argv[1];
    if (command == L"wait" && argc == 3)
        return WaitForWindow(argv[2]) ? 0 : 1;
    if (command == L"close" && argc == 3) {
        HWND window = WaitForWindow(argv[2]);
        return window && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    HWND launcher = WaitForWindow(L"TMainForm");
    if (!launcher)
        return 1;
    if (command == L"select" && argc == 3) {
        SendMessageW(FindWindowExW(launcher, nullptr, L"ComboBoxEx32", nullptr), CB_SETCURSEL,
                     static_cast<WPARAM>(std::wcstol(argv[2], nullptr, 10)), 0);
        return WaitUntilIdle(launcher) ? 0 : 1;
    }
    if (command == L"launch")
        return PostMessageW(FindWindowExW(launcher, nullptr, L"Button", nullptr), BM_CLICK, 0, 0) ? 0 : 1;
    return 2;
}
