#include "frame/JpegDecoderTest.h"

#include "frame/Exception.h"
#include "support/TestName.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct ReferencePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top-down
};

// A binary PPM (P6) or PGM (P5) as djpeg writes it.
ReferencePicture ReadNetpbm(const std::string& name)
{
    std::istringstream file(ReadFileBytes(PictureTests().folder / name));
    std::string magic;
    int maximum = 0;
    ReferencePicture picture;
    file >> magic >> picture.width >> picture.height >> maximum;
    file.get();
    const bool grey = magic == "P5";
    for (int i = 0; i < picture.width * picture.height; ++i) {
        std::uint32_t r = static_cast<unsigned char>(file.get());
        std::uint32_t g = grey ? r : static_cast<unsigned char>(file.get());
        std::uint32_t b = grey ? r : static_cast<unsigned char>(file.get());
        picture.pixels.push_back(r << 16 | g << 8 | b);
    }
    return picture;
}

class JpegDecoderTest : public testing::TestWithParam<const char*> {};

TEST_P(JpegDecoderTest, MatchesTheReferenceDecoderWithinTwoLevels)
{
    ASSERT_FALSE(PictureTests().folder.empty()) << "no picture folder given";
    const std::string name = GetParam();
    const ReferencePicture reference = ReadNetpbm(name + (name == "grey" ? ".pgm" : ".ppm"));
    const DecodedPicture decoded = Decode(PictureBytes(name + ".jpg"));
    ASSERT_EQ(decoded.width, reference.width);
    ASSERT_EQ(decoded.height, reference.height);
    int largest = 0;
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x)
            largest = std::max(largest, LargestChannelDifference(decoded.Pixel(x, y),
                                                                 reference.pixels[static_cast<std::size_t>(y) * reference.width + x]));
    EXPECT_LE(largest, 2);
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegDecoderTest,
                         testing::Values("launcher", "restart", "optimized", "wide-tables", "grey", "block"),
                         [](const auto& info) { return TestName(info.param); });

TEST(JpegDecoder, TheLaunchersPictureIsAsTheWindowShowsIt)
{
    ASSERT_FALSE(PictureTests().folder.empty()) << "no picture folder given";
    const DecodedPicture decoded = Decode(PictureBytes("launcher.jpg"));
    EXPECT_EQ(decoded.width, 554);
    EXPECT_EQ(decoded.height, 225);
}

TEST(JpegDecoder, RefusesWhatItCannotDecodeWithAnError)
{
    ASSERT_FALSE(PictureTests().folder.empty()) << "no picture folder given";
    for (const char* name : {"refused-progressive.jpg", "refused-subsampled.jpg", "refused-truncated.jpg",
                             "refused-markers.jpg"})
        EXPECT_THROW(Decode(PictureBytes(name)), Exception) << name;
    EXPECT_THROW(Decode({}), Exception);
    const std::vector<std::uint8_t> header = PictureBytes("launcher.jpg");
    for (size_t length = 0; length < 700; length += 7)
        EXPECT_THROW(Decode(std::span(header).first(length)), Exception) << length;
}

} // namespace

std::vector<std::uint8_t> PictureBytes(const std::string& name)
{
    const std::string bytes = ReadFileBytes(PictureTests().folder / name);
    return {bytes.begin(), bytes.end()};
}

PictureTestOptions& PictureTests()
{
    static PictureTestOptions options;
    return options;
}
