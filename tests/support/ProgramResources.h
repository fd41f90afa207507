#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <string_view>

// The launcher under test loaded as data, for reading its resources.
UniqueModule LauncherAsData();
// A resource's bytes; empty when the module has none of that name and type.
std::string_view Resource(HMODULE module, const wchar_t* name, const wchar_t* type);
