#include "FormFit.h"

#include "Screen.h"
#include "win32/Exception.h"
#include "win32/SystemMessage.h"

#include <span>
#include <vector>

namespace {

constexpr DWORD kSingleBorderStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

int MeasureTextHeight(HFONT font)
{
    WindowDc dc(nullptr);
    SelectedObject selected(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    return metrics.tmHeight;
}

UniqueFont MakeFont(int height, const wchar_t* name, DWORD precision = OUT_DEFAULT_PRECIS)
{
    UniqueFont font(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, precision,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, name));
    if (!font)
        throw Exception(FailureText(L"Cannot create the window's font", GetLastError()));
    return font;
}

// What the window's frame adds to its client area, as AdjustWindowRectEx reckons it.
ScreenSize FrameSize()
{
    RECT noClient{};
    AdjustWindowRectEx(&noClient, kSingleBorderStyle, FALSE, 0);
    return {noClient.right - noClient.left, noClient.bottom - noClient.top};
}

// For a program that the system scales up, Wine 10 reckons the frame with the screen's own
// metrics, so the outer size is corrected by the client area that the window really got.
void FitClientArea(HWND window, SIZE client, const FormScale& scale, std::span<const Monitor> monitors)
{
    RECT inner{};
    GetClientRect(window, &inner);
    if (inner.right == client.cx && inner.bottom == client.cy)
        return;
    RECT outer{};
    GetWindowRect(window, &outer);
    const ScreenSize size{outer.right - outer.left + client.cx - inner.right,
                          outer.bottom - outer.top + client.cy - inner.bottom};
    const ScreenPoint at = FirstShowingPlace(scale, VirtualScreen(), monitors, size);
    SetWindowPos(window, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TFittedWindow CreateFittedWindow(const TWindowSettings& settings, HINSTANCE instance, void* creation)
{
    TFittedWindow fitted{};
    const int fontHeight = FontHeightAt(settings.fontHeight, ScreenPixelsPerInch());
    fitted.font = MakeFont(fontHeight, settings.fontName);
    const int measured = MeasureTextHeight(fitted.font.get());
    const LayoutScale layout{measured, settings.designTextHeight};
    const ScreenSize design{settings.clientWidth, settings.clientHeight};
    const std::vector<Monitor> monitors = Monitors();
    fitted.scale = ScaleForWorkArea(layout, design, FrameSize(), VirtualScreen(), monitors);
    if (fitted.scale.fittedTo) {
        // The text height that the smaller layout was made for, as near as the font has it. A
        // bitmap font that has no such size gives way to the font's TrueType substitute.
        const int wanted = fitted.scale.scale(settings.designTextHeight);
        const int height = ScaleToTextHeight(fontHeight, wanted, measured);
        fitted.font = MakeFont(height, settings.fontName);
        if (MeasureTextHeight(fitted.font.get()) > wanted)
            fitted.font = MakeFont(height, settings.fontName, OUT_TT_ONLY_PRECIS);
    }

    const SIZE client{fitted.scale.scale(design.cx), fitted.scale.scale(design.cy)};
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, kSingleBorderStyle, FALSE, 0);
    const ScreenSize size{outer.right - outer.left, outer.bottom - outer.top};
    // Made where it will first be shown, so that showing it need not move it.
    const ScreenPoint at = FirstShowingPlace(fitted.scale, VirtualScreen(), monitors, size);
    HWND window = CreateWindowExW(0, settings.className, settings.caption, kSingleBorderStyle, at.x, at.y, size.cx,
                                  size.cy, nullptr, nullptr, instance, creation);
    if (!window)
        throw Exception(FailureText(L"Cannot create the window", GetLastError()));
    fitted.window.reset(window);
    FitClientArea(window, client, fitted.scale, monitors);
    return fitted;
}
