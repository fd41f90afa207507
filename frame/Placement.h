#pragma once

#include <span>

// Screen rectangles and points in pixels, as the system gives them: right and bottom exclusive.
struct ScreenRect {
    int left, top, right, bottom;
};
struct ScreenPoint {
    int x, y;
    bool operator==(const ScreenPoint&) const = default;
};
struct ScreenSize {
    int cx, cy;
};
struct Monitor {
    ScreenRect bounds;
    ScreenRect workArea; // without the taskbar and other docked bars
};

// Where a window of the given outer size stands when centred on the virtual screen (all
// monitors): halves drop their remainder, and the window never starts left of or above it.
ScreenPoint DesktopCenter(const ScreenRect& virtualScreen, ScreenSize window);

// Where the window stands at its first showing: centred on the virtual screen when all of it
// then lies on monitors, even across two of them. Otherwise a part of it, perhaps its buttons,
// would be on no screen: it is centred on the work area of the monitor that holds the largest
// part of it, or of the nearest monitor when none holds any, and a window larger than that work
// area keeps its top-left corner inside it.
ScreenPoint FirstPlace(const ScreenRect& virtualScreen, std::span<const Monitor> monitors, ScreenSize window);

// A layout length made for a text height of designHeight, at the measured text height, rounded
// to the nearest pixel (halves away from zero).
int ScaleToTextHeight(int length, int measuredHeight, int designHeight);
