#include "window/FormFocus.h"

void TFormFocus::Note() noexcept
{
    HWND focus = GetFocus();
    if (!focus || !IsChild(form_, focus))
        return;
    // Inside a control, as in a combo box's field, the focus is the control's.
    while (GetParent(focus) != form_)
        focus = GetParent(focus);
    last_ = focus;
}

void TFormFocus::GiveBack() noexcept
{
    HWND target =
        last_ && IsChild(form_, last_) && IsWindowEnabled(last_) ? last_ : GetNextDlgTabItem(form_, nullptr, FALSE);
    if (target)
        SetFocus(target);
}

bool TFormFocus::MoveByArrow(const MSG& message) noexcept
{
    if (message.message != WM_KEYDOWN || GetParent(message.hwnd) != form_)
        return false;
    const bool previous = message.wParam == VK_UP || message.wParam == VK_LEFT;
    if (!previous && message.wParam != VK_DOWN && message.wParam != VK_RIGHT)
        return false;
    MSG asked = message;
    if (SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&asked)) & DLGC_WANTARROWS)
        return false;
    // The dialog keys' own arrow handling would walk the window order, where labels stand too.
    if (HWND next = GetNextDlgTabItem(form_, message.hwnd, previous))
        SetFocus(next);
    return true;
}
