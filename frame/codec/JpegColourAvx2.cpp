#include "JpegColourFixed.h"
#include "JpegColourWide.h"
#include "JpegConstantPair.h"

#include <immintrin.h>

namespace {

// Sixteen samples widened to 16 bits.
__m256i Load(const std::uint8_t* samples)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
}

// (x * c + kColourHalf) >> kColourScaleBits for a constant of 16 bits: the product's high half,
// and one more where its low half reaches the rounding's half.
__m256i Rounded(__m256i x, std::int16_t c)
{
    const __m256i constant = _mm256_set1_epi16(c);
    return _mm256_add_epi16(_mm256_mulhi_epi16(x, constant), _mm256_srli_epi16(_mm256_mullo_epi16(x, constant), 15));
}

// (a * first + b * second + kColourHalf) >> kColourScaleBits, through 32 bits.
__m256i Term(__m256i first, __m256i second, std::int32_t a, std::int32_t b)
{
    const __m256i constants = _mm256_set1_epi32(ConstantPair(a, b));
    const __m256i half = _mm256_set1_epi32(kColourHalf);
    const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(first, second), constants), half);
    const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(first, second), constants), half);
    return _mm256_packs_epi32(_mm256_srai_epi32(low, kColourScaleBits), _mm256_srai_epi32(high, kColourScaleBits));
}

// For each 128-bit half: where byte i of the first 24 bytes of its eight pixels comes from, in a
// half that holds their blue then green bytes, or in one that holds their red: 0x80 for neither.
constexpr char kFromBlueGreen[2][16] = {
    {0, 8, -128, 1, 9, -128, 2, 10, -128, 3, 11, -128, 4, 12, -128, 5},
    {13, -128, 6, 14, -128, 7, 15, -128, -128, -128, -128, -128, -128, -128, -128, -128}};
constexpr char kFromRed[2][16] = {
    {-128, -128, 0, -128, -128, 1, -128, -128, 2, -128, -128, 3, -128, -128, 4, -128},
    {-128, 5, -128, -128, 6, -128, -128, 7, -128, -128, -128, -128, -128, -128, -128, -128}};

__m256i Mask(const char (&bytes)[16])
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

} // namespace

// Sixteen pixels at a time, each term the plain path's to the bit: a factor of 1 or 2 comes out
// of the constant, whose rest fits 16 bits.
int YCbCrToBgrAvx2(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width, std::uint8_t* out)
{
    const __m256i centre = _mm256_set1_epi16(128);
    const __m256i fromBlueGreen[2] = {Mask(kFromBlueGreen[0]), Mask(kFromBlueGreen[1])};
    const __m256i fromRed[2] = {Mask(kFromRed[0]), Mask(kFromRed[1])};
    int x = 0;
    for (; x + 16 <= width; x += 16, out += 48) {
        const __m256i luma = Load(y + x);
        const __m256i b = _mm256_sub_epi16(Load(cb + x), centre);
        const __m256i r = _mm256_sub_epi16(Load(cr + x), centre);
        const __m256i redTerm = _mm256_add_epi16(Rounded(r, ColourFix(1.40200) - (1 << kColourScaleBits)), r);
        const __m256i blueTerm =
            _mm256_add_epi16(Rounded(b, ColourFix(1.77200) - (2 << kColourScaleBits)), _mm256_add_epi16(b, b));
        const __m256i greenTerm =
            _mm256_sub_epi16(Term(b, r, -ColourFix(0.34414), (1 << kColourScaleBits) - ColourFix(0.71414)), r);
        // Each half: blue then green bytes of its eight pixels, and their red bytes twice.
        const __m256i blueGreen =
            _mm256_packus_epi16(_mm256_add_epi16(luma, blueTerm), _mm256_add_epi16(luma, greenTerm));
        const __m256i reds = _mm256_packus_epi16(_mm256_add_epi16(luma, redTerm), _mm256_add_epi16(luma, redTerm));
        const __m256i first =
            _mm256_or_si256(_mm256_shuffle_epi8(blueGreen, fromBlueGreen[0]), _mm256_shuffle_epi8(reds, fromRed[0]));
        const __m256i rest =
            _mm256_or_si256(_mm256_shuffle_epi8(blueGreen, fromBlueGreen[1]), _mm256_shuffle_epi8(reds, fromRed[1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(first));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_castsi256_si128(rest));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 24), _mm256_extracti128_si256(first, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 40), _mm256_extracti128_si256(rest, 1));
    }
    return x;
}
