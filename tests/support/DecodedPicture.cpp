#include "DecodedPicture.h"

#include "frame/JpegDecoder.h"

#include <algorithm>
#include <cstdlib>

DecodedPicture Decode(std::span<const std::uint8_t> jpeg)
{
    DecodedPicture picture;
    DecodeJpeg(jpeg, [&picture](int width, int height) {
        picture.width = width;
        picture.height = height;
        picture.stride = width * 3 + 1;
        picture.rows.resize(static_cast<std::size_t>(picture.stride) * height);
        return TPixelRows{picture.rows.data() + static_cast<std::size_t>(picture.stride) * (height - 1), -picture.stride};
    });
    return picture;
}

std::uint32_t DecodedPicture::Pixel(int x, int y) const
{
    const std::uint8_t* bgr = rows.data() + static_cast<std::size_t>(stride) * (height - 1 - y) + x * 3;
    return static_cast<std::uint32_t>(bgr[2]) << 16 | bgr[1] << 8 | bgr[0];
}

int LargestChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}
