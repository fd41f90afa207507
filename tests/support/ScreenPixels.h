#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

// What the screen shows of an area of a window's client area, rows top-down, as 0x00RRGGBB.
std::vector<std::uint32_t> ScreenPixels(HWND window, const RECT& area);

// Reads the area from the screen until shows holds of what it shows, for 3 s at most: Wine puts
// what a window painted on the screen a moment later, when it flushes the window. Gives whether
// it held; shows sees the last reading either way.
bool ScreenShows(HWND window, const RECT& area, const std::function<bool(const std::vector<std::uint32_t>&)>& shows);
