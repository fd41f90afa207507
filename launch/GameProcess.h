#pragma once

#include <windows.h>

#include <string>

// Starts a program in a process group of its own, with the launcher's environment and working
// directory. Gives ERROR_SUCCESS when it started, otherwise the system's reason why not.
DWORD StartGameProcess(const std::wstring& applicationName);
