/*
 * Shows an error and waits until the player closes the box, with the message's ending adjusted
 * first.
 */
#include "ErrorBox.h"

std::wstring WithFullStop(std::wstring text)
{
    if (!text.empty() && text.back() > L'.')
        text += L'.';
    return text;
}

void ShowErrorBox(const std::wstring& title, const std::wstring& message)
{
    MessageBoxW(GetActiveWindow(), WithFullStop(message).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}
