#include "JpegUpsampling.h"

#include "JpegSimd.h"
#include "JpegUpsamplingWide.h"

namespace {

// Both doublings across blend sums that are 4 times the sample (16 times for the vertical blend
// of two rows): even outputs with the sum to their left, odd ones with the sum to their right.
// sums[0] and sums[width + 1] repeat the edge sums, sums[1..width] are the row's.
struct Rounding {
    int even, odd;
};
// For a = 10 and b = 12 the sums are 40 and 48: (120 + 48 + 4) >> 4 gives 10, (120 + 48 + 8) >> 4
// gives 11. An exact half so goes down at even outputs and up at odd ones.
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

// sums[x] = 3 in[x] + neighbour[x], for x in 0..width - 1.
void SumRowsOf(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums)
{
#ifdef KORVANE_JPEG_AVX2
    if (ProcessorHasAvx2())
        return SumRowsAvx2(in, neighbour, width, sums);
#endif
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2())
        return SumRowsSse2(in, neighbour, width, sums);
#endif
    for (int x = 0; x < width; ++x)
        sums[x] = static_cast<std::uint16_t>(in[x] * 3 + neighbour[x]);
}

// Sums of 3 in + 1 neighbour (the neighbour the row itself: 4 in) into sums[1..width], edges repeated.
void SumRows(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint16_t* sums)
{
    SumRowsOf(in, neighbour, width, sums + 1);
    sums[0] = sums[1];
    sums[width + 1] = sums[width];
}

void Widen(const std::uint16_t* sums, int width, Rounding rounding, std::uint8_t* out)
{
#ifdef KORVANE_JPEG_AVX2
    if (ProcessorHasAvx2())
        return WidenAvx2(sums, width, rounding.even, rounding.odd, out);
#endif
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2())
        return WidenSse2(sums, width, rounding.even, rounding.odd, out);
#endif
    WidenPlain(sums, width, rounding, out);
}

} // namespace

void UpsampleTwiceAsWide(const std::uint8_t* in, int width, std::uint16_t* sums, std::uint8_t* out)
{
    // The row as its own neighbour gives 4a, the scale that kWideRounding expects.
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
    // For samples 10 and 12, 42 / 4 is a tie: the upper row gets 43 >> 2 = 10, the lower 44 >> 2 =
    // 11.
    const int bias = lower ? 2 : 1;
    for (int x = 0; x < width; ++x)
        out[x] = static_cast<std::uint8_t>((in[x] * 3 + neighbour[x] + bias) >> 2);
}

void UpsampleByRepeating(const std::uint8_t* in, int factor, int outWidth, std::uint8_t* out)
{
    // `outWidth` need not be a multiple of `factor`: the last sample is then repeated fewer times.
    for (int x = 0; x < outWidth; ++x)
        out[x] = in[x / factor];
}
