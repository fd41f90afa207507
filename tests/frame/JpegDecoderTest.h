#pragma once

#include "support/DecodedPicture.h"

#include <cstdint>
#include <filesystem>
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

// The bytes of one of the reference pictures.
std::vector<std::uint8_t> PictureBytes(const std::string& name);
