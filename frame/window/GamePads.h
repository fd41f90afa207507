#pragma once

#include "win32/UniqueHandle.h"
#include "window/PadInput.h"
#include "window/PadLayouts.h"

#include <windows.h>

#include <winternl.h> // NTSTATUS, which the HID headers use

#include <hidusage.h>

#include <hidpi.h>

#include <array>
#include <forward_list>
#include <span>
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

    // WM_INPUT, and the reports queued behind a late one: each report's reaction, to be applied in
    // turn (a step past the list's end and one back is not no step).
    std::span<const PadReaction> Input(HRAWINPUT input);
    PadReaction DeviceChanged(WPARAM change, HANDLE pad); // WM_INPUT_DEVICE_CHANGE
    PadReaction Tick() { return input_.Tick(); }
    PadReaction Release(); // every pad let go: the window is no longer in front

private:
    struct ValueField {
        USHORT bits;
        LONG minimum, maximum;
    };
    struct Layout {
        HANDLE pad = nullptr;
        std::vector<BYTE> preparsed;
        std::optional<ValueField> hat, stick; // the D-pad, the left stick's vertical axis
        PadButtons buttons;
        // The last report read, unless it was longer than this: a pad may send the same one 250
        // times a second, and the longest pads' reports, over Bluetooth, are 78 bytes.
        std::array<BYTE, 80> last{};
        ULONG lastSize = 0;
        // The parser takes the data by a pointer to change, though it only reads it.
        PHIDP_PREPARSED_DATA Preparsed() const
        {
            return reinterpret_cast<PHIDP_PREPARSED_DATA>(const_cast<BYTE*>(preparsed.data()));
        }
    };
    struct Parser {
        UniqueModule module;
        decltype(&HidP_GetCaps) getCaps = nullptr;
        decltype(&HidP_MaxUsageListLength) maxUsageListLength = nullptr;
        decltype(&HidP_GetValueCaps) getValueCaps = nullptr;
        decltype(&HidP_GetUsages) getUsages = nullptr;
        decltype(&HidP_GetUsageValue) getUsageValue = nullptr;
    };
    static Parser LoadParser(); // a parser without functions where hid.dll cannot be had
    Layout* NewLayout(HANDLE pad);
    void Queued(); // the reports that the system holds for the window, as many as it gives
    void Reports(HANDLE pad, BYTE* hid, std::size_t size); // a RAWHID and its reports
    Layout* LayoutOf(HANDLE pad);
    PadReading Reading(const Layout& layout, BYTE* report, ULONG size) const;
    std::optional<PadValue> Value(const Layout& layout, USAGE usage, const std::optional<ValueField>& field,
                                  BYTE* report, ULONG size) const;

    std::optional<Parser> parser_; // loaded on the first report
    std::forward_list<Layout> layouts_; // a few pads at most
    PadInput input_;
    std::vector<PadReaction> reactions_; // the last input's
};
