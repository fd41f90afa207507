#include "frame/JpegDecoderTest.h"

#include "frame/Exception.h"
#include "support/TestName.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>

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
    JpegBuilder& Frame(int width, int height, int components = 1, int precision = 8)
    {
        Bytes body{static_cast<std::uint8_t>(precision), static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                   static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(components)};
        for (std::uint8_t i = 1; i <= components; ++i)
            for (int byte : {int{i}, 0x11, 0})
                body.push_back(static_cast<std::uint8_t>(byte));
        return Segment(0xC0, body);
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
        Bytes body{static_cast<std::uint8_t>(components)};
        for (std::uint8_t i = 1; i <= components; ++i)
            for (int byte : {int{i}, 0})
                body.push_back(static_cast<std::uint8_t>(byte));
        for (int byte : {0, 63, 0})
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
         JpegBuilder().QuantTable(0, 1).Frame(8, 8).HuffmanTable(0, {2}, {0, 1}).HuffmanTable(1, {0, 4}, {0, 1, 2, 3}).Scan(1, {0x00}).End(),
         true},
        {"five codes of length one",
         JpegBuilder().QuantTable(0, 1).Frame(8, 8).HuffmanTable(0, {5}, {0, 1, 2, 3, 4}).HuffmanTable(1, {2}, {0, 1}).Scan(1, flatBlock).End(),
         false},
        {"a code space overrun at a longer length",
         JpegBuilder().QuantTable(0, 1).Frame(8, 8).HuffmanTable(0, {1, 2, 1}, {0, 1, 2, 3}).HuffmanTable(1, {2}, {0, 1}).Scan(1, flatBlock).End(),
         false},
        {"a table with more than 256 codes",
         JpegBuilder().QuantTable(0, 1).Frame(8, 8).HuffmanTable(0, {0, 0, 0, 0, 0, 0, 0, 0, 255, 2}, Bytes(257, 0)).Scan(1, flatBlock).End(),
         false},
        {"the largest side", Flat(4096, 8), true},
        {"a side too wide", Flat(4097, 8), false},
        {"a side too high", Flat(8, 4097), false},
        {"a frame of 65535 by 65535", WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(65535, 65535, 3)).Scan(3, flatBlock).End(), false},
        {"12-bit samples", WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8, 1, 12)).Scan(1, flatBlock).End(), false},
        {"a table of precision 2", WithOneBitTables(JpegBuilder().QuantTable(2, 1).Frame(8, 8)).Scan(1, flatBlock).End(), false},
        {"16-bit tables in an 8-bit frame, extreme coefficients",
         WithOneBitTables(JpegBuilder().QuantTable(1, 65535).Frame(16, 16, 3)).Scan(3, ExtremeCoefficients(4, 3)).End(), true},
        {"8-bit tables, a DC term that climbs for 1024 blocks",
         WithOneBitTables(JpegBuilder().QuantTable(0, 255).Frame(256, 256)).Scan(1, ExtremeCoefficients(1024, 1)).End(), true},
        {"a scan before the frame", WithOneBitTables(JpegBuilder().QuantTable(0, 1)).Scan(1, flatBlock).End(), false},
        {"a scan without its AC table",
         JpegBuilder().QuantTable(0, 1).Frame(8, 8).HuffmanTable(0, {2}, {0, 1}).Scan(1, flatBlock).End(), false},
        {"restarts announced but missing",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(32, 8).RestartInterval(1)).Scan(1, FlatBlocks(4)).End(), false},
        {"no scan", WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8)).End(), false},
        // The rows are asked for at the first frame: a larger second one would not fit them.
        {"a second, larger frame",
         WithOneBitTables(JpegBuilder().QuantTable(0, 1).Frame(8, 8).Frame(64, 64)).Scan(1, FlatBlocks(64)).End(), false},
    };
}

TEST(JpegDecoderCrafted, DecodesOrRefusesEachAsItShould)
{
    for (const CraftedPicture& picture : CraftedPictures()) {
        if (picture.decodes)
            EXPECT_NO_THROW(Decode(picture.bytes)) << picture.name;
        else
            EXPECT_THROW(Decode(picture.bytes), Exception) << picture.name;
    }
}

// Decodes or refuses with the decoder's own error; anything else escapes and fails the test.
bool Decodes(std::span<const std::uint8_t> bytes)
{
    try {
        Decode(bytes);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

TEST(JpegDecoderCrafted, EveryCutOfThemDecodesOrIsRefused)
{
    for (const CraftedPicture& picture : CraftedPictures())
        for (std::size_t length = 0; length < picture.bytes.size(); length += 1 + length / 64)
            Decodes(std::span(picture.bytes).first(length));
}

TEST(JpegDecoderMutations, EveryVariantOfTheLaunchersPictureDecodesOrIsRefused)
{
    const Bytes original = PictureBytes("launcher.jpg");
    ASSERT_GT(original.size(), 700u);
    const int first = PictureTests().firstVariant;
    const int count = PictureTests().variants;
    int decoded = 0;
    for (int variant = first; variant < first + count; ++variant) {
        // Each variant follows from its number alone, so that a failing one can be run by itself.
        std::mt19937 random(static_cast<std::uint32_t>(variant));
        Bytes bytes = original;
        for (unsigned changes = 1 + random() % 4; changes > 0; --changes)
            bytes[random() % 700] = static_cast<std::uint8_t>(random());
        decoded += Decodes(bytes);
    }
    std::cout << "variants " << first << " to " << first + count - 1 << ": " << decoded << " decoded, "
              << count - decoded << " refused\n";
}

} // namespace
