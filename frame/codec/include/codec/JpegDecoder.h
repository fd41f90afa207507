#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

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

struct TPictureSize {
    int width;
    int height;
};

// What DecodeJpeg decodes: a sequential or progressive, Huffman-coded JPEG of 8-bit samples,
// one grey or three colour components (YCbCr, or RGB as an Adobe segment or the components'
// names say) sampled at whole ratios of 1 to 4, in any scans, restart markers included, of at
// most 4096 pixels a side; chroma is upsampled as libjpeg does by default. On any other data
// both raise EJpegError, naming the kinds of picture that they do not show, having written
// nothing outside the rows they were given and read nothing outside the data.

// The picture whole, straight into the rows that rowsFor gives.
void DecodeJpeg(std::span<const std::uint8_t> data, const TPixelRowsFor& rowsFor);
// The picture a band of rows at a time, each handed to bands as soon as it is whole, until
// bands wants no more: what lies below is neither decoded nor checked (CheckJpeg checks it all).
void DecodeJpeg(std::span<const std::uint8_t> data, TPixelBands& bands);

// Reads a picture as DecodeJpeg does, all of its data, but makes none of its pixels: raises what
// DecodeJpeg raises on the same data, and gives the picture's size.
TPictureSize CheckJpeg(std::span<const std::uint8_t> data);
