#pragma once

#include <windows.h>

#include <string>

// A running process whose program is the file at the full path given, the names compared as the
// file system compares them, without regard to case; a process that this user may not open does
// not count. Gives its id, and the program as the system names it, in `program`; 0 where there
// is none or the path is empty.
DWORD FindRunningProcess(const std::wstring& path, wchar_t (&program)[MAX_PATH]);
