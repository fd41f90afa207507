#pragma once

#include <windows.h>

// Where the focus stands in a form's controls: the control that took it last, which gets it back
// whenever the form is active again, and the arrow keys on controls that do not use them.
class TFormFocus {
public:
    explicit TFormFocus(HWND form = nullptr) noexcept : form_(form) {}

    void Took(HWND control) noexcept { last_ = control; }
    // A second net beside the controls' notifications, as the form is left.
    void Note() noexcept;
    void GiveBack() noexcept;
    // An arrow key on a control that does not use the arrows (a button) moves the focus to the
    // next or the previous control in tab order, as Tab and Shift+Tab do. True when the key was
    // such a key, which the dialog keys then need not see.
    bool MoveByArrow(const MSG& message) noexcept;

private:
    HWND form_;
    HWND last_ = nullptr;
};
