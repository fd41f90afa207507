#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// What the screen shows of an area of a window's client area, rows top-down, as 0x00RRGGBB.
std::vector<std::uint32_t> ScreenPixels(HWND window, const RECT& area);
