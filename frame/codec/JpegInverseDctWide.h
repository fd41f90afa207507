#pragma once

#include <cstdint>

// The inverse transform's wide paths, each in a file built for its instructions (JpegInverseDctSse2.cpp,
// JpegInverseDctAvx2.cpp), which includes nothing that another file could share code with.

// A block to transform: its quantized coefficients and its quantization, both in natural order,
// row by row, and where its 8 rows of 8 samples go, `stride` apart. The transform leaves the
// coefficients zero, for the next block.
struct JpegTransformedBlock {
    std::int16_t* coefficients;
    const std::uint16_t* quantization;
    std::uint8_t* out;
    int stride;
};

// FourByFour: every non-zero coefficient lies in the block's top left 4 x 4.
template <bool FourByFour>
void InverseDctSse2(const JpegTransformedBlock& block);
// Two blocks at once.
template <bool FourByFour>
void InverseDctsAvx2(const JpegTransformedBlock& first, const JpegTransformedBlock& second);
