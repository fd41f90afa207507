#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The system's text for a Win32 error code, without trailing full stops, blanks and line breaks;
// empty when the system has none. Its inserts ("%1", "%2"...) stay as they are.
std::wstring SysErrorMessage(DWORD code);
// The same text with every insert filled with the given one, such as the file that failed.
std::wstring SysErrorMessage(DWORD code, std::wstring_view insert);

// The text with each numbered insert ("%1" to "%99", with or without a "!format!") replaced by
// the given one; every other character, "%%" included, stays.
std::wstring FillInserts(std::wstring_view text, std::wstring_view insert);
