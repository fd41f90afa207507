/*
 * Enlarges one row of samples at a time, weighting the nearest input sample three to one against
 * the next nearest, or repeating samples for other factors. The rounding bias differs between
 * paired outputs, so that ties do not all go one way.
 */
#include "JpegUpsampling.h"

#include <algorithm>

void UpsampleTwiceAsWide(const std::uint8_t* in, int width, std::uint8_t* out)
{
    // At either end the sample stands in for its missing neighbour: 10, 20 becomes 10, 13, 17, 20.
    for (int x = 0; x < width; ++x) {
        const int near = in[x] * 3;
        *out++ = static_cast<std::uint8_t>((near + in[std::max(x - 1, 0)] + 1) >> 2);
        *out++ = static_cast<std::uint8_t>((near + in[std::min(x + 1, width - 1)] + 2) >> 2);
    }
}

void UpsampleTwiceAsHigh(const std::uint8_t* in, const std::uint8_t* neighbour, int width, bool lower,
                         std::uint8_t* out)
{
    const int bias = lower ? 2 : 1;
    for (int x = 0; x < width; ++x)
        out[x] = static_cast<std::uint8_t>((in[x] * 3 + neighbour[x] + bias) >> 2);
}

void UpsampleTwiceBothWays(const std::uint8_t* in, const std::uint8_t* neighbour, int width, std::uint8_t* out)
{
    // Each input column's vertical blend, then the same blend across: 16 times the sample.
    int previous = in[0] * 3 + neighbour[0];
    // Equal start values make the left edge its own neighbour; in[0] is read regardless, so width
    // must be at least 1.
    int current = previous;
    for (int x = 0; x < width; ++x) {
        const int next = x + 1 < width ? in[x + 1] * 3 + neighbour[x + 1] : current;
        *out++ = static_cast<std::uint8_t>((current * 3 + previous + 8) >> 4);
        *out++ = static_cast<std::uint8_t>((current * 3 + next + 7) >> 4);
        previous = current;
        current = next;
    }
}

void UpsampleByRepeating(const std::uint8_t* in, int factor, int outWidth, std::uint8_t* out)
{
    for (int x = 0; x < outWidth; ++x)
        out[x] = in[x / factor];
}
