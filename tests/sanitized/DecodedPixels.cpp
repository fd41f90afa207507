// decoded_pixels PICTURE_FOLDER OUTPUT_FOLDER: each reference picture of the folder (a JPEG beside
// libjpeg's decode of it) decoded, its pixels written to OUTPUT_FOLDER/NAME.bgr, so that two builds
// of the decoder can be compared byte for byte.
#include "support/DecodedPicture.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool HasReference(std::filesystem::path picture)
{
    return std::filesystem::exists(picture.replace_extension(".ppm")) ||
           std::filesystem::exists(picture.replace_extension(".pgm"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "decoded_pixels PICTURE_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        const auto& path = entry.path();
        if (path.extension() != ".jpg" || !HasReference(path))
            continue;
        const std::string bytes = ReadFileBytes(path);
        const DecodedPicture picture = Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        std::ofstream(output / path.stem().concat(".bgr"), std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.rows.data()),
                   static_cast<std::streamsize>(picture.rows.size()));
    }
    return 0;
}
