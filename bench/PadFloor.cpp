// The least window that a streaming game pad costs: registered for the launcher's raw input (game
// pads and joysticks, with device notices), it takes each WM_INPUT's data and nothing else. The
// start-up benchmark measures the launcher's CPU time against it while a pad streams.
#include <windows.h>

#include <iterator>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_INPUT) {
        alignas(RAWINPUT) static BYTE data[1024];
        UINT size = sizeof(data);
        GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, data, &size, sizeof(RAWINPUTHEADER));
    } else if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TPadFloor";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Pad floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                  300, 200, nullptr, nullptr, instance, nullptr);
    const RAWINPUTDEVICE devices[] = {{1, 5, RIDEV_DEVNOTIFY, window}, {1, 4, RIDEV_DEVNOTIFY, window}};
    RegisterRawInputDevices(devices, static_cast<UINT>(std::size(devices)), sizeof(devices[0]));
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
