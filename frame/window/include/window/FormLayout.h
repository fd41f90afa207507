#pragma once

#include "window/Placement.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The arithmetic of a form and its controls, apart from their windows: the scale of its layout,
// its font, its first place, its controls' window order and its labels' places.

// The font height in pixels (negative: the characters' height, as CreateFont takes it) that a
// height made for 96 DPI comes to at the screen's density.
int FontHeightAt(int fontHeight, int pixelsPerInch);

// The scale of a form's layout and, where the layout had to be made smaller, the work area of
// the monitor that the window opens on, which it was made for.
struct FormScale {
    LayoutScale scale;
    std::optional<ScreenRect> fittedTo;
};

// The layout's own scale where the window that it makes (the design's client area inside a
// frame of that size) fits the work area of the monitor it first stands on; else the largest
// scale that fits (ScaleToFit).
FormScale ScaleForWorkArea(LayoutScale layout, ScreenSize design, ScreenSize frame, const ScreenRect& virtualScreen,
                           std::span<const Monitor> monitors);

// Where a window of that outer size stands at its first showing: centred on the work area that
// its layout was made smaller for, if it was, or else as FirstPlace says.
ScreenPoint FirstShowingPlace(const FormScale& scale, const ScreenRect& virtualScreen,
                              std::span<const Monitor> monitors, ScreenSize window);

// A control as the form laid it out: where it stands in the client area, its place in the tab
// order (negative: it takes no focus), and whether it is a label.
struct FormControl {
    ScreenRect bounds;
    int tabOrder;
    bool label;
};

// The controls (their indices) in the order that their windows take. The dialog keys walk the
// controls in window order, and a screen reader names a list after the text directly before it
// there. So the controls that take no focus and name none come first, then the focusable ones in
// tab order, each directly after the labels that name it: a label names the nearest focusable
// control to its right on its line.
std::vector<std::size_t> WindowOrder(std::span<const FormControl> controls);

// A label is as wide as its text, so a larger font can make it reach under the control beside
// it on its line: it then starts as much further left as that takes, the window's edge allowing.
// For each control, where it starts then; nothing where it stays.
std::vector<std::optional<int>> LabelsClearOfTheirNeighbours(std::span<const FormControl> controls);
