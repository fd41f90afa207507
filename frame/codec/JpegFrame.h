#pragma once

#include "JpegEntropy.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What a picture's headers say, as the header reader finds them: its frame with its components,
// its quantization tables, its colour, and each scan's header. The scan decoder and the row
// builder work from it.

// The natural (row by row) place of each coefficient in zig-zag order.
inline constexpr std::array<std::uint8_t, 64> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

using JpegBlock = std::array<std::int16_t, 64>;

enum class JpegUpsampling { None, TwiceAsWide, TwiceAsHigh, TwiceBothWays, Repeating };

struct JpegComponent {
    int id = 0;
    int across = 1; // sampling factors
    int down = 1;
    int quantTable = 0;
    int width = 0; // samples that lie in the picture
    int height = 0;
    int blocksWide = 0; // blocks that hold those samples
    int blocksHigh = 0;
    int unitBlocksWide = 0; // blocks in whole units of the picture
    int unitBlocksHigh = 0;
    JpegUpsampling upsampling = JpegUpsampling::None;
};

struct JpegFrame {
    int width = 0;
    int height = 0;
    bool progressive = false;
    int mostAcross = 1; // the largest sampling factors: a unit is 8 times as many pixels
    int mostDown = 1;
    int unitsWide = 0;
    int unitsHigh = 0;
    int restartInterval = 0;
    bool jfif = false;
    bool adobe = false;
    int adobeTransform = 0;
    std::vector<JpegComponent> components;
    std::array<std::array<std::uint16_t, 64>, 4> quantTables{};

    // Whether a component's upsampling blends rows with their neighbours above and below.
    bool BlendsRows() const
    {
        for (const JpegComponent& component : components)
            if (component.upsampling == JpegUpsampling::TwiceAsHigh ||
                component.upsampling == JpegUpsampling::TwiceBothWays)
                return true;
        return false;
    }

    // As libjpeg decides: a JFIF picture is YCbCr; otherwise Adobe's segment says, or else
    // components named R, G and B.
    bool IsRgb() const
    {
        if (jfif)
            return false;
        if (adobe)
            return adobeTransform == 0;
        return components[0].id == 'R' && components[1].id == 'G' && components[2].id == 'B';
    }
};

struct JpegScanComponent {
    int index; // in the frame's components
    const JpegHuffmanTable* dcTable;
    const JpegHuffmanTable* acTable;
    int dcPredictor = 0;
};

struct JpegScan {
    std::vector<JpegScanComponent> components;
    int first = 0; // the band of coefficients, in zig-zag order
    int last = 63;
    int high = 0; // successive approximation: the bit before and of this scan
    int low = 0;
    // A sequential scan of every component that comes first: the picture's only one, decoded
    // straight into its rows.
    bool wholePicture = false;
    std::size_t data = 0; // where its entropy-coded data starts
};
