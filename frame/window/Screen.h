#pragma once

#include "window/Placement.h"

#include <windows.h>

#include <vector>

// What the system says of the screen, in the placement's terms.
ScreenRect ToScreenRect(const RECT& rect);
// Every monitor with its work area; raises what keeps the list from being made.
std::vector<Monitor> Monitors();
// The rectangle that holds all monitors.
ScreenRect VirtualScreen();
// The screen's density, in pixels per logical inch.
int ScreenPixelsPerInch();
