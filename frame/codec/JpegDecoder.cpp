#include "codec/JpegDecoder.h"

#include "JpegCoefficients.h"
#include "JpegHeaderReader.h"
#include "JpegRowBuilder.h"
#include "JpegScanDecoder.h"

#include <optional>

namespace {

// Each scan as its header says: the one scan of a whole sequential picture straight into the
// rows, the scans of any other into the coefficients kept until the last.
// Wine 10 calls window procedures with a 4-byte-aligned stack and the SSE2 paths keep 16-byte
// values on it: every decode enters here, which realigns it and so must never be inlined.
[[gnu::noinline, gnu::force_align_arg_pointer]] TPictureSize Decode(std::span<const std::uint8_t> data,
                                                                    TPixelBands* bands)
{
    JpegHeaderReader reader(data);
    std::optional<JpegRowBuilder> rows;
    std::optional<JpegCoefficients> coefficients;
    while (std::optional<JpegScan> scan = reader.NextScan()) {
        if (bands && !rows)
            rows.emplace(reader.Frame(), *bands);
        JpegScanDecoder decoder(data, reader.Frame(), *scan);
        if (scan->wholePicture) {
            if (!decoder.DecodeTo(rows ? &*rows : nullptr))
                break;
        } else {
            if (!coefficients)
                coefficients.emplace(reader.Frame());
            decoder.DecodeInto(*coefficients);
        }
        reader.ScanEndsAt(decoder.Position());
    }
    if (rows && coefficients)
        rows->BuildFrom(*coefficients);
    return {reader.Frame().width, reader.Frame().height};
}

} // namespace

void DecodeJpeg(std::span<const std::uint8_t> data, TPixelBands& bands)
{
    Decode(data, &bands);
}

void DecodeJpeg(std::span<const std::uint8_t> data, const TPixelRowsFor& rowsFor)
{
    // The whole picture is one place: each band's rows go where they stay.
    class WholePicture final : public TPixelBands {
    public:
        explicit WholePicture(const TPixelRowsFor& rowsFor) : rowsFor_(rowsFor) {}
        void Start(int width, int height, int) override { rows_ = rowsFor_(width, height); }
        std::uint8_t* Row(int y) override { return rows_.top + y * rows_.stride; }
        bool BandDone(int, int) override { return true; }

    private:
        const TPixelRowsFor& rowsFor_;
        TPixelRows rows_{};
    } whole(rowsFor);
    DecodeJpeg(data, whole);
}

TPictureSize CheckJpeg(std::span<const std::uint8_t> data)
{
    return Decode(data, nullptr);
}
