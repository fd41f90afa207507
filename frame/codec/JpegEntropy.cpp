/*
 * Builds the look-up tables of a Huffman code from its counts per length, and reads the codes too
 * long for them. Codes are numbered upwards within a length and doubled on moving to the next, so
 * the counts alone fix every code.
 */
#include "JpegEntropy.h"

#include <algorithm>

void JpegHuffmanTable::Define(std::span<const std::uint8_t, 16> counts, std::span<const std::uint8_t> values)
{
    std::size_t total = 0;
    for (std::uint8_t count : counts)
        total += count;
    if (total > values_.size() || total > values.size())
        FailJpeg();
    std::copy_n(values.begin(), total, values_.begin());

    // The header reader redefines a table in place, so entries of the former code must go.
    lookup_.fill(0);
    coefficients_.fill(0);
    int code = 0;
    int index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = counts[static_cast<std::size_t>(length - 1)];
        // With two codes of 2 bits, 00 and 01, the 3-bit codes start at 4 with index 2, giving
        // offset -2.
        offset_[static_cast<std::size_t>(length)] = index - code;
        // The codes of a length must fit its code space, or the look-ups below overrun.
        if (code + count > 1 << length)
            FailJpeg();
        for (int i = 0; i < count; ++i, ++code, ++index) {
            if (length > kLookupBits)
                continue;
            const int symbol = values_[static_cast<std::size_t>(index)];
            const int run = symbol >> 4;
            const int size = symbol & 0x0F;
            const int spare = kLookupBits - length;
            // Every index that begins with the code gets its entry, whatever the spare bits hold.
            for (int fill = 0; fill < 1 << spare; ++fill) {
                const auto at = static_cast<std::size_t>(code << spare | fill);
                lookup_[at] = static_cast<std::uint16_t>(length << 8 | symbol);
                // Coefficients of up to 7 bits: their value fits the entry's upper byte.
                if (size == 0 || size > spare || size > 7)
                    continue;
                // With length 4 and size 3, spare is 5: fill 01011 gives raw 2, below 4, so the
                // value is 2 - 8 + 1 = -5.
                const int raw = fill >> (spare - size);
                const int value = raw < (1 << (size - 1)) ? raw - (1 << size) + 1 : raw;
                coefficients_[at] = static_cast<std::int16_t>(value * 256 + (run << 4 | (length + size)));
            }
        }
        // -1 lies below every code, so a length without codes never matches in LongSymbol.
        maxCode_[static_cast<std::size_t>(length)] = count ? code - 1 : -1;
        code <<= 1;
    }
}

int JpegHuffmanTable::LongSymbol(JpegBits& bits) const
{
    const int next = bits.Peek(16);
    // Shortest first: a longer code's leading bits exceed the largest code of any shorter length.
    for (int length = kLookupBits + 1; length <= 16; ++length) {
        const int code = next >> (16 - length);
        if (code <= maxCode_[static_cast<std::size_t>(length)]) {
            bits.Skip(length);
            return values_[static_cast<std::size_t>(code + offset_[static_cast<std::size_t>(length)])];
        }
    }
    FailJpeg();
}
