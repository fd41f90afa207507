#pragma once

#include "win32/GdiGuards.h"
#include "win32/UniqueHandle.h"
#include "window/FormDescription.h"
#include "window/FormLayout.h"

#include <windows.h>

// A form's window, made fitted to the screen, with the font and the scale of its layout.
struct TFittedWindow {
    UniqueWindow window;
    UniqueFont font;
    FormScale scale;
};

// The layout follows the text height of the window's font at the screen's density, unless the
// window would then not fit the work area of the monitor it opens on; the window is made where
// it first shows. creation reaches the window's procedure as CreateWindowExW's last argument.
// Raises Exception where the font or the window cannot be made.
TFittedWindow CreateFittedWindow(const TWindowSettings& settings, HINSTANCE instance, void* creation);
