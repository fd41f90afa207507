#include "window/Form.h"

#include "WindowClass.h"
#include "win32/Exception.h"
#include "win32/SystemMessage.h"
#include "window/Placement.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <tuple>
#include <utility>

namespace {

constexpr DWORD kSingleBorderStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr int kFirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog keys send

int MeasureTextHeight(HFONT font)
{
    WindowDc dc(nullptr);
    SelectedObject selected(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    return metrics.tmHeight;
}

bool OnOneLine(const RECT& a, const RECT& b)
{
    return a.top < b.bottom && b.top < a.bottom;
}

ScreenRect ToScreenRect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

struct MonitorList {
    std::vector<Monitor> monitors;
    std::exception_ptr error;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM parameter) noexcept
{
    auto& list = *reinterpret_cast<MonitorList*>(parameter);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    try {
        list.monitors.push_back({ToScreenRect(info.rcMonitor), ToScreenRect(info.rcWork)});
        return TRUE;
    } catch (...) {
        list.error = std::current_exception();
        return FALSE;
    }
}

std::vector<Monitor> Monitors()
{
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    if (list.error)
        std::rethrow_exception(list.error);
    return std::move(list.monitors);
}

ScreenRect VirtualScreen()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

UniqueFont MakeFont(int height, const wchar_t* name, DWORD precision = OUT_DEFAULT_PRECIS)
{
    UniqueFont font(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, precision,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, name));
    if (!font)
        throw Exception(FailureText(L"Cannot create the window's font", GetLastError()));
    return font;
}

// The scale of the layout and, where the layout had to be made smaller, the work area of the
// monitor that the window opens on, which it was made for.
std::pair<LayoutScale, std::optional<ScreenRect>> ScaleForWorkArea(LayoutScale layout, ScreenSize design,
                                                                   std::span<const Monitor> monitors)
{
    if (monitors.empty())
        return {layout, std::nullopt};
    RECT noClient{};
    AdjustWindowRectEx(&noClient, kSingleBorderStyle, FALSE, 0);
    const ScreenSize frame{noClient.right - noClient.left, noClient.bottom - noClient.top};
    const ScreenSize outer{layout(design.cx) + frame.cx, layout(design.cy) + frame.cy};
    const ScreenPoint at = FirstPlace(VirtualScreen(), monitors, outer);
    const ScreenRect work = MonitorOf({at.x, at.y, at.x + outer.cx, at.y + outer.cy}, monitors).workArea;
    const LayoutScale fitted = ScaleToFit(layout, design, frame, {work.right - work.left, work.bottom - work.top});
    if (fitted == layout)
        return {layout, std::nullopt};
    return {fitted, work};
}

// Where a window of that outer size stands at its first showing: centred on the work area that
// its layout was made smaller for, if it was, or else as FirstPlace says.
ScreenPoint FirstShowingPlace(const std::optional<ScreenRect>& fittedTo, std::span<const Monitor> monitors,
                              ScreenSize size)
{
    return fittedTo ? PlaceInWorkArea(*fittedTo, size) : FirstPlace(VirtualScreen(), monitors, size);
}

int ScreenPixelsPerInch()
{
    WindowDc dc(nullptr);
    return GetDeviceCaps(dc.get(), LOGPIXELSY);
}

// The frame that AdjustWindowRectEx reckons is not always the frame that the window gets: for a
// program that the system scales up from 96 DPI, Wine 10 reckons it with the screen's own
// metrics. So the outer size is corrected by what the client area came out as, and the window
// stands where a window of that size is first shown.
void FitClientArea(HWND window, SIZE client, const std::optional<ScreenRect>& fittedTo,
                   std::span<const Monitor> monitors)
{
    RECT inner{};
    GetClientRect(window, &inner);
    if (inner.right == client.cx && inner.bottom == client.cy)
        return;
    RECT outer{};
    GetWindowRect(window, &outer);
    const ScreenSize size{outer.right - outer.left + client.cx - inner.right,
                          outer.bottom - outer.top + client.cy - inner.bottom};
    const ScreenPoint at = FirstShowingPlace(fittedTo, monitors, size);
    SetWindowPos(window, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void TForm::CreateWindowFrom(const TWindowSettings& settings)
{
    HINSTANCE instance = host_.Instance();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = host_.Icon();
    windowClass.hIconSm = host_.SmallIcon();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = settings.className;
    RegisterWindowClass(windowClass);

    // The layout follows the text height of the window's font at the screen's density, unless
    // the window would then not fit the work area of the monitor it opens on.
    const int fontHeight = MulDiv(settings.fontHeight, ScreenPixelsPerInch(), 96);
    font_ = MakeFont(fontHeight, settings.fontName);
    const int measured = MeasureTextHeight(font_.get());
    const LayoutScale layout{measured, settings.designTextHeight};
    const ScreenSize design{settings.clientWidth, settings.clientHeight};
    const std::vector<Monitor> monitors = Monitors();
    std::tie(scale_, fittedTo_) = ScaleForWorkArea(layout, design, monitors);
    if (fittedTo_) {
        // The text height that the smaller layout was made for, as near as the font has it. A
        // bitmap font that has no such size gives way to the font's TrueType substitute.
        const int wanted = scale_(settings.designTextHeight);
        const int height = MulDiv(fontHeight, wanted, measured);
        font_ = MakeFont(height, settings.fontName);
        if (MeasureTextHeight(font_.get()) > wanted)
            font_ = MakeFont(height, settings.fontName, OUT_TT_ONLY_PRECIS);
    }

    const SIZE client{scale_(design.cx), scale_(design.cy)};
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, kSingleBorderStyle, FALSE, 0);
    const ScreenSize size{outer.right - outer.left, outer.bottom - outer.top};
    // Made where it will first be shown, so that showing it need not move it.
    const ScreenPoint at = FirstShowingPlace(fittedTo_, monitors, size);
    HWND window = CreateWindowExW(0, settings.className, settings.caption, kSingleBorderStyle, at.x, at.y, size.cx,
                                  size.cy, nullptr, nullptr, instance, this);
    if (!window)
        throw Exception(FailureText(L"Cannot create the window", GetLastError()));
    window_.reset(window);
    FitClientArea(window, client, fittedTo_, monitors);
}

TControl& TForm::AddComponent(const TComponentSettings& settings)
{
    const int left = scale_(settings.left);
    const int top = scale_(settings.top);
    const TControlPlace place{host_.Instance(),
                              window_.get(),
                              kFirstControlId + static_cast<int>(components_.size()),
                              {left, top, left + scale_(settings.width), top + scale_(settings.height)},
                              font_.get(),
                              scale_};
    std::unique_ptr<TControl> control;
    switch (settings.componentClass) {
    case TComponentClass::Label: control = std::make_unique<TLabel>(settings, place); break;
    case TComponentClass::Image: control = std::make_unique<TImage>(settings, place); break;
    case TComponentClass::Button: control = std::make_unique<TButton>(settings, place); break;
    case TComponentClass::ComboBoxEx: control = std::make_unique<TComboBoxEx>(settings, place); break;
    }
    components_.push_back(std::move(control));
    return *components_.back();
}

RECT TForm::BoundsOf(const TControl& control) const
{
    RECT bounds{};
    GetWindowRect(control.Handle(), &bounds);
    MapWindowPoints(nullptr, window_.get(), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The focusable control that a label names: the nearest one to its right on its line.
const TControl* TForm::NamedBy(const TControl& label) const
{
    const RECT text = BoundsOf(label);
    const TControl* named = nullptr;
    LONG nearest = 0;
    for (const auto& component : components_) {
        const RECT bounds = BoundsOf(*component);
        if (component->TabOrder() >= 0 && OnOneLine(text, bounds) && bounds.left > text.left &&
            (!named || bounds.left < nearest)) {
            named = component.get();
            nearest = bounds.left;
        }
    }
    return named;
}

// The dialog keys walk the controls in window order, and a screen reader names a list after
// the text directly before it there. So the controls that take no focus and name none come
// first, then the focusable ones in tab order, each directly after the labels that name it.
void TForm::ArrangeWindowOrder()
{
    std::vector<TControl*> focusable;
    std::vector<std::pair<const TControl*, TControl*>> names; // named control, label
    std::vector<TControl*> order;
    for (const auto& component : components_) {
        const TControl* named = dynamic_cast<const TLabel*>(component.get()) ? NamedBy(*component) : nullptr;
        if (component->TabOrder() >= 0)
            focusable.push_back(component.get());
        else if (named)
            names.emplace_back(named, component.get());
        else
            order.push_back(component.get());
    }
    std::ranges::stable_sort(focusable, {}, &TControl::TabOrder);
    for (TControl* control : focusable) {
        for (const auto& [named, label] : names)
            if (named == control)
                order.push_back(label);
        order.push_back(control);
    }
    HWND previous = HWND_TOP;
    for (TControl* control : order) {
        // HWND_TOP is null, as the window before the first one is: moved only where not in place.
        if (GetWindow(control->Handle(), GW_HWNDPREV) != previous)
            SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control->Handle();
    }
}

// A label is as wide as its text, so a larger font can make it reach under the control beside
// it on its line: it then starts as much further left as that takes, the window's edge allowing.
void TForm::MoveLabelsClearOfTheirNeighbours()
{
    for (const auto& component : components_) {
        if (!dynamic_cast<const TLabel*>(component.get()))
            continue;
        const RECT label = BoundsOf(*component);
        LONG overlap = 0;
        for (const auto& other : components_) {
            const RECT bounds = BoundsOf(*other);
            if (other != component && OnOneLine(label, bounds) && bounds.left > label.left && bounds.left < label.right)
                overlap = std::max(overlap, label.right - bounds.left);
        }
        if (overlap > 0)
            SetWindowPos(component->Handle(), nullptr, std::max(0L, label.left - overlap), label.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

TControl* TForm::ControlOf(HWND window) const
{
    for (const auto& component : components_)
        if (component->Handle() == window)
            return component.get();
    return nullptr;
}

void TForm::Show()
{
    if (reportedBeforeShown_) {
        reportedBeforeShown_ = false;
        // The monitors may have changed while the error box stood open.
        RECT outer{};
        GetWindowRect(window_.get(), &outer);
        const ScreenSize size{outer.right - outer.left, outer.bottom - outer.top};
        const ScreenPoint at = FirstShowingPlace(fittedTo_, Monitors(), size);
        if (at != ScreenPoint{outer.left, outer.top})
            SetWindowPos(window_.get(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window_.get(), SW_SHOWNORMAL);
    SetForegroundWindow(window_.get());
    GiveFocusBack();
}

// A second net beside the controls' notifications: where the focus is still on one of the
// form's controls (or inside one, as in a combo box's field), that control had it last.
void TForm::NoteFocus()
{
    HWND focus = GetFocus();
    if (!focus || !IsChild(window_.get(), focus))
        return;
    while (GetParent(focus) != window_.get())
        focus = GetParent(focus);
    if (ControlOf(focus))
        focused_ = focus;
}

// To the control that had the focus last, or the first in tab order.
void TForm::GiveFocusBack()
{
    HWND target = focused_ && IsChild(window_.get(), focused_) && IsWindowEnabled(focused_)
                      ? focused_
                      : GetNextDlgTabItem(window_.get(), nullptr, FALSE);
    if (target)
        SetFocus(target);
}

bool TForm::MoveFocusByArrow(const MSG& message)
{
    if (message.message != WM_KEYDOWN || GetParent(message.hwnd) != window_.get())
        return false;
    const bool previous = message.wParam == VK_UP || message.wParam == VK_LEFT;
    if (!previous && message.wParam != VK_DOWN && message.wParam != VK_RIGHT)
        return false;
    MSG asked = message;
    if (SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&asked)) & DLGC_WANTARROWS)
        return false;
    // The dialog keys' own arrow handling would walk the window order, where labels stand too.
    if (HWND next = GetNextDlgTabItem(window_.get(), message.hwnd, previous))
        SetFocus(next);
    return true;
}

void TForm::Close()
{
    SendMessageW(window_.get(), WM_CLOSE, 0, 0);
}

void TForm::DoCreate() noexcept
{
    for (const auto& component : components_) {
        if (const std::exception_ptr failure = component->LoadFailure()) {
            reportedBeforeShown_ = true;
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                host_.HandleException();
            }
        }
    }
    try {
        if (onCreate_)
            onCreate_(*this);
    } catch (...) {
        reportedBeforeShown_ = true;
        host_.HandleException();
    }
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* form = WindowOwner<TForm>(window, message, lParam);
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return form->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        form->host_.HandleException();
        return 0;
    }
}

LRESULT TForm::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        HandleCommand(wParam, lParam);
        return 0;
    // DefWindowProc would give the focus to the form itself, where no key does anything: like a
    // dialog, the form gives it back to the control that had it.
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            GiveFocusBack();
            return 0;
        }
        if (LOWORD(wParam) == WA_INACTIVE)
            NoteFocus();
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFOCUS:
        GiveFocusBack();
        return 0;
    case WM_CLOSE:
        // Never refused: closing the main form ends the application once the running handler returns.
        if (!host_.FormClosing(*this))
            ShowWindow(window, SW_HIDE);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void TForm::HandleCommand(WPARAM wParam, LPARAM lParam)
{
    HWND from = reinterpret_cast<HWND>(lParam);
    // Followed as it moves: by the time the form is deactivated, minimising may have taken the
    // focus from the control already.
    if (const TControl* control = ControlOf(from); control && control->TookFocus(HIWORD(wParam))) {
        focused_ = from;
        return;
    }
    if (!from && LOWORD(wParam) == IDOK) {
        // Enter, sent by the dialog keys: it presses a button only while that button has the focus.
        from = GetFocus();
    } else if (HIWORD(wParam) != BN_CLICKED) {
        return;
    }
    if (auto* button = dynamic_cast<TButton*>(ControlOf(from)))
        button->Click();
}
