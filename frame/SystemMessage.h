#pragma once

#include <windows.h>

#include <string>

// The system's text for a Win32 error code, without trailing full stops, blanks and line breaks;
// empty when the system has none.
std::wstring SysErrorMessage(DWORD code);
