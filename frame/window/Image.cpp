#include "window/Image.h"

#include "ChildWindow.h"
#include "WindowClass.h"
#include "win32/GdiGuards.h"

namespace {

constexpr wchar_t kImageClass[] = L"TImage";

} // namespace

TImage::TImage(const TComponentSettings& settings, const TControlPlace& place) : TControl(settings)
{
    // A picture that cannot be shown is no reason to keep the window from the user: the form
    // reports why once it is whole, whatever the failure (the decoder's own, or memory that a
    // large picture needs), and the control stays empty.
    try {
        picture_.LoadFromResource(place.instance, settings.picture);
    } catch (...) {
        loadFailure_ = std::current_exception();
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = place.instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kImageClass;
    RegisterWindowClass(windowClass);
    handle_ = CreateChild(kImageClass, nullptr, 0, place, HeightOf(place.bounds), this);
}

LRESULT CALLBACK TImage::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* image = WindowOwner<TImage>(window, message, lParam);
    if (message == WM_PAINT && image) {
        image->Paint();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1; // the picture covers the whole control
    return DefWindowProcW(window, message, wParam, lParam);
}

void TImage::Paint() noexcept
{
    PaintDc dc(handle_);
    RECT client{};
    GetClientRect(handle_, &client);
    // Whatever goes wrong here (memory, above all), the control is left empty, not half drawn.
    try {
        if (!picture_.Empty()) {
            const SIZE size = picture_.Size();
            if (client.right == size.cx && client.bottom == size.cy)
                picture_.Draw(dc.get(), dc.Area());
            else
                picture_.StretchDraw(dc.get(), client);
            return;
        }
    } catch (...) {
        picture_.Clear();
    }
    FillRect(dc.get(), &client, GetSysColorBrush(COLOR_BTNFACE));
}
