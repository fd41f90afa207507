#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <initializer_list>

// Brings the window to the front and gives true once it is there, within the time; this
// process's own windows handle their messages meanwhile. It asks again each second, as a player
// clicks again: once in a whole run, Wine 8 had not brought another program's window to the front
// 20 s after the request.
bool BringToFront(HWND window, DWORD milliseconds = 10000);

// A window of another program (the test's own), brought to the front while it exists.
class AnotherProgram {
public:
    AnotherProgram();
    AnotherProgram(const AnotherProgram&) = delete;
    AnotherProgram& operator=(const AnotherProgram&) = delete;
    HWND Handle() const { return window_.get(); }

private:
    UniqueHandle<HWND, &DestroyWindow> window_;
};

// Brings the window to the front, waits until it is there, then presses the keys in order and
// lets them go in reverse, as a player's chord. It does not wait for the window to handle them:
// the caller waits for what the keys should do.
void PressKeys(HWND foreground, std::initializer_list<WORD> keys);
