#pragma once

#include <string>

// The full path of a path relative to the working folder; empty when it does not fit the
// system's MAX_PATH.
std::wstring FullPathOf(const wchar_t* path);
