#pragma once

#include <windows.h>

#include <string>

// A running process whose program is the file at the full path given, by any of its names: the
// same path without regard to case, or a name that reaches the same file (another drive letter,
// a junction, a short name). A process that this user may not open does not count. Gives its id,
// and the program as the system names it, in `program`; 0 where there is none or the path is
// empty.
DWORD FindRunningProcess(const std::wstring& path, wchar_t (&program)[MAX_PATH]);
