#include "FormPads.h"

#include <iterator>
#include <string_view>

namespace {

constexpr UINT_PTR kPadRepeatTimer = 1;

// The button that Enter would press in a dialog box, pressed as Enter presses it.
void PressDefaultButton(HWND dialog)
{
    wchar_t name[8]{};
    if (!GetClassNameW(dialog, name, static_cast<int>(std::size(name))) || std::wstring_view(name) != L"#32770")
        return;
    const LRESULT button = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(button) != DC_HASDEFID)
        return;
    const WORD id = LOWORD(button);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

} // namespace

TFormPads::TFormPads(HWND form, TComboBoxEx* list, TControl* button)
    : form_(form), list_(list), button_(button), pads_(form)
{
}

void TFormPads::Answer(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INPUT:
        for (const PadReaction& reaction : pads_.Input(reinterpret_cast<HRAWINPUT>(lParam)))
            Apply(reaction);
        break;
    case WM_INPUT_DEVICE_CHANGE:
        Apply(pads_.DeviceChanged(wParam, reinterpret_cast<HANDLE>(lParam)));
        break;
    case WM_TIMER:
        if (wParam == kPadRepeatTimer)
            Apply(pads_.Tick());
        break;
    case WM_ACTIVATEAPP:
        // The pads' reports stop coming, and with them their letting go.
        if (!wParam)
            Apply(pads_.Release());
        break;
    }
}

void TFormPads::Apply(const PadReaction& reaction)
{
    if (reaction.stopTimer)
        KillTimer(form_, kPadRepeatTimer);
    if (reaction.timer)
        SetTimer(form_, kPadRepeatTimer, *reaction.timer, nullptr);
    HWND front = GetActiveWindow();
    if (front != form_) {
        if (reaction.confirm && front)
            PressDefaultButton(front);
        return;
    }
    if (reaction.step && list_)
        list_->Step(reaction.step);
    // Posted, as the mouse's click comes: the click handler runs once this report is done with.
    if (reaction.press && button_)
        PostMessageW(button_->Handle(), BM_CLICK, 0, 0);
}
