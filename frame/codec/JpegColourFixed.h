#pragma once

#include <cstdint>

// The colour conversion's fixed point, shared by every path: 16 fraction bits, rounded as libjpeg rounds.
constexpr int kColourScaleBits = 16;
constexpr std::int32_t kColourHalf = 1 << (kColourScaleBits - 1);
consteval std::int32_t ColourFix(double x)
{
    return static_cast<std::int32_t>(x * (1 << kColourScaleBits) + 0.5);
}
