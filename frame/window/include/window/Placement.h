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

// The scale of a layout: its lengths times numerator / denominator, rounded as above. It is the
// measured text height over the design's, unless that layout would not fit the work area.
struct LayoutScale {
    int numerator, denominator;
    int operator()(int length) const { return ScaleToTextHeight(length, numerator, denominator); }
    bool operator==(const LayoutScale&) const = default;
};

// The monitor that a window at this place stands on: the one that holds the largest part of
// it, or the nearest one when none holds any part. There is at least one monitor.
const Monitor& MonitorOf(const ScreenRect& window, std::span<const Monitor> monitors);

// The scale at which a client area made at the design size, inside a frame that adds the given
// size, fits a work area: the layout's own where that fits; otherwise the largest that fits, in
// thousandths of the design size, but never below 0.7 of it, where the text would be unreadable.
LayoutScale ScaleToFit(LayoutScale layout, ScreenSize designClient, ScreenSize frame, ScreenSize workArea);

// Where a window that was scaled to fit a work area stands: centred on it, wholly inside; a
// window larger than the work area, even at the smallest scale, has its right and bottom edges
// on the work area's, which keeps the controls at its bottom right on the screen.
ScreenPoint PlaceInWorkArea(const ScreenRect& workArea, ScreenSize window);
