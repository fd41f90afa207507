#pragma once

#include <cstdint>

// A chroma component's rows brought to the picture's full size the way libjpeg does by default:
// for factors of 2 triangle-weighted ("fancy"), each output sample 3/4 from the nearer input
// sample and 1/4 from the next; for any other whole factor by repeating samples. `in` holds
// `width` samples and may be read up to 16 bytes past them; rows are counted in input samples.

// Room that the two functions that double the width need: `out` for 2 * width samples and 32
// more, `sums` for width + 32 sums.
constexpr int kUpsamplingSlack = 32;

// Twice as wide: writes 2 * width samples.
void UpsampleTwiceAsWide(const std::uint8_t* in, int width, std::uint16_t* sums, std::uint8_t* out);
// Twice as wide and high: writes 2 * width samples of one output row, from its own input row
// and the nearer neighbour row.
void UpsampleTwiceBothWays(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums,
                           std::uint8_t* out);
// Twice as high: one output row from its own input row and the nearer neighbour row, upper
// output rows rounding down and lower ones up.
void UpsampleTwiceAsHigh(const std::uint8_t* in, const std::uint8_t* neighbour, int width, bool lower,
                         std::uint8_t* out);
// Each sample repeated `factor` times, `outWidth` samples in all.
void UpsampleByRepeating(const std::uint8_t* in, int factor, int outWidth, std::uint8_t* out);
