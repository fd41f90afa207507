#pragma once

#include "GamePads.h"
#include "window/ComboBoxEx.h"
#include "window/Control.h"

#include <windows.h>

// What the game pads do with a form while it is in front: up and down step its list, a pad's confirm
// or start presses its button. In front of it, an error box of the form's own is closed by the
// pad's confirm, as by Enter.
class TFormPads {
public:
    TFormPads(HWND form, TComboBoxEx* list, TControl* button);

    // WM_INPUT, WM_INPUT_DEVICE_CHANGE, WM_TIMER and WM_ACTIVATEAPP; the form's own handling of
    // each goes on after it.
    void Answer(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Apply(const PadReaction& reaction);

    HWND form_;
    TComboBoxEx* list_;
    TControl* button_;
    TGamePads pads_;
};
