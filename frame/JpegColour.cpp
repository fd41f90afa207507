/*
 * Turns one row of decoded samples into blue, green and red bytes, three a pixel, from YCbCr, RGB
 * or grey. YCbCrToBgr takes its chroma terms from tables built at compile time, so a pixel costs
 * only lookups, additions and clamping. The callers must give width samples a plane and room for
 * width * 3 bytes.
 */
#include "JpegColour.h"

#include <array>

namespace {

constexpr int kScaleBits = 16;
constexpr std::int32_t kHalf = 1 << (kScaleBits - 1);

constexpr std::int32_t Fix(double x)
{
    return static_cast<std::int32_t>(x * (1 << kScaleBits) + 0.5);
}

// By chroma level: what it adds to red and blue, and its share of green before the shift.
template <typename Term>
constexpr std::array<std::int32_t, 256> TableOf(Term term)
{
    std::array<std::int32_t, 256> table{};
    for (int level = 0; level < 256; ++level)
        table[static_cast<std::size_t>(level)] = term(level - 128);
    return table;
}
constexpr auto kRedFromCr = TableOf([](std::int32_t cr) { return (Fix(1.40200) * cr + kHalf) >> kScaleBits; });
constexpr auto kBlueFromCb = TableOf([](std::int32_t cb) { return (Fix(1.77200) * cb + kHalf) >> kScaleBits; });
// The green tables keep their 16 fraction bits, so that both shares are summed and rounded once;
// only this one carries kHalf. With cb and cr at 255 the sum is about -134.4, and green loses 134.
constexpr auto kGreenFromCb = TableOf([](std::int32_t cb) { return -Fix(0.34414) * cb + kHalf; });
constexpr auto kGreenFromCr = TableOf([](std::int32_t cr) { return -Fix(0.71414) * cr; });

// Luma plus a chroma term can leave the byte range: 200 + 178 gives 255, not 122.
std::uint8_t Clamp(std::int32_t level)
{
    return static_cast<std::uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

} // namespace

void YCbCrToBgr(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 3) {
        const std::int32_t luma = y[x];
        out[0] = Clamp(luma + kBlueFromCb[cb[x]]);
        out[1] = Clamp(luma + ((kGreenFromCb[cb[x]] + kGreenFromCr[cr[x]]) >> kScaleBits));
        out[2] = Clamp(luma + kRedFromCr[cr[x]]);
    }
}

void RgbToBgr(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 3) {
        out[0] = b[x];
        out[1] = g[x];
        out[2] = r[x];
    }
}

void GreyToBgr(const std::uint8_t* grey, int width, std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 3)
        out[0] = out[1] = out[2] = grey[x];
}
