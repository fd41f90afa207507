#pragma once

#include "codec/PixelBands.h"

#include <cstdint>
#include <span>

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
