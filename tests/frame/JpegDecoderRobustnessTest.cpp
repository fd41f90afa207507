#include "frame/JpegDecoderTest.h"

#include "codec/JpegDecoder.h"
#include "codec/JpegError.h"
#include "support/Raises.h"
#include "support/TestName.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Entropy-coded data, most significant bit first, with the 0x00 stuffed after every 0xFF.
class BitWriter {
public:
    void Put(std::uint32_t bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            current_ = static_cast<std::uint8_t>(current_ << 1 | ((bits >> i) & 1));
            if (++filled_ == 8)
                Flush();
        }
    }
    // Pads the last byte with one bits, as encoders do.
    Bytes Finish()
    {
        while (filled_ != 0)
            Put(1, 1);
        return bytes_;
    }

private:
    void Flush()
    {
        bytes_.push_back(current_);
        if (current_ == 0xFF)
            bytes_.push_back(0x00);
        current_ = 0;
        filled_ = 0;
    }

    Bytes bytes_;
    std::uint8_t current_ = 0;
    int filled_ = 0;
};

// A picture put together segment by segment, for what no encoder writes. Every table is table 0.
class JpegBuilder {
public:
    JpegBuilder() { Append({0xFF, 0xD8}); }

    JpegBuilder& Segment(std::uint8_t marker, const Bytes& body)
    {
        const std::size_t length = body.size() + 2;
        Append({0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
        Append(body);
        return *this;
    }
    JpegBuilder& QuantTable(int precision, int value)
    {
        Bytes body{static_cast<std::uint8_t>(precision << 4)};
        for (int i = 0; i < 64; ++i) {
            if (precision)
                body.push_back(static_cast<std::uint8_t>(value >> 8));
            body.push_back(static_cast<std::uint8_t>(value));
        }
        return Segment(0xDB, body);
    }
    // Components 1 to `components`, the first sampled as `sampling` says (0xHV), the rest 1 by 1.
    JpegBuilder& Frame(int width, int height, int components = 1, int precision = 8, std::uint8_t marker = 0xC0,
                       int sampling = 0x11)
    {
        Bytes body{static_cast<std::uint8_t>(precision), static_cast<std::uint8_t>(height >> 8),
                   static_cast<std::uint8_t>(height),    static_cast<std::uint8_t>(width >> 8),
                   static_cast<std::uint8_t>(width),     static_cast<std::uint8_t>(components)};
        for (std::uint8_t i = 1; i <= components; ++i)
            for (int byte : {int{i}, i == 1 ? sampling : 0x11, 0})
                body.push_back(static_cast<std::uint8_t>(byte));
        return Segment(marker, body);
    }
    JpegBuilder& ProgressiveFrame(int width, int height, int components = 1, int sampling = 0x11)
    {
        return Frame(width, height, components, 8, 0xC2, sampling);
    }
    // counts[n] codes of length n + 1, for the values in order.
    JpegBuilder& HuffmanTable(int tableClass, const Bytes& counts, const Bytes& values)
    {
        Bytes body{static_cast<std::uint8_t>(tableClass << 4)};
        for (std::size_t length = 0; length < 16; ++length)
            body.push_back(length < counts.size() ? counts[length] : 0);
        body.insert(body.end(), values.begin(), values.end());
        return Segment(0xC4, body);
    }
    JpegBuilder& RestartInterval(int blocks)
    {
        return Segment(0xDD, {static_cast<std::uint8_t>(blocks >> 8), static_cast<std::uint8_t>(blocks)});
    }
    JpegBuilder& Scan(int components, const Bytes& entropy)
    {
        Bytes ids;
        for (std::uint8_t i = 1; i <= components; ++i)
            ids.push_back(i);
        return ScanOf(ids, 0, 63, 0x00, entropy);
    }
    // A scan of the components named, of coefficients first to last, with the successive
    // approximation bits (0xHL) given.
    JpegBuilder& ScanOf(const Bytes& ids, int first, int last, int approximation, const Bytes& entropy)
    {
        Bytes body{static_cast<std::uint8_t>(ids.size())};
        for (std::uint8_t id : ids)
            for (int byte : {int{id}, 0})
                body.push_back(static_cast<std::uint8_t>(byte));
        for (int byte : {first, last, approximation})
            body.push_back(static_cast<std::uint8_t>(byte));
        Segment(0xDA, body);
        Append(entropy);
        return *this;
    }
    Bytes End()
    {
        Append({0xFF, 0xD9});
        return bytes_;
    }

private:
    // Byte by byte: GCC 12 warns wrongly about inserting a short list at -O2.
    void Append(const Bytes& bytes)
    {
        for (std::uint8_t byte : bytes)
            bytes_.push_back(byte);
    }

    Bytes bytes_;
};

// Tables of two one-bit codes: DC "0" = no change, "1" = a 15-bit difference; AC "0" = end of
// block, "1" = a 15-bit coefficient.
JpegBuilder WithOneBitTables(JpegBuilder builder)
{
    return builder.HuffmanTable(0, {2}, {0, 15}).HuffmanTable(1, {2}, {0x00, 0x0F});
}

// Every block at the largest difference and every coefficient at the largest value: far beyond
// what any encoder writes, so the transform's arithmetic is pushed past 32 bits.
Bytes ExtremeCoefficients(int blocks, int components)
{
    BitWriter bits;
    for (int block = 0; block < blocks * components; ++block)
        for (int coefficient = 0; coefficient < 64; ++coefficient)
            bits.Put(0xFFFF, 16);
    return bits.Finish();
}

Bytes FlatBlocks(int blocks)
{
    BitWriter bits;
    for (int block = 0; block < blocks; ++block)
        bits.Put(0b00, 2);
    return bits.Finish();
}

Bytes Flat(int width, int height)
{
    return WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(width, height))
        .Scan(1, FlatBlocks(((width + 7) / 8) * ((height + 7) / 8)))
        .End();
}

// An end-of-band run of 2^14 + 2^14 - 1 blocks: code "0" is the symbol 0xE0, then 14 bits of ones.
Bytes LongEndOfBands()
{
    BitWriter bits;
    bits.Put(0, 1);
    bits.Put(0x3FFF, 14);
    return bits.Finish();
}

// A progressive picture of one component: the DC term's first bits (all 0), its refinement,
// then a first band of AC that ends at once (code "0": an end-of-band run of one block a block)
// and its refinement. The AC table's codes are "0" for 0x00 and "1" for 0xE0.
JpegBuilder Progressive(int width, int height)
{
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    BitWriter zeros;
    for (int block = 0; block < blocks; ++block)
        zeros.Put(0, 1);
    return JpegBuilder()
        .QuantTable(0, 1)
        .ProgressiveFrame(width, height)
        .HuffmanTable(0, {2}, {0, 15})
        .HuffmanTable(1, {2}, {0x00, 0xE0})
        .ScanOf({1}, 0, 0, 0x01, zeros.Finish())
        .ScanOf({1}, 0, 0, 0x10, zeros.Finish())
        .ScanOf({1}, 1, 63, 0x01, zeros.Finish())
        .ScanOf({1}, 1, 63, 0x10, zeros.Finish());
}

struct CraftedPicture {
    const char* name;
    Bytes bytes;
    bool decodes;
};

std::vector<CraftedPicture> CraftedPictures()
{
    const Bytes flatBlock = FlatBlocks(1);
    return {
        {"a flat block", Flat(8, 8), true},
        {"a table whose codes fill their code space",
         JpegBuilder()
             .QuantTable(0, 1)
             .Frame(8, 8)
             .HuffmanTable(0, {2}, {0, 1})
             .HuffmanTable(1, {0, 4}, {0, 1, 2, 3})
             .Scan(1, {0x00})
             .End(),
         true},
        {"five codes of length one",
         JpegBuilder()
             .QuantTable(0, 1)
             .Frame(8, 8)
             .HuffmanTable(0, {5}, {0, 1, 2, 3, 4})
             .HuffmanTable(1, {2}, {0, 1})
             .Scan(1, flatBlock)
             .End(),
         false},
        {"a code space overrun at a longer length",
         JpegBuilder()
             .QuantTable(0, 1)
             .Frame(8, 8)
             .HuffmanTable(0, {1, 2, 1}, {0, 1, 2, 3})
             .HuffmanTable(1, {2}, {0, 1})
             .Scan(1, flatBlock)
             .End(),
         false},
        {"a table with more than 256 codes",
         JpegBuilder()
             .QuantTable(0, 1)
             .Frame(8, 8)
             .HuffmanTable(0, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2}, Bytes(257, 0))
             .Scan(1, flatBlock)
             .End(),
         false},
        {"the largest side", Flat(4096, 8), true},
        {"a side too wide", Flat(4097, 8), false},
        {"a side too high", Flat(8, 4097), false},
        {"a frame of 65535 by 65535",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(65535, 65535, 3)).Scan(3, flatBlock).End(), false},
        {"12-bit samples", WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8, 1, 12)).Scan(1, flatBlock).End(),
         false},
        {"a table of precision 2",
         WithOneBitTables(JpegBuilder().QuantTable(2, 1).Frame(8, 8)).Scan(1, flatBlock).End(), false},
        {"16-bit tables in an 8-bit frame, extreme coefficients",
         WithOneBitTables(JpegBuilder().QuantTable(1, 65535).Frame(16, 16, 3)).Scan(3, ExtremeCoefficients(4, 3)).End(),
         true},
        {"8-bit tables, a DC term that climbs for 1024 blocks",
         WithOneBitTables(JpegBuilder().QuantTable(0, 255).Frame(256, 256)).Scan(1, ExtremeCoefficients(1024, 1)).End(),
         true},
        {"a scan before the frame", WithOneBitTables(JpegBuilder().QuantTable(0, 1)).Scan(1, flatBlock).End(), false},
        {"a scan without its AC table",
         JpegBuilder().QuantTable(0, 1).Frame(8, 8).HuffmanTable(0, {2}, {0, 1}).Scan(1, flatBlock).End(), false},
        {"restarts announced but missing",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(32, 8).RestartInterval(1)).Scan(1, FlatBlocks(4)).End(),
         false},
        {"no scan", WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8)).End(), false},
        {"progressive, DC then AC first bits and refinements", Progressive(16, 16).End(), true},
        {"progressive, an end-of-band run past the last block",
         Progressive(8, 8).ScanOf({1}, 1, 63, 0x00, LongEndOfBands()).End(), true},
        {"progressive, a refinement whose bit is not the one after the last",
         Progressive(8, 8).ScanOf({1}, 1, 63, 0x20, {0x00}).End(), false},
        {"progressive, a refinement of bit 14", Progressive(8, 8).ScanOf({1}, 0, 0, 0xFE, {0x00}).End(), false},
        {"progressive, a band that ends past 63", Progressive(8, 8).ScanOf({1}, 1, 64, 0x00, {0x00}).End(), false},
        {"progressive, a band that ends before it starts", Progressive(8, 8).ScanOf({1}, 9, 5, 0x00, {0x00}).End(),
         false},
        {"progressive, DC and AC in one band", Progressive(8, 8).ScanOf({1}, 0, 5, 0x00, {0x00}).End(), false},
        {"progressive, AC of two components in one scan",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).ProgressiveFrame(8, 8, 3))
             .ScanOf({1, 2}, 1, 63, 0x00, {0x00})
             .End(),
         false},
        {"a scan of a component that is not in the frame", Progressive(8, 8).ScanOf({9}, 0, 0, 0x00, {0x00}).End(),
         false},
        {"a scan that names a component twice",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8, 3))
             .ScanOf({1, 1, 2}, 0, 63, 0x00, flatBlock)
             .End(),
         false},
        {"a scan of more components than the frame has",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8, 3))
             .ScanOf({1, 2, 3, 4}, 0, 63, 0x00, flatBlock)
             .End(),
         false},
        {"a sampling factor of 0",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8, 3, 8, 0xC0, 0x01)).Scan(3, flatBlock).End(),
         false},
        {"a sampling factor of 5",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8, 3, 8, 0xC0, 0x51)).Scan(3, flatBlock).End(),
         false},
        {"a unit of more than ten blocks",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(32, 32, 3, 8, 0xC0, 0x44)).Scan(3, flatBlock).End(),
         false},
        // Every unit of the largest progressive picture from a few bytes: decoded as zeros, in bounded memory and time.
        {"progressive, the most units a picture may have",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).ProgressiveFrame(4096, 4096, 3, 0x22))
             .ScanOf({1, 2, 3}, 0, 0, 0x00, {0x00})
             .End(),
         true},
        // The rows are asked for at the first frame: a larger second one would not fit them.
        {"a second, larger frame",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8).Frame(64, 64)).Scan(1, FlatBlocks(64)).End(),
         false},
    };
}

