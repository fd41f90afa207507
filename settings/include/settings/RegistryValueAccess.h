#pragma once

#include "settings/RegistryValue.h"

#include <windows.h>

#include <string>
#include <string_view>

// Both take a key path below root; one leading backslash is dropped, and an empty path names
// the root itself. Both raise Exception (or ERegistryException) with a message for the player.

// Reads a string or expandable string (unexpanded) as text, an integer as integer, and binary
// data as a text of one character per byte.
RegistryValue ReadRegistryValue(HKEY root, std::wstring_view keyPath, const std::wstring& valueName);

// Stores value under kind, creating the key when it is missing. Kind Unknown keeps the kind of
// the value already stored.
void WriteRegistryValue(HKEY root, std::wstring_view keyPath, const std::wstring& valueName, RegistryDataKind kind,
                        const RegistryValue& value);
