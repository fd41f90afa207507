#pragma once

#include <windows.h>

#include <string>

// The text as the error box shows it: a full stop is added unless the text is empty or ends in a
// character at or below the full stop (".", "!", ")", ",", "-", a blank, a control character).
std::wstring WithFullStop(std::wstring text);

// The one way errors reach the player: a modal box with one OK button and the error icon,
// owned by the active window.
void ShowErrorBox(const std::wstring& title, const std::wstring& message);
