#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What the virtual pad reports: its buttons (bit 0 is button 1, A), its D-pad and its left stick.
struct PadState {
    static constexpr WORD kA = 1 << 0, kB = 1 << 1, kStart = 1 << 7;
    static constexpr BYTE kHatUp = 0, kHatDown = 4, kHatRest = 8;
    WORD buttons = 0;
    BYTE hat = kHatRest;
    BYTE x = 0x80, y = 0x80; // 0 is up, 0xFF down
};

// The tests' virtual game pads: one plugged into the prefix for the test's time (after a pad that
// an earlier run left is taken out), more when asked, each fed from here by its number in the
// order they were plugged in; the system carries their reports to the launcher as it carries a
// real pad's. KORVANE_VIRTUAL_PAD names the folder of the driver, INF and installer.
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Plug();   // plugs another pad in and opens it, once the system shows it
    void Unplug(); // takes every pad out
    void Send(const PadState& state, std::size_t pad = 0);
    void Press(WORD buttons, std::size_t pad = 0); // down, then up
    void Tap(BYTE hat, std::size_t pad = 0);       // the D-pad pushed, then let go

private:
    std::filesystem::path folder_;
    std::vector<std::pair<std::wstring, UniqueFile>> pads_; // by device path
};
