#include "JpegUpsampling.h"

#include "JpegSse2.h"

namespace {

// Both doublings across blend sums that are 4 times the sample (16 times for the vertical blend
// of two rows): even outputs with the sum to their left, odd ones with the sum to their right.
// sums[0] and sums[width + 1] repeat the edge sums, sums[1..width] are the row's.
struct Rounding {
    int even, odd;
};
constexpr Rounding kWideRounding{4, 8};     // (3a + b + 1) / 4 and (3a + b + 2) / 4, in sums of 4a
constexpr Rounding kBothWaysRounding{8, 7}; // libjpeg's rounding of the two-way blend

void WidenPlain(const std::uint16_t* sums, int width, Rounding rounding, std::uint8_t* out)
{
    for (int x = 1; x <= width; ++x) {
        const int near = sums[x] * 3;
        *out++ = static_cast<std::uint8_t>((near + sums[x - 1] + rounding.even) >> 4);
        *out++ = static_cast<std::uint8_t>((near + sums[x + 1] + rounding.odd) >> 4);
    }
}

#ifdef KORVANE_JPEG_SSE2
KORVANE_SSE2 void WidenSse2(const std::uint16_t* sums, int width, Rounding rounding, std::uint8_t* out)
{
    const __m128i even = _mm_set1_epi16(static_cast<short>(rounding.even));
    const __m128i odd = _mm_set1_epi16(static_cast<short>(rounding.odd));
    for (int x = 1; x <= width; x += 8, out += 16) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x));
        const __m128i near = _mm_add_epi16(current, _mm_add_epi16(current, current));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x - 1));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x + 1));
        const __m128i evens = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(near, left), even), 4);
        const __m128i odds = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(near, right), odd), 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(_mm_unpacklo_epi16(evens, odds), _mm_unpackhi_epi16(evens, odds)));
    }
}

KORVANE_SSE2 void SumRowsSse2(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums)
{
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < width; x += 8) {
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(neighbour + x)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), _mm_add_epi16(_mm_add_epi16(a, a), _mm_add_epi16(a, b)));
    }
}

#endif

// Sums of 3 in + 1 neighbour (the neighbour the row itself: 4 in) into sums[1..width], edges repeated.
void SumRows(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums)
{
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2())
        SumRowsSse2(in, neighbour, width, sums + 1);
    else
#endif
        for (int x = 0; x < width; ++x)
            sums[x + 1] = static_cast<std::uint16_t>(in[x] * 3 + neighbour[x]);
    sums[0] = sums[1];
    sums[width + 1] = sums[width];
}

void Widen(const std::uint16_t* sums, int width, Rounding rounding, std::uint8_t* out)
{
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2())
        return WidenSse2(sums, width, rounding, out);
#endif
    WidenPlain(sums, width, rounding, out);
}

} // namespace

void UpsampleTwiceAsWide(const std::uint8_t* in, int width, std::uint16_t* sums, std::uint8_t* out)
{
    SumRows(in, in, width, sums);
    Widen(sums, width, kWideRounding, out);
}

void UpsampleTwiceBothWays(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums,
                           std::uint8_t* out)
{
    SumRows(in, neighbour, width, sums);
    Widen(sums, width, kBothWaysRounding, out);
}

void UpsampleTwiceAsHigh(const std::uint8_t* in, const std::uint8_t* neighbour, int width, bool lower,
                         std::uint8_t* out)
{
    const int bias = lower ? 2 : 1;
    for (int x = 0; x < width; ++x)
        out[x] = static_cast<std::uint8_t>((in[x] * 3 + neighbour[x] + bias) >> 2);
}

void UpsampleByRepeating(const std::uint8_t* in, int factor, int outWidth, std::uint8_t* out)
{
    for (int x = 0; x < outWidth; ++x)
        out[x] = in[x / factor];
}
