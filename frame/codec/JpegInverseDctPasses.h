#pragma once

#include "JpegConstantPair.h"

#include <cstdint>

// The accurate integer inverse DCT of the reference decoder (libjpeg's "islow"): its constants,
// and its passes over eight vectors of 16-bit lanes for the wide paths. Each wide file gives its
// own Lanes, so that what it makes of these templates stays inside the file that was built for
// its instructions; nothing here is code until then.

constexpr int kConstBits = 13;
constexpr int kPass1Bits = 2;
consteval std::int32_t Fix(double x)
{
    return static_cast<std::int32_t>(x * (1 << kConstBits) + 0.5);
}

// Lanes gives the vector type V and its operations on 16-bit and 32-bit lanes, each 128-bit half
// on its own: one block a vector of 128 bits, two blocks side by side in one of 256.
template <typename Lanes>
struct JpegInverseDctPasses {
    using V = typename Lanes::V;

    // a * x + b * y for the lanes of x and y, in 32 bits: the low four lanes, then the high four.
    struct Wide {
        V low, high;
        friend Wide operator+(Wide a, Wide b) { return {Lanes::Add32(a.low, b.low), Lanes::Add32(a.high, b.high)}; }
        friend Wide operator-(Wide a, Wide b) { return {Lanes::Sub32(a.low, b.low), Lanes::Sub32(a.high, b.high)}; }
    };
    static Wide MultiplyAdd(V x, V y, V constants)
    {
        return {Lanes::MultiplyAdd(Lanes::InterleaveLow16(x, y), constants),
                Lanes::MultiplyAdd(Lanes::InterleaveHigh16(x, y), constants)};
    }
    // The constants a and b in every 32-bit lane, for MultiplyAdd: a * x + b * y.
    static V Pair(std::int32_t a, std::int32_t b) { return Lanes::Set32(ConstantPair(a, b)); }
    template <int Bits>
    static V Descaled(Wide x)
    {
        const V half = Lanes::Set32(1 << (Bits - 1));
        return Lanes::Pack32(Lanes::template ShiftRight32<Bits>(Lanes::Add32(x.low, half)),
                             Lanes::template ShiftRight32<Bits>(Lanes::Add32(x.high, half)));
    }
    // A pass's outputs from its even and odd halves, descaled to 16 bits.
    template <int Bits>
    static void Combine(V v[8], const Wide (&even)[4], const Wide (&odd)[4])
    {
        for (int i = 0; i < 4; ++i) {
            v[i] = Descaled<Bits>(even[i] + odd[3 - i]);
            v[7 - i] = Descaled<Bits>(even[i] - odd[3 - i]);
        }
    }

    // One pass on eight columns (then rows) at once, each pair of products by one multiply-add
    // into 32 bits, with constants that make every sum the plain path's to the bit.
    template <int Bits>
    static void Pass(V v[8])
    {
        const Wide even3 = MultiplyAdd(v[2], v[6], Pair(Fix(0.541196100) + Fix(0.765366865), Fix(0.541196100)));
        const Wide even2 = MultiplyAdd(v[2], v[6], Pair(Fix(0.541196100), Fix(0.541196100) - Fix(1.847759065)));
        const Wide even0 = MultiplyAdd(v[0], v[4], Pair(1 << kConstBits, 1 << kConstBits));
        const Wide even1 = MultiplyAdd(v[0], v[4], Pair(1 << kConstBits, -(1 << kConstBits)));
        const Wide tmp10 = even0 + even3;
        const Wide tmp13 = even0 - even3;
        const Wide tmp11 = even1 + even2;
        const Wide tmp12 = even1 - even2;

        const V z3 = Lanes::Add16(v[7], v[3]);
        const V z4 = Lanes::Add16(v[5], v[1]);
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
    static void PassOfFour(V v[8])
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

    static void Transpose(V v[8])
    {
        const V a0 = Lanes::InterleaveLow16(v[0], v[1]), a1 = Lanes::InterleaveHigh16(v[0], v[1]);
        const V a2 = Lanes::InterleaveLow16(v[2], v[3]), a3 = Lanes::InterleaveHigh16(v[2], v[3]);
        const V a4 = Lanes::InterleaveLow16(v[4], v[5]), a5 = Lanes::InterleaveHigh16(v[4], v[5]);
        const V a6 = Lanes::InterleaveLow16(v[6], v[7]), a7 = Lanes::InterleaveHigh16(v[6], v[7]);
        const V b0 = Lanes::InterleaveLow32(a0, a2), b1 = Lanes::InterleaveHigh32(a0, a2);
        const V b2 = Lanes::InterleaveLow32(a1, a3), b3 = Lanes::InterleaveHigh32(a1, a3);
        const V b4 = Lanes::InterleaveLow32(a4, a6), b5 = Lanes::InterleaveHigh32(a4, a6);
        const V b6 = Lanes::InterleaveLow32(a5, a7), b7 = Lanes::InterleaveHigh32(a5, a7);
        v[0] = Lanes::InterleaveLow64(b0, b4);
        v[1] = Lanes::InterleaveHigh64(b0, b4);
        v[2] = Lanes::InterleaveLow64(b1, b5);
        v[3] = Lanes::InterleaveHigh64(b1, b5);
        v[4] = Lanes::InterleaveLow64(b2, b6);
        v[5] = Lanes::InterleaveHigh64(b2, b6);
        v[6] = Lanes::InterleaveLow64(b3, b7);
        v[7] = Lanes::InterleaveHigh64(b3, b7);
    }

    // Both passes, on dequantized coefficients a row a vector; leaves the samples, less 128, a row a vector.
    template <bool FourByFour>
    static void Transform(V v[8])
    {
        // Columns 4 to 7 being zero too, so are the first pass's outputs there, rows 4 to 7 once turned.
        if constexpr (FourByFour) {
            PassOfFour<kConstBits - kPass1Bits>(v);
            Transpose(v);
            PassOfFour<kConstBits + kPass1Bits + 3>(v);
        } else {
            Pass<kConstBits - kPass1Bits>(v);
            Transpose(v);
            Pass<kConstBits + kPass1Bits + 3>(v);
        }
        Transpose(v);
    }
};