TEST(JpegDecoderCrafted, DecodesOrRefusesEachAsItShould)
{
    for (const CraftedPicture& picture : CraftedPictures()) {
        if (picture.decodes)
            EXPECT_NO_THROW(Decode(picture.bytes)) << picture.name;
        else
            EXPECT_THROW(Decode(picture.bytes), EJpegError) << picture.name;
    }
}

// The kinds of picture that other encoders write and the decoder does not show say what they are.
TEST(JpegDecoderCrafted, KindsItDoesNotShowAreRefusedByName)
{
    const Bytes flatBlock = FlatBlocks(1);
    const auto frame = [&](int precision, std::uint8_t marker, int components = 1) {
        return WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8, components, precision, marker))
            .Scan(components, flatBlock)
            .End();
    };
    const struct {
        Bytes bytes;
        const wchar_t* message;
    } refused[] = {
        {frame(8, 0xC3), L"The picture is a lossless JPEG and cannot be shown"},
        {frame(8, 0xC5), L"The picture is a hierarchical JPEG and cannot be shown"},
        {JpegBuilder().Segment(0xDE, {8, 0, 8, 0, 8, 1, 1, 0x11, 0}).End(),
         L"The picture is a hierarchical JPEG and cannot be shown"},
        {frame(8, 0xC9), L"The picture is an arithmetic-coded JPEG and cannot be shown"},
        {frame(12, 0xC1), L"The picture is a JPEG of 12-bit samples and cannot be shown"},
        {frame(12, 0xC2), L"The picture is a JPEG of 12-bit samples and cannot be shown"},
        {frame(8, 0xC0, 4), L"The picture is a four-colour (CMYK) JPEG and cannot be shown"},
        {WithOneBitTables(
             JpegBuilder().QuantTable(0, 1).Segment(0xC0, {8, 0, 8, 0, 8, 3, 1, 0x31, 0, 2, 0x21, 0, 3, 0x11, 0}))
             .Scan(3, flatBlock)
             .End(),
         L"The picture is a JPEG with fractional colour sampling and cannot be shown"},
        {Flat(4097, 8), L"The picture is a JPEG larger than 4096 pixels a side and cannot be shown"},
    };
    for (const auto& picture : refused)
        EXPECT_EQ(MessageRaisedBy<EJpegError>([&] { Decode(picture.bytes); }), picture.message);
}

