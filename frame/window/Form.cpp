#include "window/Form.h"

#include "FormFit.h"
#include "FormPads.h"
#include "Screen.h"
#include "WindowClass.h"
#include "win32/Exception.h"
#include "window/ComboBoxEx.h"
#include "window/FormLayout.h"

#include <exception>
#include <optional>
#include <utility>

namespace {

constexpr int kFirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog keys send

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

    TFittedWindow fitted = CreateFittedWindow(settings, instance, this);
    font_ = std::move(fitted.font);
    scale_ = fitted.scale;
    window_ = std::move(fitted.window);
    focus_ = TFormFocus(window_.get());
}

TControl& TForm::AddComponent(const TComponentSettings& settings)
{
    const LayoutScale& scale = scale_.scale;
    const int left = scale(settings.left);
    const int top = scale(settings.top);
    const TControlPlace place{host_.Instance(),
                              window_.get(),
                              kFirstControlId + static_cast<int>(components_.size()),
                              {left, top, left + scale(settings.width), top + scale(settings.height)},
                              font_.get(),
                              scale};
    components_.push_back(settings.make(settings, place));
    return *components_.back();
}

void TForm::TakeGamePads(const TPadSettings& pad)
{
    if (!pad.list && !pad.button)
        return;
    TComboBoxEx* list = pad.list ? &FindComponent<TComboBoxEx>(pad.list) : nullptr;
    TControl* button = pad.button ? &ComponentNamed(pad.button) : nullptr;
    pads_.reset(new TFormPads(window_.get(), list, button));
}

void TFormPadsDeleter::operator()(TFormPads* pads) const noexcept
{
    delete pads;
}

TControl& TForm::ComponentNamed(std::wstring_view name) const
{
    for (const auto& component : components_)
        if (component->Name() == name)
            return *component;
    throw Exception(L"The form description has no such component");
}

TControl* TForm::ControlOf(HWND window) const
{
    for (const auto& component : components_)
        if (component->Handle() == window)
            return component.get();
    return nullptr;
}

RECT TForm::BoundsOf(const TControl& control) const
{
    RECT bounds{};
    GetWindowRect(control.Handle(), &bounds);
    MapWindowPoints(nullptr, window_.get(), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The controls' window order and their labels' places, from where the controls stand.
void TForm::ArrangeControls()
{
    std::vector<FormControl> controls;
    for (const auto& component : components_) {
        const RECT bounds = BoundsOf(*component);
        controls.push_back({ToScreenRect(bounds), component->TabOrder(), component->NamesItsNeighbour()});
    }
    HWND previous = HWND_TOP;
    for (std::size_t index : WindowOrder(controls)) {
        HWND control = components_[index]->Handle();
        // HWND_TOP is null, as the window before the first one is: moved only where not in place.
        if (GetWindow(control, GW_HWNDPREV) != previous)
            SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
    }
    const std::vector<std::optional<int>> lefts = LabelsClearOfTheirNeighbours(controls);
    for (std::size_t index = 0; index < lefts.size(); ++index)
        if (lefts[index])
            SetWindowPos(components_[index]->Handle(), nullptr, *lefts[index], controls[index].bounds.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show()
{
    if (reportedBeforeShown_) {
        reportedBeforeShown_ = false;
        // The monitors may have changed while the error box stood open.
        RECT outer{};
        GetWindowRect(window_.get(), &outer);
        const ScreenSize size{outer.right - outer.left, outer.bottom - outer.top};
        const ScreenPoint at = FirstShowingPlace(scale_, VirtualScreen(), Monitors(), size);
        if (at != ScreenPoint{outer.left, outer.top})
            SetWindowPos(window_.get(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window_.get(), SW_SHOWNORMAL);
    SetForegroundWindow(window_.get());
    focus_.GiveBack();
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
            focus_.GiveBack();
            return 0;
        }
        if (LOWORD(wParam) == WA_INACTIVE)
            focus_.Note();
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFOCUS:
        focus_.GiveBack();
        return 0;
    case WM_INPUT:
    case WM_INPUT_DEVICE_CHANGE:
    case WM_TIMER:
    case WM_ACTIVATEAPP:
        // The system's own handling of each follows: for WM_INPUT, it frees the input's data.
        if (pads_)
            pads_->Answer(message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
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
    const WORD notification = HIWORD(wParam);
    HWND from = reinterpret_cast<HWND>(lParam);
    // Enter, sent by the dialog keys, goes to the control that has the focus.
    if (!from && LOWORD(wParam) == IDOK) {
        if (TControl* focused = ControlOf(GetFocus()))
            focused->EnterPressed();
        return;
    }
    TControl* control = ControlOf(from);
    if (!control)
        return;
    // Followed as it moves: by the time the form is deactivated, minimising may have taken the
    // focus from the control already.
    if (control->TookFocus(notification))
        focus_.Took(from);
    control->Notified(notification);
}
