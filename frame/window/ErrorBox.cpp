/*
 * Shows an error in a message box that holds up the caller until the user dismisses it.
 */
#include "window/ErrorBox.h"

std::wstring WithFullStop(std::wstring text)
{
    if (!text.empty() && text.back() > L'.')
        text += L'.';
    return text;
}

void ShowErrorBox(HWND owner, const std::wstring& title, const std::wstring& message)
{
    MessageBoxW(owner, WithFullStop(message).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}
