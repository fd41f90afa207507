#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct RunningProcess {
    DWORD id;
    std::wstring program; // as the system names it
};

// A running process whose program is the file at the full path given, by any of its names: the
// same path without regard to case, or a name that reaches the same file (another drive letter,
// a junction, a short name). A process that this user may not open does not count. Nothing where
// there is none or the path is empty.
std::optional<RunningProcess> FindRunningProcess(const std::wstring& path);
