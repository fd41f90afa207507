#pragma once

#include <cstdint>

// The colour conversion's wide paths, each in a file built for its instructions (JpegColourSse2.cpp,
// JpegColourAvx2.cpp), which includes nothing that another file could share code with. Each
// turns as many of the row's first pixels as it takes at a time and gives how many it turned.
int YCbCrToBgrSse2(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width, std::uint8_t* out);
int YCbCrToBgrAvx2(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width, std::uint8_t* out);
