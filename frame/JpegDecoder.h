#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A decoded picture: rows top-down, one 0x00RRGGBB word a pixel, as a 32-bit DIB wants them.
struct TBitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Decodes a baseline (sequential, Huffman-coded, 8-bit) JPEG of one grey or three colour
// components without chroma subsampling, in one scan, restart markers included, of at most 4096
// pixels a side. Raises Exception on any other data, and reads nothing outside it.
TBitmapPixels DecodeJpeg(std::span<const std::uint8_t> data);
