#include "JpegUpsamplingWide.h"

#include <emmintrin.h>

void SumRowsSse2(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums)
{
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < width; x += 8) {
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(neighbour + x)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), _mm_add_epi16(_mm_add_epi16(a, a), _mm_add_epi16(a, b)));
    }
}

void WidenSse2(const std::uint16_t* sums, int width, int even, int odd, std::uint8_t* out)
{
    const __m128i evenRounding = _mm_set1_epi16(static_cast<short>(even));
    const __m128i oddRounding = _mm_set1_epi16(static_cast<short>(odd));
    for (int x = 1; x <= width; x += 8, out += 16) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x));
        const __m128i near = _mm_add_epi16(current, _mm_add_epi16(current, current));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x - 1));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + x + 1));
        const __m128i evens = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(near, left), evenRounding), 4);
        const __m128i odds = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(near, right), oddRounding), 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(_mm_unpacklo_epi16(evens, odds), _mm_unpackhi_epi16(evens, odds)));
    }
}
