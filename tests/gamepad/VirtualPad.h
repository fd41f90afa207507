#pragma once

#include "gamepad/PadModels.h"
#include "win32/UniqueHandle.h"

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Where a pad's D-pad or left stick points. Near is a little way down, inside the stick's dead zone.
enum class PadWay { Rest, Up, Down, Near };

// What a pad reports: the buttons down (by their HID numbers), its D-pad and its left stick.
struct PadState {
    std::vector<USHORT> buttons = {};
    PadWay hat = PadWay::Rest;
    PadWay stick = PadWay::Rest;
};

// The tests' virtual game pads: one plugged into the prefix for the test's time (after a pad that
// an earlier run left is taken out), more when asked, each fed from here by its number in the
// order they were plugged in; the system carries their reports to the launcher as it carries a
// real pad's. Each shows itself as the model it was plugged in as, and its reports are written
// with the system's HID parser in that model's own layout. KORVANE_VIRTUAL_PAD names the folder
// of the driver, INF and installer.
class VirtualPad {
public:
    explicit VirtualPad(const PadModel& model = XInputStylePad());
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Plug();                      // plugs another pad of the first one's model in
    void Plug(const PadModel& model); // and opens it, once the system shows it
    void Unplug();                    // takes every pad out
    void Send(const PadState& state, std::size_t pad = 0);
    void Press(USHORT button, std::size_t pad = 0); // down, then up
    void Tap(PadWay hat, std::size_t pad = 0);      // the D-pad pushed, then let go
    const PadModel& Model(std::size_t pad = 0) const { return pads_.at(pad).model; }

    struct Opened {
        std::wstring path;
        UniqueFile file;
        PadModel model;
        std::shared_ptr<void> preparsed; // the system's parser's view of its reports
    };

private:
    std::filesystem::path folder_;
    PadModel first_;
    std::vector<Opened> pads_;
};
