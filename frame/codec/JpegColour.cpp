/*
 * Turns a row of separate colour planes into packed pixels, blue first. For luma and chroma, wider
 * paths go first and each narrower one takes up the pixels left over.
 */
#include "JpegColour.h"

#include "JpegColourFixed.h"
#include "JpegColourWide.h"
#include "JpegSimd.h"

namespace {

std::uint8_t Clamp(std::int32_t level)
{
    return static_cast<std::uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

void YCbCrToBgrPlain(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width,
                     std::uint8_t* out)
{
    for (int x = 0; x < width; ++x, out += 3) {
        const std::int32_t luma = y[x];
        const std::int32_t b = cb[x] - 128;
        const std::int32_t r = cr[x] - 128;
        // The shift rounds down, so the half added first rounds negative terms to nearest too: cb
        // 255 gives (116130 * 127 + 32768) >> 16 = 225.
        out[0] = Clamp(luma + ((ColourFix(1.77200) * b + kColourHalf) >> kColourScaleBits));
        out[1] = Clamp(luma + ((-ColourFix(0.34414) * b - ColourFix(0.71414) * r + kColourHalf) >> kColourScaleBits));
        out[2] = Clamp(luma + ((ColourFix(1.40200) * r + kColourHalf) >> kColourScaleBits));
    }
}

} // namespace

void YCbCrToBgr(const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr, int width, std::uint8_t* out)
{
    int x = 0;
#ifdef KORVANE_JPEG_AVX2
    if (ProcessorHasAvx2())
        x = YCbCrToBgrAvx2(y, cb, cr, width, out);
#endif
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2())
        x += YCbCrToBgrSse2(y + x, cb + x, cr + x, width - x, out + 3 * x);
#endif
    // Must run last, as it overwrites the two spare bytes that the SSE2 path stores past its
    // pixels. With both wide paths, a width of 30 splits into 16, 8 and 6.
    YCbCrToBgrPlain(y + x, cb + x, cr + x, width - x, out + 3 * x);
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
