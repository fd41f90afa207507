/*
 * Fetches the system's text for an error code and trims its end.
 */
#include "SystemMessage.h"

std::wstring SysErrorMessage(DWORD code)
{
    wchar_t buffer[256];
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
        nullptr, code, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    // A failed call gives length 0, which skips the loop and yields an empty string.
    while (length > 0 && (buffer[length - 1] == L'.' || buffer[length - 1] <= L' '))
        --length;
    return std::wstring(buffer, length);
}
