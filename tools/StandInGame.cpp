// Stands in for KorvaneRuvel.exe in the demo installation: a window that shows the folder it was
// started in and the language each of the game's two engine files holds.
#include <shlobj.h>
#include <windows.h>

#include <string>

namespace {

// Reads the file anew on each call. A missing file, section or key gives "(none)", and a value
// longer than 63 characters is cut, since the 64 include the terminating NUL.
std::wstring EngineLanguage(const std::wstring& file)
{
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"Engine.Engine", L"Language", L"(none)", value, 64, file.c_str());
    return value;
}

std::wstring Report()
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    wchar_t documents[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
    // The second engine file's path is relative, so it depends on the working folder shown above
    // it: started in C:\Game\Binaries, this reads
    // C:\Game\KorvaneRuvelGame\config\KorvaneRuvelEngine.ini.
    return L"Korvane Ruvel is running (stand-in game).\n\nStarted in:\n" + std::wstring(folder) +
           L"\n\nLanguage in the per-user engine file:  " +
           EngineLanguage(std::wstring(documents) +
                          L"\\My Games\\UnrealEngine3\\KorvaneRuvelGame\\Config\\KorvaneRuvelEngine.ini") +
           L"\nLanguage in the installation engine file:  " +
           EngineLanguage(L"..\\KorvaneRuvelGame\\config\\KorvaneRuvelEngine.ini");
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        InflateRect(&area, -16, -16);
        SetBkMode(dc, TRANSPARENT);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        // Built at each paint, so a changed engine file shows once the window is repainted.
        const std::wstring text = Report();
        // DT_NOPREFIX keeps an "&" in a folder's name from turning into an underline.
        DrawTextW(dc, text.c_str(), -1, &area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour stands in for a brush as its index plus one, which keeps 0 for "no brush".
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KorvaneRuvelStandIn";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(windowClass.lpszClassName, L"Korvane Ruvel", WS_OVERLAPPEDWINDOW, 120, 120, 560, 260,
                                nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    // WM_QUIT, posted on WM_DESTROY, gives 0 and an error gives -1: both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
