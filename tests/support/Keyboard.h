#pragma once

#include <windows.h>

#include <initializer_list>

// Brings the window to the front, waits until it is there, then presses the keys in order and
// lets them go in reverse, as a player's chord. It does not wait for the window to handle them:
// the caller waits for what the keys should do.
void PressKeys(HWND foreground, std::initializer_list<WORD> keys);
