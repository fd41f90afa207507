/*
 * Turns blocks of quantized coefficients into 8 by 8 samples, by a shortcut for DC alone, by
 * vector code where the build and the processor have it, or by plain arithmetic. The caller fills
 * Coefficients(), calls Transform, and must then ask for Coefficients() again, as the next block
 * may be a different one. On the AVX2 path a block can stay behind until another of its kind
 * arrives, so its quantization table and output must remain valid until then or until Finish,
 * which transforms those left over.
 */
#include "JpegInverseDct.h"

#include "JpegInverseDctPasses.h"
#include "JpegInverseDctWide.h"
#include "JpegSimd.h"

#include <array>
#include <cstring>

namespace {

// Coefficient arithmetic wraps around at 32 bits, as the processor's does. Nothing that an
// encoder makes ever wraps, so those pictures come out as the reference decoder shows them;
// malformed coefficients only give wrong pixels, never undefined behaviour.
class Wrapping {
public:
    // Implicit, so that plain integers and constants mix with wrapped values in the arithmetic
    // below.
    constexpr Wrapping(std::int32_t value = 0) : bits_(static_cast<std::uint32_t>(value)) {}
    constexpr std::int32_t Value() const { return static_cast<std::int32_t>(bits_); }

    friend constexpr Wrapping operator+(Wrapping a, Wrapping b) { return FromBits(a.bits_ + b.bits_); }
    friend constexpr Wrapping operator-(Wrapping a, Wrapping b) { return FromBits(a.bits_ - b.bits_); }
    friend constexpr Wrapping operator*(Wrapping a, Wrapping b) { return FromBits(a.bits_ * b.bits_); }
    constexpr Wrapping& operator+=(Wrapping other) { return *this = *this + other; }
    constexpr Wrapping& operator*=(Wrapping other) { return *this = *this * other; }

private:
    static constexpr Wrapping FromBits(std::uint32_t bits)
    {
        Wrapping result;
        result.bits_ = bits;
        return result;
    }
    std::uint32_t bits_;
};

// Adds half before the arithmetic shift, so halves round upwards: with n = 2, 6 gives 2 and -6
// gives -1.
constexpr std::int32_t Descale(Wrapping x, int n)
{
    return (x + (1 << (n - 1))).Value() >> n;
}

std::uint8_t Clamp(std::int32_t level)
{
    return static_cast<std::uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

// One 8-point pass: in[0..7] with the given stride, out[0..7] before descaling.
void IdctPass(const Wrapping* in, int stride, Wrapping out[8])
{
    // The even half, from inputs 0, 2, 4 and 6. The shared product z1 saves a multiplication in
    // the rotation of inputs 2 and 6.
    Wrapping z2 = in[2 * stride];
    Wrapping z3 = in[6 * stride];
    Wrapping z1 = (z2 + z3) * Fix(0.541196100);
    const Wrapping even2 = z1 + z3 * -Fix(1.847759065);
    const Wrapping even3 = z1 + z2 * Fix(0.765366865);
    // Inputs 0 and 4 have no fractional factor, but must be scaled by 2^13 to match the products
    // with Fix constants.
    const Wrapping even0 = (in[0] + in[4 * stride]) * (1 << kConstBits);
    const Wrapping even1 = (in[0] - in[4 * stride]) * (1 << kConstBits);
    const Wrapping tmp10 = even0 + even3;
    const Wrapping tmp13 = even0 - even3;
    const Wrapping tmp11 = even1 + even2;
    const Wrapping tmp12 = even1 - even2;

    Wrapping tmp0 = in[7 * stride];
    Wrapping tmp1 = in[5 * stride];
    Wrapping tmp2 = in[3 * stride];
    Wrapping tmp3 = in[1 * stride];
    z1 = tmp0 + tmp3;
    z2 = tmp1 + tmp2;
    z3 = tmp0 + tmp2;
    Wrapping z4 = tmp1 + tmp3;
    // The odd half shares z5 between z3 and z4 in the same way. Each input's own product is then
    // completed by two of the shared terms.
    const Wrapping z5 = (z3 + z4) * Fix(1.175875602);
    tmp0 *= Fix(0.298631336);
    tmp1 *= Fix(2.053119869);
    tmp2 *= Fix(3.072711026);
    tmp3 *= Fix(1.501321110);
    z1 *= -Fix(0.899976223);
    z2 *= -Fix(2.562915447);
    z3 = z3 * -Fix(1.961570560) + z5;
    z4 = z4 * -Fix(0.390180644) + z5;
    tmp0 += z1 + z3;
    tmp1 += z2 + z4;
    tmp2 += z2 + z3;
    tmp3 += z1 + z4;

    // Mirrored outputs, such as 0 and 7, use the same even term and differ only in the sign of the
    // odd one.
    out[0] = tmp10 + tmp3;
    out[7] = tmp10 - tmp3;
    out[1] = tmp11 + tmp2;
    out[6] = tmp11 - tmp2;
    out[2] = tmp12 + tmp1;
    out[5] = tmp12 - tmp1;
    out[3] = tmp13 + tmp0;
    out[4] = tmp13 - tmp0;
}

void InverseDctPlain(const std::int16_t* coefficients, const std::uint16_t* quantization, std::uint8_t* out, int stride)
{
    // Holds the columns' results with two extra fraction bits (kPass1Bits), so that the first
    // rounding costs little precision.
    std::array<Wrapping, 64> workspace;
    for (int column = 0; column < 8; ++column) {
        Wrapping in[8];
        bool acZero = true;
        for (int row = 0; row < 8; ++row) {
            const int at = row * 8 + column;
            in[row] = Wrapping(coefficients[at]) * quantization[at];
            acZero = acZero && (row == 0 || coefficients[at] == 0);
        }
        // The full pass would give the same: for a DC of 5, 5 * 8192 rounded down by 11 bits is
        // 20, which is 5 * 4.
        if (acZero) {
            // A column of DC alone: the pass gives the same value in every row.
            const std::int32_t dc = (in[0] * (1 << kPass1Bits)).Value();
            for (int row = 0; row < 8; ++row)
                workspace[static_cast<std::size_t>(row * 8 + column)] = dc;
            continue;
        }
        Wrapping result[8];
        IdctPass(in, 1, result);
        for (int row = 0; row < 8; ++row)
            workspace[static_cast<std::size_t>(row * 8 + column)] = Descale(result[row], kConstBits - kPass1Bits);
    }
    for (int row = 0; row < 8; ++row, out += stride) {
        Wrapping result[8];
        IdctPass(workspace.data() + row * 8, 1, result);
        // Removes the constants' 13 bits, the 2 kept from the first pass, and 3 more for the
        // factor of 8 that the two passes bring in. Adding 128 moves the signed result to the
        // range of samples.
        for (int column = 0; column < 8; ++column)
            out[column] = Clamp(Descale(result[column], kConstBits + kPass1Bits + 3) + 128);
    }
}

void InverseDctOfDc(int coefficient, int quantization, std::uint8_t* out, int stride)
{
    // Both passes of the transform reduce to one rounding of the DC term.
    const Wrapping dc = Wrapping(coefficient) * quantization * (1 << (kConstBits + kPass1Bits));
    // Comes to the dequantized DC divided by 8 and rounded: 20 gives 3, so each sample is 131.
    const std::uint8_t level = Clamp(Descale(dc, kConstBits + kPass1Bits + 3) + 128);
    // Repeats the level in all eight bytes, so a row is one copy and the byte order doesn't
    // matter.
    const std::uint64_t levels = level * 0x0101010101010101u;
    for (int row = 0; row < 8; ++row)
        std::memcpy(out + row * stride, &levels, 8);
}

// Zig-zag places 0 to 9 all lie in a block's top left 4 x 4; place 10 is the first below it.
constexpr int kLastOfFourByFour = 9;

} // namespace

void JpegInverseDcts::Transform(const std::array<std::uint16_t, 64>& quantization, std::uint8_t* out, int stride,
                                int last)
{
    JpegBlock& coefficients = Coefficients();
    if (last == 0) {
        InverseDctOfDc(coefficients[0], quantization[0], out, stride);
        // The other coefficients are zero already, so clearing this one makes the block ready for
        // reuse.
        coefficients[0] = 0;
        return;
    }
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2()) {
        if (last <= kLastOfFourByFour)
            return TransformWide<true>(quantization.data(), out, stride);
        return TransformWide<false>(quantization.data(), out, stride);
    }
#endif
    InverseDctPlain(coefficients.data(), quantization.data(), out, stride);
    coefficients.fill(0);
}

