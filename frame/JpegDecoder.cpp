/*
 * Decodes a JPEG held in memory straight into rows of blue, green and red bytes that the caller
 * provides. Decoder walks the marker segments in file order and keeps the tables, sizes and
 * restart interval they define. A scan then decodes one 8 by 8 block of each component, converts
 * them to pixels and writes these before it goes on, so no whole plane of coefficients or samples
 * is held. The frame and the Huffman tables must therefore come before the scan. Broken structure
 * ends in Fail, while missing entropy-coded bits read as zeros.
 */
#include "JpegDecoder.h"

#include "Exception.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

[[noreturn]] void Fail()
{
    throw Exception(L"The picture cannot be decoded");
}

// By position in the coded order, the place in a block stored row by row: entry 4 is 9, so the
// fifth coefficient belongs in row 1, column 1.
constexpr std::array<std::uint8_t, 64> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Coefficient arithmetic wraps around at 32 bits, as the processor's does. Nothing that an
// encoder makes ever wraps, so those pictures come out as the reference decoder shows them;
// malformed coefficients only give wrong pixels, never undefined behaviour.
class Wrapping {
public:
    // Implicit, so that plain integers can stand in the transform's expressions and still be added
    // and multiplied with wrap-around.
    constexpr Wrapping(std::int32_t value = 0) : bits_(static_cast<std::uint32_t>(value)) {}
    constexpr std::int32_t Value() const { return static_cast<std::int32_t>(bits_); }

    friend constexpr Wrapping operator+(Wrapping a, Wrapping b) { return FromBits(a.bits_ + b.bits_); }
    friend constexpr Wrapping operator-(Wrapping a, Wrapping b) { return FromBits(a.bits_ - b.bits_); }
    friend constexpr Wrapping operator*(Wrapping a, Wrapping b) { return FromBits(a.bits_ * b.bits_); }
    constexpr Wrapping& operator+=(Wrapping other) { return *this = *this + other; }
    constexpr Wrapping& operator*=(Wrapping other) { return *this = *this * other; }

private:
    // Takes the bits as they are. The operators compute on unsigned values because signed overflow
    // would be undefined.
    static constexpr Wrapping FromBits(std::uint32_t bits)
    {
        Wrapping result;
        result.bits_ = bits;
        return result;
    }
    std::uint32_t bits_;
};

// Far larger than the window's picture, and small enough that the rows it is decoded into, three
// bytes a pixel, hold fewer bytes than 32 bits count.
constexpr int kLargestSide = 4096;

// Codes of up to this many bits are decoded with one table access; longer ones need the search in
// DecodeSymbol. Each further bit doubles the lookup table.
constexpr int kLookupBits = 9;

// Codes of one length are consecutive numbers, so the value of a code stands at firstIndex + code
// - minCode of its length.
struct HuffmanTable {
    bool defined = false;
    // For codes of up to kLookupBits bits, by the next kLookupBits bits: length << 8 | value; 0 for longer codes.
    std::array<std::uint16_t, 1 << kLookupBits> lookup{};
    std::array<int, 17> minCode{};
    std::array<int, 17> maxCode{}; // -1 where no code has that length
    std::array<int, 17> firstIndex{};
    std::array<std::uint8_t, 256> values{};
};

struct Component {
    int id = 0;
    int quantTable = 0;
    int dcTable = 0;
    int acTable = 0;
    // The DC value of the component's previous block, before dequantization, because the stream
    // codes only the differences.
    Wrapping dcPredictor;
    std::array<std::uint8_t, 64> block{}; // the samples of the block last decoded, row by row
};

