#pragma once

#include <windows.h>

// A function that a system DLL exports, typed by its own declaration in the system's headers, so
// that no signature is written by hand; null where the DLL has none of that name:
//   KORVANE_SYSTEM_FUNCTION(module, SHGetFolderPathW)
template <typename Function>
Function SystemFunction(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name))) : nullptr;
}

// The name is written once, so the declaration and the export named cannot part.
#define KORVANE_SYSTEM_FUNCTION(module, function) SystemFunction<decltype(&function)>((module), #function)
