#include "DecodedPicture.h"

#include "FileBytes.h"

#include "codec/JpegDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

DecodedPicture Decode(std::span<const std::uint8_t> jpeg)
{
    DecodedPicture picture;
    DecodeJpeg(jpeg, [&picture](int width, int height) {
        picture.width = width;
        picture.height = height;
        picture.stride = width * 3 + 1;
        picture.rows.resize(static_cast<std::size_t>(picture.stride) * height);
        return TPixelRows{picture.rows.data() + static_cast<std::size_t>(picture.stride) * (height - 1),
                          -picture.stride};
    });
    return picture;
}

DecodedPicture DecodeByBands(std::span<const std::uint8_t> jpeg, int rowsWanted)
{
    class Bands final : public TPixelBands {
    public:
        explicit Bands(int rowsWanted) : rowsWanted_(rowsWanted) {}
        void Start(int width, int height, int bandRows) override
        {
            picture.width = width;
            picture.height = height;
            picture.stride = width * 3 + 1;
            picture.rows.resize(static_cast<std::size_t>(picture.stride) * height);
            bandRows_ = bandRows;
            band_.resize(static_cast<std::size_t>(width) * 3 * bandRows);
        }
        // Band rows are packed without padding, unlike the picture's rows, so offsets here use
        // width * 3 and not the stride.
        std::uint8_t* Row(int y) override
        {
            if (Enough())
                throw std::logic_error("row " + std::to_string(y) + " asked for once no more were wanted");
            if (y < first_ || y >= first_ + bandRows_ || y >= picture.height)
                throw std::logic_error("row " + std::to_string(y) + " outside the band from " + std::to_string(first_));
            return band_.data() + static_cast<std::size_t>(y - first_) * picture.width * 3;
        }
        // Checks that the band starts where the last one ended, then copies it out upside down.
        // With 20 rows in bands of 8 the calls are 0 to 8, 8 to 16 and 16 to 20. If 10 rows are
        // wanted, the second call gives false, as 16 rows are then done.
        bool BandDone(int first, int end) override
        {
            if (Enough() || first != first_ || end <= first || end > std::min(first + bandRows_, picture.height))
                throw std::logic_error("band " + std::to_string(first) + " to " + std::to_string(end) + " where " +
                                       std::to_string(first_) + " was next");
            for (int y = first; y < end; ++y)
                std::copy_n(band_.data() + static_cast<std::size_t>(y - first) * picture.width * 3, picture.width * 3,
                            picture.rows.data() + static_cast<std::size_t>(picture.stride) * (picture.height - 1 - y));
            first_ = end;
            return !Enough();
        }
        int RowsDone() const { return first_; }
        // A negative rowsWanted is never reached, so the whole picture is taken.
        bool Enough() const { return rowsWanted_ >= 0 && first_ >= rowsWanted_; }
        DecodedPicture picture;

    private:
        int rowsWanted_;
        int bandRows_ = 0;
        int first_ = 0;
        std::vector<std::uint8_t> band_;
    } bands(rowsWanted);
    DecodeJpeg(jpeg, bands);
    // Stopping short of the full height is accepted only when the wanted rows are done.
    if (bands.RowsDone() != bands.picture.height && !bands.Enough())
        throw std::logic_error("the bands ended at row " + std::to_string(bands.RowsDone()));
    return bands.picture;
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
        largest =
            std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

int ChannelDifferenceSum(std::uint32_t a, std::uint32_t b)
{
    int sum = 0;
    for (int shift : {0, 8, 16})
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

ReferencePicture ReadNetpbm(const std::filesystem::path& path)
{
    std::istringstream file(ReadFileBytes(path));
    std::string magic;
    int maximum = 0;
    ReferencePicture picture;
    file >> magic >> picture.width >> picture.height >> maximum;
    // Takes the single whitespace character between the header and the pixel bytes; left in, it
    // would shift every sample by one.
    file.get();
    const bool grey = magic == "P5";
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const std::uint32_t r = static_cast<unsigned char>(file.get());
        const std::uint32_t g = grey ? r : static_cast<unsigned char>(file.get());
        const std::uint32_t b = grey ? r : static_cast<unsigned char>(file.get());
        picture.pixels.push_back(r << 16 | g << 8 | b);
    }
    return picture;
}
