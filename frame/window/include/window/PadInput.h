#pragma once

#include <optional>
#include <utility>
#include <vector>

// What the game pads' buttons and sticks come to, apart from their devices and windows: a step
// up or down a list, held steps repeated, and a press of the form's button.

// The place of a pad's D-pad (its hat switch) or its stick's vertical axis, with the range that
// the pad's report descriptor gives it.
struct PadValue {
    long value, minimum, maximum;
};

// A value as a report gives its bits (bitSize of them), in the logical range that the report
// descriptor gives it: below zero where that range goes there. A range whose end lies before its
// start (a descriptor that wrote 255 as the one byte 0xFF, which reads as -1) is the bits' own
// unsigned range.
PadValue PadValueOf(unsigned long bits, unsigned bitSize, long minimum, long maximum);

// Up -1, down +1, else 0. A hat's eight positions go round from up (the range's first value);
// a value outside its range is its rest. A stick counts beyond half its way from the centre.
int HatDirection(PadValue hat);
int StickDirection(PadValue stick);

// One report of one pad: where it points (its D-pad, else its stick) and whether its confirm and
// its start buttons are down.
struct PadReading {
    int direction = 0;
    bool confirm = false, start = false;
};

inline constexpr unsigned kPadFirstRepeat = 400; // ms a direction is held before it repeats
inline constexpr unsigned kPadRepeat = 120;      // ms between its repeats

// What the window does in answer: a step of the list (-1, +1 or 0), a press of the form's button
// (confirm or start taken up), the repeat timer started or set to a period (ms) or stopped, and
// confirm taken up on its own, which is what closes a box.
struct PadReaction {
    int step = 0;
    bool press = false;
    std::optional<unsigned> timer;
    bool stopTimer = false;
    bool confirm = false;
};

// The pads that are held, each by its own id. A press or a step happens as a button or a
// direction is taken up, not while it stays; the last pad to take up a direction repeats it
// while it holds it.
class PadInput {
public:
    using Pad = const void*;
    PadReaction Read(Pad pad, PadReading reading);
    PadReaction Removed(Pad pad);
    PadReaction Tick();    // the repeat timer's turn
    PadReaction Release(); // every pad let go: the window is no longer in front

private:
    PadReading& HeldBy(Pad pad);

    std::vector<std::pair<Pad, PadReading>> held_; // a few pads at most

    std::optional<Pad> repeating_;
    bool firstRepeat_ = false;
};
