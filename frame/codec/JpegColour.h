#pragma once

#include <cstdint>

// One row of full-size samples to blue, green and red bytes, as a 24-bit DIB holds them.

// From luma and chroma, in 16-bit fixed point, rounded as libjpeg rounds.
void YCbCrToBgr(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width, std::uint8_t* out);
void RgbToBgr(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b, int width, std::uint8_t* out);
void GreyToBgr(const std::uint8_t* grey, int width, std::uint8_t* out);
