#pragma once

#include "PadReports.h"
#include "window/PadInput.h"

#include <windows.h>

#include <span>
#include <vector>

// The game pads and joysticks that reach a window through raw input, which the system sends only
// while the window's program is in front, so nothing is asked of a pad in between. What their
// reports read as is TPadReports'.
class TGamePads {
public:
    explicit TGamePads(HWND window);
    ~TGamePads();
    TGamePads(const TGamePads&) = delete;
    TGamePads& operator=(const TGamePads&) = delete;

    // WM_INPUT, and the reports queued behind a late one: each report's reaction, to be applied in
    // turn (a step past the list's end and one back is not no step).
    std::span<const PadReaction> Input(HRAWINPUT input);
    PadReaction DeviceChanged(WPARAM change, HANDLE pad); // WM_INPUT_DEVICE_CHANGE
    PadReaction Tick() { return input_.Tick(); }
    PadReaction Release(); // every pad let go: the window is no longer in front

private:
    void Queued(); // the reports that the system holds for the window, as many as it gives
    void Reports(HANDLE pad, BYTE* hid, std::size_t size); // a RAWHID and its reports

    TPadReports reports_;
    PadInput input_;
    std::vector<PadReaction> reactions_; // the last input's
};
