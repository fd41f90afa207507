#pragma once

#include <cstdint>

// The doubling upsampling's wide paths, each in a file built for its instructions
// (JpegUpsamplingSse2.cpp, JpegUpsamplingAvx2.cpp), which includes nothing that another file could
// share code with. Each takes whole groups of samples: it reads and writes past the row's end,
// into the room that kUpsamplingSlack gives.

// sums[x] = 3 in[x] + neighbour[x], for x in 0..width - 1.
void SumRowsSse2(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums);
void SumRowsAvx2(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums);
// For x in 1..width, the two outputs (3 sums[x] + sums[x - 1] + even) >> 4 and
// (3 sums[x] + sums[x + 1] + odd) >> 4.
void WidenSse2(const std::uint16_t* sums, int width, int even, int odd, std::uint8_t* out);
void WidenAvx2(const std::uint16_t* sums, int width, int even, int odd, std::uint8_t* out);