// Reads the data both as bytes and as bits. Peek reads ahead, so position_ may already be past
// bytes whose bits are still unused; DropBits must come before byte reading resumes after coded
// data.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Position() const { return position_; }
    void Seek(std::size_t position) { position_ = position; }
    bool AtEnd() const { return position_ >= data_.size(); }

    std::uint8_t Byte()
    {
        if (position_ >= data_.size())
            Fail();
        return data_[position_++];
    }
    int Word()
    {
        int high = Byte();
        return high << 8 | Byte();
    }

    // Entropy-coded bits, most significant first: a stuffed 0xFF00 is one 0xFF byte; at a marker
    // or the end of the data the stream reads as zeros and stops there.
    int Peek(int count)
    {
        // Fills the buffer to at least 25 bits, enough for the 16 that callers ask for at most. A
        // new byte goes just below the bits held: with 10 held it is shifted left by 14. At a
        // marker position_ stays on the 0xFF byte, where SkipToMarker can find it.
        while (bitCount_ <= 24) {
            std::uint32_t next = 0;
            if (position_ < data_.size() && data_[position_] != 0xFF) {
                next = data_[position_++];
            } else if (position_ + 1 < data_.size() && data_[position_ + 1] == 0x00) {
                next = 0xFF;
                position_ += 2;
            }
            bitBuffer_ |= next << (24 - bitCount_);
            bitCount_ += 8;
        }
        return static_cast<int>(bitBuffer_ >> (32 - count));
    }
    // The bits must have been peeked before, or bitCount_ would fall below zero.
    void Skip(int count)
    {
        bitBuffer_ <<= count;
        bitCount_ -= count;
    }
    int Bits(int count)
    {
        const int value = Peek(count);
        Skip(count);
        return value;
    }
    void DropBits()
    {
        bitBuffer_ = 0;
        bitCount_ = 0;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    std::uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
};

int DecodeSymbol(Reader& reader, const HuffmanTable& table)
{
    if (!table.defined)
        Fail();
    // An entry for a real code is never 0, since its length is at least 1. Only the code's own
    // length is skipped; the other peeked bits belong to what follows.
    if (const int entry = table.lookup[static_cast<std::size_t>(reader.Peek(kLookupBits))]) {
        reader.Skip(entry >> 8);
        return entry & 0xFF;
    }
    const int next = reader.Peek(16);
    // The failed lookup has ruled out shorter codes. The first length whose highest code is not
    // exceeded is the right one, because the leading bits of a longer code are above every code of
    // that shorter length. A maxCode of -1 never matches.
    for (int length = kLookupBits + 1; length <= 16; ++length) {
        const int code = next >> (16 - length);
        if (code <= table.maxCode[length]) {
            reader.Skip(length);
            return table.values[static_cast<std::size_t>(table.firstIndex[length] + code - table.minCode[length])];
        }
    }
    Fail();
}

