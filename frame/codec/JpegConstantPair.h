#pragma once

#include <cstdint>

// Two 16-bit constants in one 32-bit lane, a in the low half and b in the high half: a
// multiply-add of the lanes of x and y interleaved gives a * x + b * y. Internal to each file
// that includes it, as the wide files want of everything they share.
namespace {
constexpr std::int32_t ConstantPair(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b) << 16 | (static_cast<std::uint32_t>(a) & 0xFFFF));
}
} // namespace
