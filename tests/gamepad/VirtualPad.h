#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <filesystem>

// What the virtual pad reports: its buttons (bit 0 is button 1, A), its D-pad and its left stick.
struct PadState {
    static constexpr WORD kA = 1 << 0, kB = 1 << 1, kStart = 1 << 7;
    static constexpr BYTE kHatUp = 0, kHatDown = 4, kHatRest = 8;
    WORD buttons = 0;
    BYTE hat = kHatRest;
    BYTE x = 0x80, y = 0x80; // 0 is up, 0xFF down
};

// The tests' virtual game pad, plugged into the prefix for the test's time (after a pad that an
// earlier run left is taken out) and fed from here; the system carries its reports to the
// launcher as it carries a real pad's. KORVANE_VIRTUAL_PAD names the folder of its driver, INF
// and installer.
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Plug();   // plugs a pad in and opens it, once the system shows it
    void Unplug(); // takes every such pad out
    void Send(const PadState& state);
    void Press(WORD buttons); // down, then up
    void Tap(BYTE hat);       // the D-pad pushed, then let go

private:
    std::filesystem::path folder_;
    UniqueKernelHandle device_;
};