// The decoder's own error, or nothing where the picture is read whole; anything else escapes and
// fails the test.
std::optional<std::wstring> RefusalOf(void (*read)(std::span<const std::uint8_t>), std::span<const std::uint8_t> bytes)
{
    try {
        read(bytes);
        return std::nullopt;
    } catch (const EJpegError& error) {
        return error.Message();
    }
}

// Decodes or refuses with the decoder's own error. The check that a window makes before it shows
// a picture refuses the same, with the same words.
bool Decodes(std::span<const std::uint8_t> bytes)
{
    const auto decoding = RefusalOf([](std::span<const std::uint8_t> data) { Decode(data); }, bytes);
    const auto checking = RefusalOf([](std::span<const std::uint8_t> data) { CheckJpeg(data); }, bytes);
    EXPECT_EQ(checking, decoding);
    return !decoding;
}

TEST(JpegDecoderCrafted, EveryCutOfThemDecodesOrIsRefused)
{
    for (const CraftedPicture& picture : CraftedPictures())
        for (std::size_t length = 0; length < picture.bytes.size(); length += 1 + length / 64)
            Decodes(std::span(picture.bytes).first(length));
}

// Variants of the launcher's picture as it ships, as 4:2:0 and as progressive, in turn: 1 to 4
// bytes changed, in the headers (the first 700 bytes) for half of them, anywhere for the rest,
// where a progressive picture keeps the headers of its later scans.
TEST(JpegDecoderMutations, EveryVariantOfTheLaunchersPictureDecodesOrIsRefused)
{
    const Bytes originals[] = {PictureBytes("launcher.jpg"), PictureBytes("launcher-cjpeg.jpg"),
                               PictureBytes("launcher-progressive.jpg")};
    // A missing picture would be mutated at places it does not have.
    for (const Bytes& original : originals)
        ASSERT_FALSE(original.empty()) << "a picture is missing from " << PictureTests().folder;
    const int first = PictureTests().firstVariant;
    const int count = PictureTests().variants;
    int decoded = 0;
    for (int variant = first; variant < first + count; ++variant) {
        // Each variant follows from its number alone, so that a failing one can be run by itself.
        std::mt19937 random(static_cast<std::uint32_t>(variant));
        Bytes bytes = originals[variant % 3];
        const std::size_t reach = variant / 3 % 2 ? bytes.size() : 700;
        for (unsigned changes = 1 + random() % 4; changes > 0; --changes)
            bytes[random() % reach] = static_cast<std::uint8_t>(random());
        decoded += Decodes(bytes);
    }
    std::cout << "variants " << first << " to " << first + count - 1 << ": " << decoded << " decoded, "
              << count - decoded << " refused\n";
}

} // namespace