// A coefficient of `size` bits: the upper half of the range is positive, the lower negative.
int ReceiveExtended(Reader& reader, int size)
{
    // Size 0 has no bits in the stream, and Peek(0) would shift by 32, which is undefined.
    if (size == 0)
        return 0;
    // A DC symbol can be any byte value, so the size is limited here before it reaches the bit
    // buffer.
    if (size > 16)
        Fail();
    const int value = reader.Bits(size);
    // With size 3, raw 5 stays 5, while raw 2 is below 4 and becomes 2 - 8 + 1 = -5.
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

// The inverse DCT in 32-bit fixed point, the accurate integer method of the reference decoder
// (libjpeg's "islow"), so that the picture matches what other programs show to the level.
constexpr int kConstBits = 13;
// Fraction bits kept in the workspace between the two passes, so that rounding after the columns
// loses less.
constexpr int kPass1Bits = 2;
constexpr std::int32_t Fix(double x)
{
    return static_cast<std::int32_t>(x * (1 << kConstBits) + 0.5);
}

// Divides by 2 to the power n and rounds to the nearest, halves upwards: with n = 1, 3 gives 2 and
// -3 gives -1.
constexpr std::int32_t Descale(Wrapping x, int n)
{
    return (x + (1 << (n - 1))).Value() >> n;
}

std::uint8_t Clamp(std::int32_t level)
{
    return static_cast<std::uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

// One 8-point pass: in[0..7] with the given stride, out[0..7] before descaling.
void IdctPass(const Wrapping* in, int stride, Wrapping out[8])
{
    // The even half, from inputs 0, 2, 4 and 6. Inputs 0 and 4 have no fractional factor, so they
    // are multiplied by 1 << kConstBits to match the scale of the other products.
    Wrapping z2 = in[2 * stride];
    Wrapping z3 = in[6 * stride];
    Wrapping z1 = (z2 + z3) * Fix(0.541196100);
    const Wrapping even2 = z1 + z3 * -Fix(1.847759065);
    const Wrapping even3 = z1 + z2 * Fix(0.765366865);
    const Wrapping even0 = (in[0] + in[4 * stride]) * (1 << kConstBits);
    const Wrapping even1 = (in[0] - in[4 * stride]) * (1 << kConstBits);
    const Wrapping tmp10 = even0 + even3;
    const Wrapping tmp13 = even0 - even3;
    const Wrapping tmp11 = even1 + even2;
    const Wrapping tmp12 = even1 - even2;

    // The odd half, from inputs 1, 3, 5 and 7. The order matters: the z sums need the tmp values
    // before these are scaled, and z5 needs z3 and z4 before they are overwritten.
    Wrapping tmp0 = in[7 * stride];
    Wrapping tmp1 = in[5 * stride];
    Wrapping tmp2 = in[3 * stride];
    Wrapping tmp3 = in[1 * stride];
    z1 = tmp0 + tmp3;
    z2 = tmp1 + tmp2;
    z3 = tmp0 + tmp2;
    Wrapping z4 = tmp1 + tmp3;
    const Wrapping z5 = (z3 + z4) * Fix(1.175875602);
    tmp0 *= Fix(0.298631336);
    tmp1 *= Fix(2.053119869);
    tmp2 *= Fix(3.072711026);
    tmp3 *= Fix(1.501321110);
    z1 *= -Fix(0.899976223);
    z2 *= -Fix(2.562915447);
    z3 = z3 * -Fix(1.961570560) + z5;
    z4 = z4 * -Fix(0.390180644) + z5;
    tmp0 += z1 + z3;
    tmp1 += z2 + z4;
    tmp2 += z2 + z3;
    tmp3 += z1 + z4;

    // Outputs k and 7 - k share their even term and differ only in the sign of the odd one.
    out[0] = tmp10 + tmp3;
    out[7] = tmp10 - tmp3;
    out[1] = tmp11 + tmp2;
    out[6] = tmp11 - tmp2;
    out[2] = tmp12 + tmp1;
    out[5] = tmp12 - tmp1;
    out[3] = tmp13 + tmp0;
    out[4] = tmp13 - tmp0;
}

void InverseDct(const std::array<Wrapping, 64>& coefficients, std::uint8_t* out, int stride)
{
    std::array<Wrapping, 64> workspace{};
    // Columns first. Their results keep kPass1Bits fraction bits, which the row pass removes at
    // the end.
    for (int column = 0; column < 8; ++column) {
        Wrapping result[8];
        IdctPass(coefficients.data() + column, 8, result);
        for (int row = 0; row < 8; ++row)
            workspace[static_cast<std::size_t>(row * 8 + column)] = Descale(result[row], kConstBits - kPass1Bits);
    }
    // The final shift is 13 + 2 + 3 = 18 bits: the constants' scale, the bits kept after the
    // columns, and the factor of 8 that the two passes add together. Adding 128 brings the signed
    // samples back to the range of a byte.
    for (int row = 0; row < 8; ++row) {
        Wrapping result[8];
        IdctPass(workspace.data() + row * 8, 1, result);
        for (int column = 0; column < 8; ++column)
            out[row * stride + column] = Clamp(Descale(result[column], kConstBits + kPass1Bits + 3) + 128);
    }
}

// YCbCr to RGB in 16-bit fixed point, rounded as the reference decoder rounds.
struct ColourTerms {
    std::int32_t red, greenFromCb, greenFromCr, blue;
};

// The green terms keep their 16 fraction bits, so that WriteUnit can add them and round once; the
// half for that is in greenFromCb alone. With cb 128 and cr 228, red gains 140 and green loses 71.
ColourTerms ColourTermsOf(int cb, int cr)
{
    constexpr int kScaleBits = 16;
    constexpr std::int32_t kHalf = 1 << (kScaleBits - 1);
    const auto fix = [](double x) { return static_cast<std::int32_t>(x * (1 << kScaleBits) + 0.5); };
    const std::int32_t b = cb - 128;
    const std::int32_t r = cr - 128;
    return {(fix(1.40200) * r + kHalf) >> kScaleBits, -fix(0.34414) * b + kHalf, -fix(0.71414) * r,
            (fix(1.77200) * b + kHalf) >> kScaleBits};
}

// Serves one picture. It holds rowsFor by reference, so the function must outlive it.
class Decoder {
public:
    Decoder(std::span<const std::uint8_t> data, const TPixelRowsFor& rowsFor) : reader_(data), rowsFor_(rowsFor) {}

    void Decode()
    {
        if (reader_.Byte() != 0xFF || reader_.Byte() != 0xD8)
            Fail();
        for (;;) {
            int marker = NextMarker();
            if (marker == 0xD9)
                break;
            // The length counts its own two bytes, so the segment's end is measured from before
            // them, and a length below 2 is impossible.
            const std::size_t start = reader_.Position();
            const int length = reader_.Word();
            if (length < 2)
                Fail();
            switch (marker) {
            case 0xC0:
            case 0xC1: ReadFrame(); break;
            case 0xC4: ReadHuffmanTables(start + static_cast<std::size_t>(length)); break;
            case 0xDB: ReadQuantTables(start + static_cast<std::size_t>(length)); break;
            case 0xDD: restartInterval_ = reader_.Word(); break;
            case 0xDA:
                // The scan runs on past its header and leaves the reader at the next marker; the
                // seek below would take it back into the coded data.
                ReadScan();
                continue;
            default:
                if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                    Fail(); // progressive, lossless or arithmetic coding
                break;
            }
            // Passes over whatever was not read, including segments of no interest here. A
            // position beyond the data is harmless, as the next Byte fails.
            reader_.Seek(start + static_cast<std::size_t>(length));
        }
        // Without a scan the caller's rows would never have been written.
        if (!scanned_)
            Fail();
    }

private:
    int NextMarker()
    {
        if (reader_.Byte() != 0xFF)
            Fail();
        int marker = reader_.Byte();
        // A marker may be preceded by extra 0xFF fill bytes.
        while (marker == 0xFF)
            marker = reader_.Byte();
        return marker;
    }

    void ReadFrame()
    {
        if (!components_.empty() || reader_.Byte() != 8) // one frame a picture
            Fail();
        height_ = reader_.Word();
        width_ = reader_.Word();
        const int count = reader_.Byte();
        if (width_ <= 0 || height_ <= 0 || width_ > kLargestSide || height_ > kLargestSide || (count != 1 && count != 3))
            Fail();
        components_.resize(static_cast<std::size_t>(count));
        for (Component& component : components_) {
            component.id = reader_.Byte();
            const int sampling = reader_.Byte();
            component.quantTable = reader_.Byte();
            // Three components must each be sampled 1 by 1, so that a unit is one block of each. A
            // lone component has one block a unit whatever its sampling says, so that is not
            // checked.
            if ((count == 3 && sampling != 0x11) || component.quantTable > 3)
                Fail();
        }
        // Rounded up, since the stream holds whole blocks: a width of 17 takes 3.
        blocksWide_ = (width_ + 7) / 8;
        blocksHigh_ = (height_ + 7) / 8;
        // Asked for only after the checks, so the caller sees sides from 1 to kLargestSide. The
        // rows must stay valid until decoding ends.
        rows_ = rowsFor_(width_, height_);
    }

    void ReadHuffmanTables(std::size_t end)
    {
        while (reader_.Position() < end) {
            const int info = reader_.Byte();
            if ((info & 0x0F) > 3 || (info >> 4) > 1)
                Fail();
            HuffmanTable& table = (info >> 4 ? acTables_ : dcTables_)[static_cast<std::size_t>(info & 0x0F)];
            std::array<int, 17> counts{};
            int total = 0;
            for (int length = 1; length <= 16; ++length)
                total += counts[length] = reader_.Byte();
            // The values array has room for 256.
            if (total > 256)
                Fail();
            for (int i = 0; i < total; ++i)
                table.values[static_cast<std::size_t>(i)] = reader_.Byte();
            // Codes are numbered upwards within a length and doubled when moving to the next. With
            // two codes of length 2 and one of length 3, they are 00, 01 and 100: length 3 has
            // minCode 4 and firstIndex 2.
            int code = 0;
            int index = 0;
            for (int length = 1; length <= 16; ++length) {
                table.firstIndex[length] = index;
                table.minCode[length] = code;
                code += counts[length];
                index += counts[length];
                // The codes of a length must fit its code space, or the lookup below overruns.
                if (code > 1 << length)
                    Fail();
                table.maxCode[length] = counts[length] ? code - 1 : -1;
                code <<= 1;
            }
            // A later segment may define the same table again, and entries of the old codes must
            // not survive.
            table.lookup.fill(0);
            // A short code fills the entries of all bit patterns that begin with it: the 3-bit
            // code 5 fills 64 entries, 320 to 383.
            for (int length = 1; length <= kLookupBits; ++length)
                for (int c = table.minCode[length]; c <= table.maxCode[length]; ++c) {
                    const int value = table.values[static_cast<std::size_t>(table.firstIndex[length] + c - table.minCode[length])];
                    const int first = c << (kLookupBits - length);
                    for (int fill = 0; fill < 1 << (kLookupBits - length); ++fill)
                        table.lookup[static_cast<std::size_t>(first + fill)] = static_cast<std::uint16_t>(length << 8 | value);
                }
            table.defined = true;
        }
    }

    void ReadQuantTables(std::size_t end)
    {
        while (reader_.Position() < end) {
            const int info = reader_.Byte();
            if ((info & 0x0F) > 3 || (info >> 4) > 1)
                Fail();
            auto& table = quantTables_[static_cast<std::size_t>(info & 0x0F)];
            // Stored row by row rather than in coded order, so that DecodeBlock uses one index for
            // a coefficient and its step.
            for (int i = 0; i < 64; ++i)
                table[kZigZag[static_cast<std::size_t>(i)]] = static_cast<std::uint16_t>(info >> 4 ? reader_.Word() : reader_.Byte());
        }
    }

    void ReadScan()
    {
        if (components_.empty())
            Fail();
        const int count = reader_.Byte();
        if (count != static_cast<int>(components_.size()))
            Fail(); // only pictures whose one scan carries every component are decoded
        for (int i = 0; i < count; ++i) {
            const int id = reader_.Byte();
            const int tables = reader_.Byte();
            Component* component = nullptr;
            for (Component& candidate : components_)
                if (candidate.id == id)
                    component = &candidate;
            if (!component || (tables >> 4) > 3 || (tables & 0x0F) > 3)
                Fail();
            component->dcTable = tables >> 4;
            component->acTable = tables & 0x0F;
        }
        // The coefficient range and approximation bytes do not affect a sequential picture; they
        // are read only to reach the coded data.
        reader_.Byte();
        reader_.Byte();
        reader_.Byte();

        const int units = blocksWide_ * blocksHigh_;
        for (int unit = 0; unit < units; ++unit) {
            // With an interval of 4, a restart marker is expected before units 4, 8 and so on, but
            // not before the first unit or after the last.
            if (restartInterval_ > 0 && unit > 0 && unit % restartInterval_ == 0)
                Restart();
            const int row = unit / blocksWide_;
            const int column = unit % blocksWide_;
            // WriteUnit combines the blocks of all components, so each must be decoded first.
            for (Component& component : components_)
                DecodeBlock(component);
            WriteUnit(row, column);
        }
        // Padding bits are dropped and the reader is left on the next marker, where Decode
        // continues.
        reader_.DropBits();
        SkipToMarker();
        scanned_ = true;
    }

    void Restart()
    {
        reader_.DropBits();
        SkipToMarker();
        const int marker = NextMarker();
        // One of the eight restart markers must follow; which one is not checked against the
        // count.
        if (marker < 0xD0 || marker > 0xD7)
            Fail();
        for (Component& component : components_)
            component.dcPredictor = 0;
    }

    // Stops on the 0xFF itself, so that NextMarker can read the marker whole. A stuffed 0xFF00 is
    // coded data and is passed over; without a marker the reader ends at the end of the data.
    void SkipToMarker()
    {
        while (!reader_.AtEnd()) {
            const std::size_t at = reader_.Position();
            if (reader_.Byte() == 0xFF && !reader_.AtEnd()) {
                const std::uint8_t next = reader_.Byte();
                if (next != 0x00) {
                    reader_.Seek(at);
                    return;
                }
            }
        }
    }

    void DecodeBlock(Component& component)
    {
        const auto& quant = quantTables_[static_cast<std::size_t>(component.quantTable)];
        std::array<Wrapping, 64> coefficients{};
        // The symbol gives the size of the difference. The sum wraps, so a malformed stream cannot
        // overflow it.
        component.dcPredictor += ReceiveExtended(reader_, DecodeSymbol(reader_, dcTables_[static_cast<std::size_t>(component.dcTable)]));
        coefficients[0] = component.dcPredictor * quant[0];
        bool hasAc = false;
        for (int k = 1; k < 64;) {
            const int symbol = DecodeSymbol(reader_, acTables_[static_cast<std::size_t>(component.acTable)]);
            const int run = symbol >> 4;
            const int size = symbol & 0x0F;
            // Size 0 carries no coefficient: run 15 stands for sixteen zeros, and other runs end
            // the block, leaving the rest zero.
            if (size == 0) {
                if (run != 15)
                    break; // end of block
                k += 16;
                continue;
            }
            // The run counts the zeros before this coefficient: at k = 1, symbol 0x32 skips three,
            // so a 2-bit value goes to k = 4. A run past 63 would index outside the tables.
            k += run;
            if (k > 63)
                Fail();
            const int natural = kZigZag[static_cast<std::size_t>(k)];
            coefficients[static_cast<std::size_t>(natural)] = Wrapping(ReceiveExtended(reader_, size)) * quant[static_cast<std::size_t>(natural)];
            hasAc = true;
            ++k;
        }
        if (hasAc) {
            InverseDct(coefficients, component.block.data(), 8);
            return;
        }
        // A flat block: both passes of the transform reduce to one rounding of the DC term.
        const Wrapping dc = coefficients[0] * (1 << (kConstBits + kPass1Bits));
        component.block.fill(Clamp(Descale(dc, kConstBits + kPass1Bits + 3) + 128));
    }

    // The unit's pixels that lie inside the picture, as blue, green and red bytes.
    void WriteUnit(int row, int column) const
    {
        // Blocks at the right and bottom edges can reach beyond the picture. With a width of 17,
        // column 2 starts at 16 and only one pixel of each row is written.
        const int top = row * 8;
        const int left = column * 8;
        const int height = std::min(8, height_ - top);
        const int width = std::min(8, width_ - left);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* out = rows_.top + (top + y) * rows_.stride + left * 3;
            for (int x = 0; x < width; ++x, out += 3) {
                const std::size_t at = static_cast<std::size_t>(y * 8 + x);
                if (components_.size() == 1) {
                    out[0] = out[1] = out[2] = components_[0].block[at];
                    continue;
                }
                const std::int32_t luma = components_[0].block[at];
                const ColourTerms terms = ColourTermsOf(components_[1].block[at], components_[2].block[at]);
                out[0] = Clamp(luma + terms.blue);
                out[1] = Clamp(luma + ((terms.greenFromCb + terms.greenFromCr) >> 16));
                out[2] = Clamp(luma + terms.red);
            }
        }
    }

    Reader reader_;
    const TPixelRowsFor& rowsFor_;
    TPixelRows rows_{};
    int width_ = 0;
    int height_ = 0;
    int blocksWide_ = 0;
    int blocksHigh_ = 0;
    int restartInterval_ = 0;
    bool scanned_ = false;
    std::vector<Component> components_;
    std::array<std::array<std::uint16_t, 64>, 4> quantTables_{};
    std::array<HuffmanTable, 4> dcTables_{};
    std::array<HuffmanTable, 4> acTables_{};
};

} // namespace

// If decoding fails part-way, the exception leaves the caller's rows partly written.
void DecodeJpeg(std::span<const std::uint8_t> data, const TPixelRowsFor& rowsFor)
{
    Decoder(data, rowsFor).Decode();
}
