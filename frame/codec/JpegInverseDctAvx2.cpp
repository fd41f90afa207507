/*
 * Transforms two blocks of the same kind at once with AVX2, the first in the low half of each
 * vector and the second in the high half. The rows are loaded and dequantized, the coefficients
 * cleared for reuse, and the shared passes run with Avx2Lanes as their operations; the samples are
 * then recentred, narrowed and stored to each block's own output. The blocks may have different
 * quantization tables and strides, since the halves meet only in loading and storing.
 */
#include "JpegInverseDctPasses.h"
#include "JpegInverseDctWide.h"

#include <immintrin.h>

namespace {

// Two blocks side by side, the first's row in the low 128 bits and the second's in the high: the
// operations work on each half on its own, so each block goes as the SSE2 path takes it.
struct Avx2Lanes {
    using V = __m256i;
    static V Set32(std::int32_t value) { return _mm256_set1_epi32(value); }
    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
    template <int Bits>
    static V ShiftRight32(V a)
    {
        return _mm256_srai_epi32(a, Bits);
    }
    // Narrows with signed saturation, within each half, so the four low and four high lanes of a
    // block end up together again.
    static V Pack32(V low, V high) { return _mm256_packs_epi32(low, high); }
    static V MultiplyAdd(V pairs, V constants) { return _mm256_madd_epi16(pairs, constants); }
    static V InterleaveLow16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V InterleaveHigh16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V InterleaveLow32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
    static V InterleaveHigh32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
    static V InterleaveLow64(V a, V b) { return _mm256_unpacklo_epi64(a, b); }
    static V InterleaveHigh64(V a, V b) { return _mm256_unpackhi_epi64(a, b); }
};

__m256i LoadRows(const void* first, const void* second)
{
    // Unaligned loads, so neither the coefficients nor the tables need any particular alignment.
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(first))),
                                   _mm_loadu_si128(static_cast<const __m128i*>(second)), 1);
}

// Rows 4 to 7 of a block of four by four are zero already.
template <bool FourByFour>
void Clear(std::int16_t* coefficients)
{
    // One store covers 16 coefficients, or two rows, hence the step of 2.
    for (int row = 0; row < (FourByFour ? 4 : 8); row += 2)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(coefficients + row * 8), _mm256_setzero_si256());
}

void StoreRows(__m128i levels, std::uint8_t* out, int stride)
{
    // The 16 bytes are two rows of one block: the low eight go to `out`, the high eight a stride
    // further.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), levels);
    _mm_storeh_pd(reinterpret_cast<double*>(out + stride), _mm_castsi128_pd(levels));
}

} // namespace

template <bool FourByFour>
void InverseDctsAvx2(const JpegTransformedBlock& first, const JpegTransformedBlock& second)
{
    __m256i v[8];
    for (int row = 0; row < 8; ++row)
        v[row] = FourByFour && row >= 4
                     ? _mm256_setzero_si256()
                     : _mm256_mullo_epi16(LoadRows(first.coefficients + row * 8, second.coefficients + row * 8),
                                          LoadRows(first.quantization + row * 8, second.quantization + row * 8));
    // Only now, with every needed row in v, may the coefficients go; the next user of these blocks
    // relies on finding them zero.
    Clear<FourByFour>(first.coefficients);
    Clear<FourByFour>(second.coefficients);
    JpegInverseDctPasses<Avx2Lanes>::Transform<FourByFour>(v);
    const __m256i centre = _mm256_set1_epi16(128);
    for (int row = 0; row < 8; row += 2) {
        // Two saturating steps do the clamping: -200 + 128 is -72 and packs to 0, while 150 + 128
        // is 278 and packs to 255. Packing stays within each half, so rows of different blocks
        // don't mix.
        const __m256i levels =
            _mm256_packus_epi16(_mm256_adds_epi16(v[row], centre), _mm256_adds_epi16(v[row + 1], centre));
        StoreRows(_mm256_castsi256_si128(levels), first.out + row * first.stride, first.stride);
        StoreRows(_mm256_extracti128_si256(levels, 1), second.out + row * second.stride, second.stride);
    }
}

// The template's body is visible only here, so both kinds must be instantiated for callers
// elsewhere to link.
template void InverseDctsAvx2<false>(const JpegTransformedBlock& first, const JpegTransformedBlock& second);
template void InverseDctsAvx2<true>(const JpegTransformedBlock& first, const JpegTransformedBlock& second);
