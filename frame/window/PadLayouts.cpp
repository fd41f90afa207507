#include "window/PadLayouts.h"

#include <algorithm>
#include <array>

namespace {

constexpr unsigned short kMicrosoft = 0x045E, kSony = 0x054C, kNintendo = 0x057E, kValve = 0x28DE;

struct Layout {
    unsigned short vendor;
    std::array<unsigned short, 3> products; // all zero: every product of the maker
    PadButtons buttons;
};

// One line a layout, by the buttons' HID numbers. The makers' other pads number their buttons each
// their own way, so none of them is guessed at.
constexpr Layout kLayouts[] = {
    // Steam's virtual pad, as Wine's SDL bus numbers a pad that SDL maps: A 1, B 2, X 3, Y 4,
    // LB 5, RB 6, Back 7, Start 8, the sticks 9 and 10, Guide 11 (Wine, dlls/winebus.sys/bus_sdl.c).
    {kValve, {0x11FF}, {1, 8}},
    // The Xbox Series pad over Bluetooth: A 1, B 2, X 4, Y 5, LB 7, RB 8, View 11, Menu 12, Guide 13,
    // the sticks 14 and 15 (SDL_GameControllerDB, 045e:0b13: a:b0, start:b11).
    {kMicrosoft, {0x0B13}, {1, 12}},
    // DualShock 4, both models and its wireless adapter: Square 1, Cross 2, Circle 3, Triangle 4,
    // L1 5, R1 6, L2 7, R2 8, Share 9, Options 10, the sticks 11 and 12, PS 13, the touch pad 14
    // (SDL_GameControllerDB, 054c:05c4 and 054c:09cc: a:b1, start:b9).
    {kSony, {0x05C4, 0x09CC, 0x0BA0}, {2, 10}},
    // DualSense and DualSense Edge: as the DualShock 4, with Create 9 (SDL_GameControllerDB, 054c:0ce6).
    {kSony, {0x0CE6, 0x0DF2}, {2, 10}},
    // Switch Pro: B 1, A 2, Y 3, X 4, L 5, R 6, ZL 7, ZR 8, minus 9, plus 10, the sticks 11 and 12,
    // Home 13 (SDL_GameControllerDB, 057e:2009: a:b0 is the lower button, B). A confirms, as in
    // Nintendo's own menus and as its letter reads on every other pad.
    {kNintendo, {0x2009}, {2, 10}},
    {kMicrosoft, {}, {}},
    {kSony, {}, {}},
    {kNintendo, {}, {}},
    {kValve, {}, {}},
};

// The descriptor of the Xbox-style pad that Windows' XInput driver and Wine's show for every pad
// they drive, whatever its maker: ten buttons, one Z axis for both triggers, a hat of 1 to 8
// (Wine, dlls/winexinput.sys/main.c; Windows' xusb22 gives the same).
constexpr PadButtons kXInputStyle{1, 8};
constexpr unsigned kXInputButtons = 10;

// Generic pads follow DirectInput's numbering, Select 9 and Start 10, but not in their face
// buttons (SDL_GameControllerDB: 0079:0006, 0079:0011, 046d:c216 all give start:b9).
constexpr unsigned kGenericStart = 10;

} // namespace

PadButtons PadButtonsOf(const PadIdentity& pad)
{
    if (pad.buttons == kXInputButtons && pad.z && !pad.rz && pad.hatMinimum == 1 && pad.hatMaximum == 8)
        return kXInputStyle;
    for (const Layout& layout : kLayouts) {
        if (layout.vendor != pad.vendor)
            continue;
        const bool everyProduct = layout.products == decltype(layout.products){};
        if (everyProduct || (pad.product != 0 && std::ranges::count(layout.products, pad.product) != 0))
            return layout.buttons;
    }
    return pad.buttons >= kGenericStart ? PadButtons{0, kGenericStart} : PadButtons{};
}
