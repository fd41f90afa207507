#pragma once

#include <windows.h>

#include <string>

// The text as the error box shows it: a full stop is added unless the text is empty or ends in a
// character at or below the full stop (".", "!", ")", ",", "-", a blank, a control character).
std::wstring WithFullStop(std::wstring text);

// A modal box with one OK button and the error icon; the owner stays disabled while it is open.
void ShowErrorBox(HWND owner, const std::wstring& title, const std::wstring& message);
