#include "JpegInverseDct.h"

#include "JpegSse2.h"

#include <array>
#include <cstring>

namespace {

// Coefficient arithmetic wraps around at 32 bits, as the processor's does. Nothing that an
// encoder makes ever wraps, so those pictures come out as the reference decoder shows them;
// malformed coefficients only give wrong pixels, never undefined behaviour.
class Wrapping {
public:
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

constexpr int kConstBits = 13;
constexpr int kPass1Bits = 2;
constexpr std::int32_t Fix(double x)
{
    return static_cast<std::int32_t>(x * (1 << kConstBits) + 0.5);
}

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
    Wrapping z2 = in[2 * stride];
    Wrapping z3 = in[6 * stride];
    Wrapping z1 = (z2 + z3) * Fix(0.541196100);
    const Wrapping even2 = z1 + z3 * -Fix(1.847759065);
    const Wrapping even3 = z1 + z2 * Fix(0.765366865);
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

    out[0] = tmp10 + tmp3;
    out[7] = tmp10 - tmp3;
    out[1] = tmp11 + tmp2;
    out[6] = tmp11 - tmp2;
    out[2] = tmp12 + tmp1;
    out[5] = tmp12 - tmp1;
    out[3] = tmp13 + tmp0;
    out[4] = tmp13 - tmp0;
}

#ifdef KORVANE_JPEG_SSE2
// The same passes on eight columns (then rows) at once, each pair of products by one multiply-add
// into 32 bits, with constants that make every sum the plain path's to the bit.
// a * x + b * y for the lanes of x and y, in 32 bits: the low four lanes, then the high four.
struct Wide {
    __m128i low, high;
};
KORVANE_SSE2 inline Wide MultiplyAdd(__m128i x, __m128i y, __m128i constants)
{
    return {_mm_madd_epi16(_mm_unpacklo_epi16(x, y), constants), _mm_madd_epi16(_mm_unpackhi_epi16(x, y), constants)};
}
KORVANE_SSE2 inline Wide operator+(Wide a, Wide b)
{
    return {_mm_add_epi32(a.low, b.low), _mm_add_epi32(a.high, b.high)};
}
KORVANE_SSE2 inline Wide operator-(Wide a, Wide b)
{
    return {_mm_sub_epi32(a.low, b.low), _mm_sub_epi32(a.high, b.high)};
}
template <int Bits>
KORVANE_SSE2 inline __m128i Descaled(Wide x)
{
    const __m128i half = _mm_set1_epi32(1 << (Bits - 1));
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(x.low, half), Bits),
                           _mm_srai_epi32(_mm_add_epi32(x.high, half), Bits));
}

// A pass's outputs from its even and odd halves, descaled to 16 bits.
template <int Bits>
KORVANE_SSE2 inline void Combine(__m128i v[8], const Wide (&even)[4], const Wide (&odd)[4])
{
    for (int i = 0; i < 4; ++i) {
        v[i] = Descaled<Bits>(even[i] + odd[3 - i]);
        v[7 - i] = Descaled<Bits>(even[i] - odd[3 - i]);
    }
}

template <int Bits>
KORVANE_SSE2 inline void IdctPassSse2(__m128i v[8])
{
    const Wide even3 = MultiplyAdd(v[2], v[6], Pair(Fix(0.541196100) + Fix(0.765366865), Fix(0.541196100)));
    const Wide even2 = MultiplyAdd(v[2], v[6], Pair(Fix(0.541196100), Fix(0.541196100) - Fix(1.847759065)));
    const Wide even0 = MultiplyAdd(v[0], v[4], Pair(1 << kConstBits, 1 << kConstBits));
    const Wide even1 = MultiplyAdd(v[0], v[4], Pair(1 << kConstBits, -(1 << kConstBits)));
    const Wide tmp10 = even0 + even3;
    const Wide tmp13 = even0 - even3;
    const Wide tmp11 = even1 + even2;
    const Wide tmp12 = even1 - even2;

    const __m128i z3 = _mm_add_epi16(v[7], v[3]);
    const __m128i z4 = _mm_add_epi16(v[5], v[1]);
    const Wide z3r = MultiplyAdd(z3, z4, Pair(Fix(1.175875602) - Fix(1.961570560), Fix(1.175875602)));
    const Wide z4r = MultiplyAdd(z3, z4, Pair(Fix(1.175875602), Fix(1.175875602) - Fix(0.390180644)));
    const Wide odd0 = MultiplyAdd(v[7], v[1], Pair(Fix(0.298631336) - Fix(0.899976223), -Fix(0.899976223))) + z3r;
    const Wide odd3 = MultiplyAdd(v[7], v[1], Pair(-Fix(0.899976223), Fix(1.501321110) - Fix(0.899976223))) + z4r;
    const Wide odd1 = MultiplyAdd(v[5], v[3], Pair(Fix(2.053119869) - Fix(2.562915447), -Fix(2.562915447))) + z4r;
    const Wide odd2 = MultiplyAdd(v[5], v[3], Pair(-Fix(2.562915447), Fix(3.072711026) - Fix(2.562915447))) + z3r;

    Combine<Bits>(v, {tmp10, tmp11, tmp12, tmp13}, {odd0, odd1, odd2, odd3});
}

