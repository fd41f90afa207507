#pragma once

#include "win32/UniqueHandle.h"

#include <string>
#include <utility>
#include <vector>

// The virtual pads that the system lists, each by its device path, opened for feeding: root
// devices of the HID class, which only the pad installer makes. The tests and the benchmark find
// them alike.
std::vector<std::pair<std::wstring, UniqueFile>> OpenVirtualPads();
