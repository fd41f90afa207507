#include "window/Form.h"

#include "GamePads.h"

#include <iterator>
#include <string_view>

// What a game pad does with the form: up and down step its list, A presses its button, as long
// as the form is in front; in front of it, an error box of the form's own is closed by A, as by
// Enter.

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

void TGamePadsDeleter::operator()(TGamePads* pads) const noexcept
{
    delete pads;
}

void TForm::TakeGamePads()
{
    if (padList_ || padButton_)
        pads_.reset(new TGamePads(window_.get()));
}

void TForm::HandlePadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!pads_)
        return;
    switch (message) {
    case WM_INPUT: Apply(pads_->Input(reinterpret_cast<HRAWINPUT>(lParam))); break;
    case WM_INPUT_DEVICE_CHANGE: Apply(pads_->DeviceChanged(wParam, reinterpret_cast<HANDLE>(lParam))); break;
    case WM_TIMER:
        if (wParam == kPadRepeatTimer)
            Apply(pads_->Tick());
        break;
    case WM_ACTIVATEAPP:
        // The pads' reports stop coming, and with them their letting go.
        if (!wParam)
            Apply(pads_->Release());
        break;
    }
}

void TForm::Apply(const PadReaction& reaction)
{
    if (reaction.stopTimer)
        KillTimer(window_.get(), kPadRepeatTimer);
    if (reaction.timer)
        SetTimer(window_.get(), kPadRepeatTimer, *reaction.timer, nullptr);
    HWND front = GetActiveWindow();
    if (front != window_.get()) {
        if (reaction.press && front)
            PressDefaultButton(front);
        return;
    }
    if (reaction.step && padList_)
        padList_->Step(reaction.step);
    // Posted, as the mouse's click comes: the click handler runs once this report is done with.
    if (reaction.press && padButton_)
        PostMessageW(padButton_->Handle(), BM_CLICK, 0, 0);
}
