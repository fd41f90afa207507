#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// What the picture tests take from their command line.
struct PictureTestOptions {
    std::filesystem::path folder; // the reference pictures of make-reference-pictures.sh
    // The mutated copies of the launcher's picture to decode: numbers first to first + variants - 1.
    int firstVariant = 0;
    int variants = 10000;
};
PictureTestOptions& PictureTests();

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

// The bytes of one of the reference pictures.
std::vector<std::uint8_t> PictureBytes(const std::string& name);
