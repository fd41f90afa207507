#pragma once

#include "JpegFrame.h"
#include "JpegInverseDctWide.h"

#include <array>
#include <cstdint>

// Blocks' samples from their quantized coefficients (both in natural order, row by row), by the
// accurate integer inverse DCT of the reference decoder (libjpeg's "islow"), so that the picture
// matches what other programs show to the level; each block's 8 rows of 8 samples go `stride`
// apart. With SSE2 or AVX2 where the processor has them, the same to the bit without (the
// decoder_paths test). AVX2 transforms two blocks at once: a block may wait for the next of its
// kind, so the samples of a row of units are all there once Finish has returned.
class JpegInverseDcts {
public:
    // Where the next block's coefficients go: all zero until that block is transformed.
    JpegBlock& Coefficients() { return blocks_[static_cast<std::size_t>(next_)]; }
    // Transforms the block of Coefficients(), whose non-zero coefficients lie no further than
    // zig-zag place `last`, and gives a zeroed block in its place.
    void Transform(const std::array<std::uint16_t, 64>& quantization, std::uint8_t* out, int stride, int last);
    void Finish();

private:
    struct Waiting {
        int block = -1; // none
        const std::uint16_t* quantization = nullptr;
        std::uint8_t* out = nullptr;
        int stride = 0;
    };
    template <bool FourByFour>
    void TransformWide(const std::uint16_t* quantization, std::uint8_t* out, int stride);
    JpegTransformedBlock Transformed(const Waiting& waiting)
    {
        return {blocks_[static_cast<std::size_t>(waiting.block)].data(), waiting.quantization, waiting.out,
                waiting.stride};
    }

    // One block for the next coefficients, and one for each kind, full and four by four, that waits.
    std::array<JpegBlock, 3> blocks_{};
    std::array<Waiting, 2> waiting_{};
    int next_ = 0;
};
