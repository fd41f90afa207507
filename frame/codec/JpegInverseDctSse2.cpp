/*
 * Turns one 8 x 8 block of quantized coefficients into 8-bit samples with SSE2. The rows are
 * multiplied by their quantization, the coefficients are zeroed, and the shared passes run over
 * eight row vectors through the operations in Sse2Lanes. The results are then centred, clamped to
 * bytes and stored two rows at a time.
 */
#include "JpegInverseDctPasses.h"
#include "JpegInverseDctWide.h"

#include <emmintrin.h>

namespace {

// One block, a row of eight 16-bit coefficients a vector.
struct Sse2Lanes {
    using V = __m128i;
    static V Set32(std::int32_t value) { return _mm_set1_epi32(value); }
    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
    static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
    template <int Bits>
    static V ShiftRight32(V a)
    {
        return _mm_srai_epi32(a, Bits);
    }
    // Saturates instead of wrapping: a lane of 40000 becomes 32767.
    static V Pack32(V low, V high) { return _mm_packs_epi32(low, high); }
    static V MultiplyAdd(V pairs, V constants) { return _mm_madd_epi16(pairs, constants); }
    static V InterleaveLow16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V InterleaveHigh16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V InterleaveLow32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
    static V InterleaveHigh32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
    static V InterleaveLow64(V a, V b) { return _mm_unpacklo_epi64(a, b); }
    static V InterleaveHigh64(V a, V b) { return _mm_unpackhi_epi64(a, b); }
};

__m128i LoadRow(const void* row)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(row));
}

// Rows 4 to 7 of a block of four by four are zero already.
template <bool FourByFour>
void Clear(std::int16_t* coefficients)
{
    for (int row = 0; row < (FourByFour ? 4 : 8); ++row)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(coefficients + row * 8), _mm_setzero_si128());
}

} // namespace

template <bool FourByFour>
void InverseDctSse2(const JpegTransformedBlock& block)
{
    __m128i v[8];
    // The multiply keeps the low 16 bits of each product, which are the same for signed and
    // unsigned factors: -3 * 16 gives -48.
    for (int row = 0; row < 8; ++row)
        v[row] = FourByFour && row >= 4
                     ? _mm_setzero_si128()
                     : _mm_mullo_epi16(LoadRow(block.coefficients + row * 8), LoadRow(block.quantization + row * 8));
    // Must follow the loads above; from here on the block lives only in v.
    Clear<FourByFour>(block.coefficients);
    JpegInverseDctPasses<Sse2Lanes>::Transform<FourByFour>(v);
    // The passes give samples around zero. Adding 128 and packing with unsigned saturation brings
    // them into 0..255: -200 ends as 0, 200 as 255.
    const __m128i centre = _mm_set1_epi16(128);
    std::uint8_t* out = block.out;
    for (int row = 0; row < 8; row += 2, out += 2 * block.stride) {
        const __m128i levels = _mm_packus_epi16(_mm_adds_epi16(v[row], centre), _mm_adds_epi16(v[row + 1], centre));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), levels);
        // The store writes just the low eight bytes, so the second row is first moved down from
        // the high half.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + block.stride), _mm_unpackhi_epi64(levels, levels));
    }
}

template void InverseDctSse2<false>(const JpegTransformedBlock& block);
template void InverseDctSse2<true>(const JpegTransformedBlock& block);