#ifdef KORVANE_JPEG_SSE2
template <bool FourByFour>
void JpegInverseDcts::TransformWide(const std::uint16_t* quantization, std::uint8_t* out, int stride)
{
    // Takes the block's address before next_ can change below.
    const JpegTransformedBlock block{Coefficients().data(), quantization, out, stride};
#ifdef KORVANE_JPEG_AVX2
    if (ProcessorHasAvx2()) {
        // The kinds wait apart, since a pair must go through the same passes: index 0 is for full
        // blocks, 1 for four by four.
        Waiting& waiting = waiting_[FourByFour];
        if (waiting.block < 0) {
            // This block waits; the next coefficients go to the block that neither kind holds.
            waiting = {next_, quantization, out, stride};
            const int other = waiting_[!FourByFour].block;
            // With nothing else waiting, the following block is free. Otherwise the three indices
            // add up to 3: if this is block 1 and the other kind holds block 0, the next is 2.
            next_ = other < 0 ? (next_ + 1) % 3 : 3 - next_ - other;
            return;
        }
        InverseDctsAvx2<FourByFour>(Transformed(waiting), block);
        // next_ stays as it is: the block just transformed was zeroed along with its partner and
        // takes the next coefficients.
        waiting.block = -1;
        return;
    }
#endif
    InverseDctSse2<FourByFour>(block);
}
#endif

// Each kind has at most one block left without a partner, which goes through the SSE2 path alone.
// With none waiting this does nothing, so it may be called again.
void JpegInverseDcts::Finish()
{
#ifdef KORVANE_JPEG_AVX2
    if (waiting_[false].block >= 0)
        InverseDctSse2<false>(Transformed(waiting_[false]));
    if (waiting_[true].block >= 0)
        InverseDctSse2<true>(Transformed(waiting_[true]));
    waiting_[false].block = waiting_[true].block = -1;
#endif
}
