#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct RunningProcess {
    DWORD id;
    std::wstring program; // the process's program, as the system names it
};

// A running process whose program is the file at the full path given, the names compared as the
// file system compares them, without regard to case; a process that this user may not open does
// not count. Nothing when there is none or the path is empty.
std::optional<RunningProcess> FindRunningProcess(const std::wstring& program);
