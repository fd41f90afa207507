#pragma once

#include "win32/UniqueHandle.h"
#include "window/PadInput.h"

#include <windows.h>

#include <winternl.h> // NTSTATUS, which the HID headers use

#include <hidusage.h>

#include <hidpi.h>

#include <utility>
#include <optional>
#include <vector>

// The game pads and joysticks that reach a window through raw input, which the system sends only
// while the window's program is in front, so nothing is asked of a pad in between. Each pad's
// report layout is read on its first report, with the HID parser of hid.dll, loaded then.
class TGamePads {
public:
    explicit TGamePads(HWND window);
    ~TGamePads();
    TGamePads(const TGamePads&) = delete;
    TGamePads& operator=(const TGamePads&) = delete;

    PadReaction Input(HRAWINPUT input);               // WM_INPUT
    PadReaction DeviceChanged(WPARAM change, HANDLE pad); // WM_INPUT_DEVICE_CHANGE
    PadReaction Tick() { return input_.Tick(); }
    PadReaction Release() { return input_.Release(); }

private:
    struct Layout {
        std::vector<BYTE> preparsed;
        std::optional<HIDP_VALUE_CAPS> hat, stick; // the D-pad, the left stick's vertical axis
        // The parser takes the data by a pointer to change, though it only reads it.
        PHIDP_PREPARSED_DATA Preparsed() const
        {
            return reinterpret_cast<PHIDP_PREPARSED_DATA>(const_cast<BYTE*>(preparsed.data()));
        }
    };
    struct Parser {
        UniqueModule module;
        decltype(&HidP_GetCaps) getCaps = nullptr;
        decltype(&HidP_GetValueCaps) getValueCaps = nullptr;
        decltype(&HidP_GetUsages) getUsages = nullptr;
        decltype(&HidP_GetUsageValue) getUsageValue = nullptr;
    };
    static Parser LoadParser(); // a parser without functions where hid.dll cannot be had
    const Layout* LayoutOf(HANDLE pad);
    PadReading Reading(const Layout& layout, BYTE* report, ULONG size) const;
    std::optional<PadValue> Value(const Layout& layout, USAGE usage, const std::optional<HIDP_VALUE_CAPS>& caps,
                                  BYTE* report, ULONG size) const;

    std::optional<Parser> parser_; // loaded on the first report
    std::vector<std::pair<HANDLE, Layout>> layouts_; // a few pads at most
    std::vector<BYTE> buffer_;
    PadInput input_;
};
