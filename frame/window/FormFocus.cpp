#include "window/Form.h"

// How the form follows the focus and what the keys do with it.

TControl* TForm::ControlOf(HWND window) const
{
    for (const auto& component : components_)
        if (component->Handle() == window)
            return component.get();
    return nullptr;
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
