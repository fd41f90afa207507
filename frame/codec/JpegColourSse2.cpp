#include "JpegColourFixed.h"
#include "JpegColourWide.h"
#include "JpegConstantPair.h"

#include <emmintrin.h>

namespace {

// Eight samples widened to 16 bits.
__m128i Load(const std::uint8_t* samples)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples)), _mm_setzero_si128());
}

__m128i Pair(std::int32_t a, std::int32_t b)
{
    return _mm_set1_epi32(ConstantPair(a, b));
}

// (a * first + b * second + kColourHalf) >> kColourScaleBits for the constants' pair (a, b).
__m128i Term(__m128i first, __m128i second, __m128i constants)
{
    const __m128i half = _mm_set1_epi32(kColourHalf);
    const __m128i low = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(first, second), constants), half);
    const __m128i high = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(first, second), constants), half);
    return _mm_packs_epi32(_mm_srai_epi32(low, kColourScaleBits), _mm_srai_epi32(high, kColourScaleBits));
}

// Blue, green, red and a zero byte a pixel, two pixels a 64-bit lane, to each lane's second pixel
// moved down against its first: six bytes of pixels a lane.
__m128i Packed(__m128i pixels)
{
    const __m128i firstOfLane = _mm_set1_epi64x(0x0000000000FFFFFF);
    const __m128i secondOfLane = _mm_set1_epi64x(0x0000FFFFFF000000);
    return _mm_or_si128(_mm_and_si128(pixels, firstOfLane), _mm_and_si128(_mm_srli_epi64(pixels, 8), secondOfLane));
}

} // namespace

// Eight pixels at a time in 16-bit lanes. Each term is the plain path's to the bit: a factor of
// 1 or 2 comes out of the constant, whose rest fits a 16-bit multiply-add into 32 bits.
int YCbCrToBgrSse2(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width, std::uint8_t* out)
{
    const __m128i red = Pair(ColourFix(1.40200) - (1 << kColourScaleBits), 0);
    const __m128i blue = Pair(ColourFix(1.77200) - (2 << kColourScaleBits), 0);
    const __m128i green = Pair(-ColourFix(0.34414), (1 << kColourScaleBits) - ColourFix(0.71414));
    const __m128i centre = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    // The last pixel is left to a narrower path, so that no store reaches past the row.
    for (; x + 8 < width; x += 8, out += 24) {
        const __m128i luma = Load(y + x);
        const __m128i b = _mm_sub_epi16(Load(cb + x), centre);
        const __m128i r = _mm_sub_epi16(Load(cr + x), centre);
        const __m128i redTerm = _mm_add_epi16(Term(r, zero, red), r);
        const __m128i blueTerm = _mm_add_epi16(Term(b, zero, blue), _mm_add_epi16(b, b));
        const __m128i greenTerm = _mm_sub_epi16(Term(b, r, green), r);
        const __m128i blues = _mm_packus_epi16(_mm_add_epi16(luma, blueTerm), zero);
        const __m128i greens = _mm_packus_epi16(_mm_add_epi16(luma, greenTerm), zero);
        const __m128i reds = _mm_packus_epi16(_mm_add_epi16(luma, redTerm), zero);
        const __m128i blueGreen = _mm_unpacklo_epi8(blues, greens);
        const __m128i redZero = _mm_unpacklo_epi8(reds, zero);
        const __m128i low = Packed(_mm_unpacklo_epi16(blueGreen, redZero));
        const __m128i high = Packed(_mm_unpackhi_epi16(blueGreen, redZero));
        // Eight bytes stored for six: the next store, or the narrower path's last pixel, covers the rest.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), low);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_unpackhi_epi64(low, low));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 18), _mm_unpackhi_epi64(high, high));
    }
    return x;
}
