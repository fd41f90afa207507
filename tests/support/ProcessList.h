#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <functional>

// Whether the system lists a process that matches, as tool help's snapshot shows them.
bool AnyProcessListed(const std::function<bool(const PROCESSENTRY32W&)>& matches);
