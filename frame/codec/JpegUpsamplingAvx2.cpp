#include "JpegUpsamplingWide.h"

#include <immintrin.h>

void SumRowsAvx2(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums)
{
    for (int x = 0; x < width; x += 16) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(neighbour + x)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x),
                            _mm256_add_epi16(_mm256_add_epi16(a, a), _mm256_add_epi16(a, b)));
    }
}

// Sixteen sums at a time; each 128-bit half interleaves its own evens and odds, so the halves'
// 32 outputs come out in order.
void WidenAvx2(const std::uint16_t* sums, int width, int even, int odd, std::uint8_t* out)
{
    const __m256i evenRounding = _mm256_set1_epi16(static_cast<short>(even));
    const __m256i oddRounding = _mm256_set1_epi16(static_cast<short>(odd));
    for (int x = 1; x <= width; x += 16, out += 32) {
        const __m256i current = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + x));
        const __m256i near = _mm256_add_epi16(current, _mm256_add_epi16(current, current));
        const __m256i left = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + x - 1));
        const __m256i right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + x + 1));
        const __m256i evens = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(near, left), evenRounding), 4);
        const __m256i odds = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(near, right), oddRounding), 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(_mm256_unpacklo_epi16(evens, odds),
                                                                                 _mm256_unpackhi_epi16(evens, odds)));
    }
}
