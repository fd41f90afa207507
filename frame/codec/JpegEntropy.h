#pragma once

#include "JpegFailure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The entropy-coded side of a JPEG picture: its bit stream and its Huffman tables. Inline, so
// that the decoder's block loops keep the bit buffer in registers.

// Entropy-coded bits, most significant first, read into a buffer as wide as a register, a word at
// a time where no 0xFF is near: a stuffed 0xFF00 is one 0xFF byte; at a marker or the end of the
// data the stream reads as zeros and stays there.
class JpegBits {
public:
    using Buffer = std::size_t;
    static constexpr int kBufferBits = sizeof(Buffer) * 8;

    // Reads data from `position` on; a Peek asks for at most 16 bits.
    JpegBits(std::span<const std::uint8_t> data, std::size_t position)
        : begin_(data.data()), next_(data.data() + position), end_(data.data() + data.size())
    {
    }

    // Where the bytes not yet taken into the buffer start.
    std::size_t Position() const { return static_cast<std::size_t>(next_ - begin_); }

    int Peek(int count)
    {
        if (count_ < count)
            Refill();
        return static_cast<int>(buffer_ >> (kBufferBits - count));
    }
    void Skip(int count)
    {
        buffer_ <<= count;
        count_ -= count;
    }
    int Bits(int count)
    {
        const int value = Peek(count);
        Skip(count);
        return value;
    }
    int Bit() { return Bits(1); }

    // A coefficient of `size` bits (1 to 16): the upper half of the range is positive, the lower negative.
    int Extended(int size)
    {
        const int value = Bits(size);
        // The sign without a branch, which the data would mispredict half the time.
        const int negative = (value - (1 << (size - 1))) >> 31;
        return value + (negative & (1 - (1 << size)));
    }

private:
    void Refill()
    {
        if (end_ - next_ >= static_cast<std::ptrdiff_t>(sizeof(Buffer))) {
            Buffer word = 0;
            for (std::size_t i = 0; i < sizeof(Buffer); ++i)
                word = word << 8 | next_[i];
            constexpr Buffer kOnes = static_cast<Buffer>(-1) / 0xFF; // 0x01 in every byte
            const Buffer inverted = ~word;
            if (((inverted - kOnes) & ~inverted & (kOnes << 7)) == 0) {
                const int bytes = (kBufferBits - count_) / 8;
                buffer_ |= word >> (kBufferBits - 8 * bytes) << (kBufferBits - count_ - 8 * bytes);
                next_ += bytes;
                count_ += 8 * bytes;
                return;
            }
        }
        while (count_ <= kBufferBits - 8) {
            Buffer byte = 0;
            if (next_ < end_) {
                byte = *next_;
                if (byte != 0xFF)
                    ++next_;
                else if (end_ - next_ >= 2 && next_[1] == 0x00)
                    next_ += 2;
                else
                    byte = 0; // a marker: stay before it
            }
            buffer_ |= byte << (kBufferBits - 8 - count_);
            count_ += 8;
        }
    }

    const std::uint8_t* begin_;
    const std::uint8_t* next_;
    const std::uint8_t* end_;
    Buffer buffer_ = 0;
    int count_ = 0;
};

// Where entropy-coded data that runs from `from` ends: at the next marker, or the data's end.
inline std::size_t JpegMarkerAfter(std::span<const std::uint8_t> data, std::size_t from)
{
    for (std::size_t at = from; at + 1 < data.size(); ++at)
        if (data[at] == 0xFF && data[at + 1] != 0x00)
            return at;
    return data.size();
}

class JpegHuffmanTable {
public:
    static constexpr int kLookupBits = 9;

    // counts[n]: how many codes have n + 1 bits; values: their symbols, shortest codes first.
    // Raises when the codes do not fit their code space.
    void Define(std::span<const std::uint8_t, 16> counts, std::span<const std::uint8_t> values);

    int Symbol(JpegBits& bits) const
    {
        const int entry = lookup_[static_cast<std::size_t>(bits.Peek(kLookupBits))];
        if (entry) {
            bits.Skip(entry >> 8);
            return entry & 0xFF;
        }
        return LongSymbol(bits);
    }

    // An AC table's run and coefficient in one look-up where code and coefficient bits together
    // are short enough: value * 256 + (run << 4 | bits), or 0 where the symbol must be read apart.
    int ShortCoefficient(JpegBits& bits) const
    {
        return coefficients_[static_cast<std::size_t>(bits.Peek(kLookupBits))];
    }

private:
    int LongSymbol(JpegBits& bits) const;

    // By the next kLookupBits bits, for codes no longer: length << 8 | symbol, else 0.
    std::array<std::uint16_t, 1 << kLookupBits> lookup_{};
    std::array<std::int16_t, 1 << kLookupBits> coefficients_{};
    std::array<int, 18> maxCode_{}; // the largest code of each length, shifted to 16 bits, + 1
    std::array<int, 17> offset_{};  // from a code of a length to its symbol's index
    std::array<std::uint8_t, 256> values_{};
};
