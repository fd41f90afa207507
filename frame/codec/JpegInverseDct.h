#pragma once

#include <cstdint>

// One block's samples from its quantized coefficients (both in natural order, row by row), by the
// accurate integer inverse DCT of the reference decoder (libjpeg's "islow"), so that the picture
// matches what other programs show to the level. Writes 8 rows of 8 samples, `stride` apart.
// With SSE2 where the processor has it, and the same to the bit without (the decoder_paths test).
void InverseDct(const std::int16_t* coefficients, const std::uint16_t* quantization, std::uint8_t* out, int stride);

// The same, faster, for a block whose non-zero coefficients all lie in its top left 4 x 4.
void InverseDctOfFourByFour(const std::int16_t* coefficients, const std::uint16_t* quantization, std::uint8_t* out,
                            int stride);

// The same for a block whose only non-zero coefficient is the DC term.
void InverseDctOfDc(int coefficient, int quantization, std::uint8_t* out, int stride);
