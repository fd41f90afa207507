/*
 * Decodes the reference pictures and holds the pixels to those of the stored Netpbm files, whole,
 * band by band and for the top rows alone, then checks that refused and damaged data raise
 * EJpegError. The tests share one options object, reached through PictureTests(), whose folder
 * must be set before they run. PictureBytes joins a name to that folder, reads the file and hands
 * its bytes to Decode.
 */
#include "frame/JpegDecoderTest.h"

#include "codec/JpegError.h"
#include "support/FileBytes.h"
#include "support/Raises.h"
#include "support/TestName.h"

#include <gtest/gtest.h>

namespace {

class JpegDecoderTest : public testing::TestWithParam<const char*> {};

// Every kind of picture that the reference pictures hold, against libjpeg's decoding of it.
TEST_P(JpegDecoderTest, MatchesTheReferenceDecoder)
{
    ASSERT_FALSE(PictureTests().folder.empty()) << "no picture folder given";
    const std::string name = GetParam();
    // A grey picture is known by its name alone: grey-progressive is held to grey-progressive.pgm,
    // launcher to launcher.ppm. A new grey picture therefore needs a name that starts with grey.
    const ReferencePicture reference =
        ReadNetpbm(PictureTests().folder / (name + (name.starts_with("grey") ? ".pgm" : ".ppm")));
    const DecodedPicture decoded = Decode(PictureBytes(name + ".jpg"));
    // Asserted, not just expected: the loops below index the reference with the decoded picture's
    // coordinates, so a differing size would read the wrong pixels or run past the end.
    ASSERT_EQ(decoded.width, reference.width);
    ASSERT_EQ(decoded.height, reference.height);
    int largest = 0;
    double sum = 0;
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x) {
            const std::uint32_t ours = decoded.Pixel(x, y);
            const std::uint32_t theirs = reference.pixels[static_cast<std::size_t>(y) * reference.width + x];
            largest = std::max(largest, LargestChannelDifference(ours, theirs));
            sum += ChannelDifferenceSum(ours, theirs);
        }
    // The sum runs over three channels of each pixel, hence the 3: a picture of 554 by 225 has
    // 373,950 channel values.
    const double mean = sum / (3.0 * decoded.width * decoded.height);
    EXPECT_LE(mean, 1.5) << "largest difference " << largest;
    // Neither limit covers the other. A picture off by 2 in every channel passes this one but
    // fails the mean, and a single channel off by 40 hardly moves the mean but fails here.
    EXPECT_LE(largest, 2) << "mean difference " << mean;
    // Band by band, as a window paints it, the same pixels.
    EXPECT_EQ(DecodeByBands(PictureBytes(name + ".jpg")).rows, decoded.rows);
    // A paint of the top rows gets them, and nothing below the band that completes them.
    const int wanted = std::min(decoded.height, 20);
    const DecodedPicture top = DecodeByBands(PictureBytes(name + ".jpg"), wanted);
    for (int y = 0; y < wanted; ++y)
        for (int x = 0; x < decoded.width; ++x)
            ASSERT_EQ(top.Pixel(x, y), decoded.Pixel(x, y)) << x << ", " << y;
}

// Each name is both a file's stem and, through TestName, a test's name. GoogleTest takes no
// hyphens there, and two names must not become the same.
INSTANTIATE_TEST_SUITE_P(Pictures, JpegDecoderTest,
                         testing::Values("launcher", "launcher-cjpeg", "launcher-magick", "launcher-progressive",
                                         "launcher-422", "launcher-restart", "restart", "optimized", "wide-tables",
                                         "block", "sampled-440", "sampled-411", "sampled-311", "sampled-422-wide",
                                         "sampled-mixed", "sampled-tiny", "sampled-narrow", "progressive-444",
                                         "progressive-restart", "rgb", "separate-scans", "segments", "grey",
                                         "grey-progressive"),
                         [](const auto& info) { return TestName(info.param); });

// Its pixels are held to libjpeg's with the other pictures' above.
TEST(JpegDecoder, TheLaunchersPictureHasTheSizeOfTheWindowsPicture)
{
    ASSERT_FALSE(PictureTests().folder.empty()) << "no picture folder given";
    const DecodedPicture decoded = Decode(PictureBytes("launcher.jpg"));
    EXPECT_EQ(decoded.width, 554);
    EXPECT_EQ(decoded.height, 225);
}

// The kinds that tools write but the decoder does not show say so; damaged data says it cannot be decoded.
TEST(JpegDecoder, RefusesWhatItCannotDecodeWithAnError)
{
    ASSERT_FALSE(PictureTests().folder.empty()) << "no picture folder given";
    const struct {
        const char* name;
        const wchar_t* message;
    } refused[] = {
        {"refused-arithmetic.jpg", L"The picture is an arithmetic-coded JPEG and cannot be shown"},
        {"refused-cmyk.jpg", L"The picture is a four-colour (CMYK) JPEG and cannot be shown"},
        {"refused-truncated.jpg", L"The picture cannot be decoded"},
        {"refused-markers.jpg", L"The picture cannot be decoded"},
    };
    for (const auto& picture : refused)
        EXPECT_EQ(MessageRaisedBy<EJpegError>([&] { Decode(PictureBytes(picture.name)); }), picture.message)
            << picture.name;
    EXPECT_THROW(Decode({}), EJpegError);
    const std::vector<std::uint8_t> header = PictureBytes("launcher.jpg");
    // Tries the prefixes of 0, 7, 14 and so on up to 693 bytes. The file must be at least that
    // long, since first() may not ask for more than the span holds.
    for (size_t length = 0; length < 700; length += 7)
        EXPECT_THROW(Decode(std::span(header).first(length)), EJpegError) << length;
}

} // namespace

std::vector<std::uint8_t> PictureBytes(const std::string& name)
{
    const std::string bytes = ReadFileBytes(PictureTests().folder / name);
    return {bytes.begin(), bytes.end()};
}

PictureTestOptions& PictureTests()
{
    // Built on the first call and returned by reference, so what one caller sets, all later
    // callers see. Its folder starts empty, which the tests report before they read a file.
    static PictureTestOptions options;
    return options;
}