// The same pass where inputs 4 to 7 are zero: each output pair comes from one multiply-add of
// inputs (2, 0) and one of (3, 1), with constants that fold the terms together exactly.
template <int Bits>
KORVANE_SSE2 inline void IdctPassOfFourSse2(__m128i v[8])
{
    constexpr std::int32_t even3 = Fix(0.541196100) + Fix(0.765366865);
    constexpr std::int32_t even2 = Fix(0.541196100);
    constexpr std::int32_t dc = 1 << kConstBits;
    const Wide tmp10 = MultiplyAdd(v[2], v[0], Pair(even3, dc));
    const Wide tmp13 = MultiplyAdd(v[2], v[0], Pair(-even3, dc));
    const Wide tmp11 = MultiplyAdd(v[2], v[0], Pair(even2, dc));
    const Wide tmp12 = MultiplyAdd(v[2], v[0], Pair(-even2, dc));
    constexpr std::int32_t z3 = Fix(1.175875602) - Fix(1.961570560);
    constexpr std::int32_t z4 = Fix(1.175875602) - Fix(0.390180644);
    const Wide odd0 = MultiplyAdd(v[3], v[1], Pair(z3, Fix(1.175875602) - Fix(0.899976223)));
    const Wide odd3 = MultiplyAdd(v[3], v[1], Pair(Fix(1.175875602), z4 + Fix(1.501321110) - Fix(0.899976223)));
    const Wide odd1 = MultiplyAdd(v[3], v[1], Pair(Fix(1.175875602) - Fix(2.562915447), z4));
    const Wide odd2 = MultiplyAdd(v[3], v[1], Pair(z3 + Fix(3.072711026) - Fix(2.562915447), Fix(1.175875602)));

    Combine<Bits>(v, {tmp10, tmp11, tmp12, tmp13}, {odd0, odd1, odd2, odd3});
}

KORVANE_SSE2 inline void Transpose(__m128i v[8])
{
    const __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]), a1 = _mm_unpackhi_epi16(v[0], v[1]);
    const __m128i a2 = _mm_unpacklo_epi16(v[2], v[3]), a3 = _mm_unpackhi_epi16(v[2], v[3]);
    const __m128i a4 = _mm_unpacklo_epi16(v[4], v[5]), a5 = _mm_unpackhi_epi16(v[4], v[5]);
    const __m128i a6 = _mm_unpacklo_epi16(v[6], v[7]), a7 = _mm_unpackhi_epi16(v[6], v[7]);
    const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    v[0] = _mm_unpacklo_epi64(b0, b4);
    v[1] = _mm_unpackhi_epi64(b0, b4);
    v[2] = _mm_unpacklo_epi64(b1, b5);
    v[3] = _mm_unpackhi_epi64(b1, b5);
    v[4] = _mm_unpacklo_epi64(b2, b6);
    v[5] = _mm_unpackhi_epi64(b2, b6);
    v[6] = _mm_unpacklo_epi64(b3, b7);
    v[7] = _mm_unpackhi_epi64(b3, b7);
}
#endif

void InverseDctPlain(const std::int16_t* coefficients, const std::uint16_t* quantization, std::uint8_t* out, int stride)
{
    std::array<Wrapping, 64> workspace;
    for (int column = 0; column < 8; ++column) {
        Wrapping in[8];
        bool acZero = true;
        for (int row = 0; row < 8; ++row) {
            const int at = row * 8 + column;
            in[row] = Wrapping(coefficients[at]) * quantization[at];
            acZero = acZero && (row == 0 || coefficients[at] == 0);
        }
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
        for (int column = 0; column < 8; ++column)
            out[column] = Clamp(Descale(result[column], kConstBits + kPass1Bits + 3) + 128);
    }
}

#ifdef KORVANE_JPEG_SSE2
template <bool FourByFour>
KORVANE_SSE2 void InverseDctSse2(const std::int16_t* coefficients, const std::uint16_t* quantization, std::uint8_t* out,
                                 int stride)
{
    __m128i v[8];
    for (int row = 0; row < (FourByFour ? 4 : 8); ++row)
        v[row] = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + row * 8)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(quantization + row * 8)));
    // Columns 4 to 7 being zero too, so are the first pass's outputs there, rows 4 to 7 once turned.
    if constexpr (FourByFour) {
        IdctPassOfFourSse2<kConstBits - kPass1Bits>(v);
        Transpose(v);
        IdctPassOfFourSse2<kConstBits + kPass1Bits + 3>(v);
    } else {
        IdctPassSse2<kConstBits - kPass1Bits>(v);
        Transpose(v);
        IdctPassSse2<kConstBits + kPass1Bits + 3>(v);
    }
    Transpose(v);
    const __m128i centre = _mm_set1_epi16(128);
    for (int row = 0; row < 8; row += 2, out += 2 * stride) {
        const __m128i levels = _mm_packus_epi16(_mm_adds_epi16(v[row], centre), _mm_adds_epi16(v[row + 1], centre));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), levels);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + stride), _mm_unpackhi_epi64(levels, levels));
    }
}
#endif

} // namespace

void InverseDct(const std::int16_t* coefficients, const std::uint16_t* quantization, std::uint8_t* out, int stride)
{
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2())
        return InverseDctSse2<false>(coefficients, quantization, out, stride);
#endif
    InverseDctPlain(coefficients, quantization, out, stride);
}

void InverseDctOfFourByFour(const std::int16_t* coefficients, const std::uint16_t* quantization, std::uint8_t* out,
                            int stride)
{
#ifdef KORVANE_JPEG_SSE2
    if (ProcessorHasSse2())
        return InverseDctSse2<true>(coefficients, quantization, out, stride);
#endif
    InverseDctPlain(coefficients, quantization, out, stride);
}

void InverseDctOfDc(int coefficient, int quantization, std::uint8_t* out, int stride)
{
    // Both passes of the transform reduce to one rounding of the DC term.
    const Wrapping dc = Wrapping(coefficient) * quantization * (1 << (kConstBits + kPass1Bits));
    const std::uint8_t level = Clamp(Descale(dc, kConstBits + kPass1Bits + 3) + 128);
    for (int row = 0; row < 8; ++row, out += stride)
        std::memset(out, level, 8);
}
