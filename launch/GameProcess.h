#pragma once

#include <string>

// Starts a program in a process group of its own, with the launcher's environment and working
// directory. False when it could not be started; GetLastError then tells why.
bool StartGameProcess(const std::wstring& applicationName);
