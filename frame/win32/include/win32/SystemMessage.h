#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The system's text for a Win32 error code, without trailing full stops, blanks and line breaks;
// empty when the system has none. Its inserts ("%1", "%2"...) stay as they are.
std::wstring SysErrorMessage(DWORD code);
// The same text with every insert filled with the given one, such as the file that failed.
std::wstring SysErrorMessage(DWORD code, std::wstring_view insert);

// How a failed Win32 call is told: "what failed: the system's reason", just what failed when the
// system has no text for the code. With a subject, the reason's inserts are filled with it.
std::wstring FailureText(std::wstring_view what, DWORD code);
std::wstring FailureText(std::wstring_view what, DWORD code, std::wstring_view subject);

// The text with each numbered insert ("%1" to "%99", with or without a "!format!") replaced by
// the given one; every other character, "%%" included, stays.
std::wstring FillInserts(std::wstring_view text, std::wstring_view insert);
