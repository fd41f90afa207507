#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Where a decoded picture goes: rows of three bytes a pixel (blue, green, red, as a 24-bit DIB
// holds them), the top row first in memory or last, as the stride says.
struct TPixelRows {
    std::uint8_t* top;     // the top row's first byte
    std::ptrdiff_t stride; // from a row's first byte to the next row's
};

// Asked once the picture's size is known: room for that many rows of that many pixels.
using TPixelRowsFor = std::function<TPixelRows(int width, int height)>;

// Where a picture goes a band of rows at a time, so that it need not be held whole.
class TPixelBands {
public:
    // Once the picture's size is known, with the most rows that a band has.
    virtual void Start(int width, int height, int bandRows) = 0;
    // Where row y goes: three bytes a pixel, blue, green, red. Only the rows of one band are
    // asked for before it is done.
    virtual std::uint8_t* Row(int y) = 0;
    // Rows first to end (exclusive) are whole; the next band may take their place. Gives whether
    // more rows are wanted: a paint needs none below its area.
    virtual bool BandDone(int first, int end) = 0;

protected:
    ~TPixelBands() = default;
};
