#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// A picture decoded into rows of its own: bottom-up with a padded stride, so that the decoder must
// follow the stride it is given, in room of exactly their size, so that the sanitized build
// catches a write outside them. Raises what the decoder raises.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> rows;

    std::uint32_t Pixel(int x, int y) const; // as 0x00RRGGBB
};
DecodedPicture Decode(std::span<const std::uint8_t> jpeg);
// The same, a band at a time through room of one band's size, each band copied out when it is
// done; a row asked for outside the band in hand, or bands that do not follow on, raise. Given
// rowsWanted, as a paint of the top rows: no more rows are wanted once they are whole, and a
// row or band given after that raises (the rows below stay black).
DecodedPicture DecodeByBands(std::span<const std::uint8_t> jpeg, int rowsWanted = -1);

// The largest difference between the red, green or blue levels of two 0x00RRGGBB pixels, and
// the sum of the three differences.
int LargestChannelDifference(std::uint32_t a, std::uint32_t b);
int ChannelDifferenceSum(std::uint32_t a, std::uint32_t b);

// A picture as libjpeg's djpeg writes it: a binary PPM (P6) or PGM (P5), rows top-down.
struct ReferencePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
};
ReferencePicture ReadNetpbm(const std::filesystem::path& file);
