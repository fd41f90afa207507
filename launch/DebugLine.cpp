#include "DebugLine.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <iterator>

void DebugLine(const wchar_t* format, ...) noexcept
{
    constexpr wchar_t kPrefix[] = L"KorvaneLauncher: ";
    constexpr std::size_t kPrefixLength = std::size(kPrefix) - 1;
    wchar_t line[1024];
    std::copy(kPrefix, kPrefix + kPrefixLength, line);
    // Room kept for the line's end and its NUL, which a line cut short does not get from the formatter.
    constexpr std::size_t kRoom = std::size(line) - kPrefixLength - 2;
    va_list arguments;
    va_start(arguments, format);
    const int written = _vsnwprintf(line + kPrefixLength, kRoom, format, arguments);
    va_end(arguments);
    const std::size_t end = kPrefixLength + (written < 0 ? kRoom : static_cast<std::size_t>(written));
    line[end] = L'\n';
    line[end + 1] = L'\0';
    OutputDebugStringW(line);
}
