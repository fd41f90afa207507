#pragma once

// The decoder's fast paths use SSE2, which every processor that runs Windows 8 or later has;
// on any other processor, and in a build with KORVANE_JPEG_PLAIN, it takes plain C++ paths that
// give the same pixels.
#if (defined(__i386__) || defined(__x86_64__)) && !defined(KORVANE_JPEG_PLAIN)
#define KORVANE_JPEG_SSE2 1
#define KORVANE_SSE2 __attribute__((target("sse2")))

#include <emmintrin.h>

#include <cstdint>

bool ProcessorHasSse2();

// Two 16-bit constants in every 32-bit lane, a in the low half and b in the high half: for
// _mm_madd_epi16 on lanes of x and y interleaved, a * x + b * y.
KORVANE_SSE2 inline __m128i Pair(std::int32_t a, std::int32_t b)
{
    return _mm_set1_epi32(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(b) << 16 | (static_cast<std::uint32_t>(a) & 0xFFFF)));
}
#endif
