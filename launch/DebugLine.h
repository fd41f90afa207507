#pragma once

// One line of the launcher's debug output (OutputDebugStringW), formatted as printf formats wide
// text (%ls for a text), for a maintainer to read what a launch did where the player is not told.
// A line longer than a thousand characters is cut there.
void DebugLine(const wchar_t* format, ...) noexcept;
