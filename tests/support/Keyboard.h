#pragma once

#include <windows.h>

#include <initializer_list>

// Presses the keys in order and lets them go in reverse, as a player's chord, into the
// foreground window.
void PressKeys(HWND foreground, std::initializer_list<WORD> keys);
