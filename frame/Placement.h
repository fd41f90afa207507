#pragma once

#include <windows.h>

// Where a window of the given outer size stands when centred on the virtual screen (all
// monitors): halves drop their remainder, and the window never starts left of or above it.
POINT DesktopCenter(const RECT& virtualScreen, SIZE window);

// A layout length made for a text height of designHeight, at the measured text height.
int ScaleToTextHeight(int length, int measuredHeight, int designHeight);
