#pragma once

#include "JpegBlockSink.h"
#include "JpegCoefficients.h"
#include "JpegFrame.h"
#include "JpegInverseDct.h"
#include "codec/PixelBands.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Builds the picture's rows from its blocks: each block's coefficients transformed into its
// component's samples, which are held for one row of units (for three where the upsampling
// blends rows with their neighbours), upsampled, turned into blue, green and red, and handed to
// the bands a unit row at a time.
class JpegRowBuilder final : public JpegBlockSink {
public:
    // Tells the bands the picture's size.
    JpegRowBuilder(const JpegFrame& frame, TPixelBands& bands);

    JpegBlock& Coefficients() override { return transforms_.Coefficients(); }
    void Block(int component, int blockRow, int blockColumn, int unitRow, int last) override
    {
        Plane& plane = planes_[static_cast<std::size_t>(component)];
        transforms_.Transform(QuantTable(component),
                              plane.BlockSamples(blockRow, blockColumn, unitRow, unitRow % RingUnits()), plane.stride,
                              last);
    }
    // Gives whether the bands want more rows.
    bool UnitRowDone(int unitRow) override;
    // The whole picture from the coefficients of its scans, as long as the bands want rows.
    void BuildFrom(const JpegCoefficients& coefficients);

private:
    struct Plane {
        const JpegComponent* component = nullptr;
        std::vector<std::uint8_t> samples;
        int stride = 0;
        int ringRows = 0;
        std::vector<std::uint8_t> fullRow; // one upsampled row
        std::vector<std::uint16_t> sums;   // the upsampling's scratch row

        std::uint8_t* SampleRow(int row)
        {
            row = std::clamp(row, 0, component->height - 1);
            return samples.data() + static_cast<std::size_t>(row % ringRows) * static_cast<std::size_t>(stride);
        }
        // Where the block at blockRow of unit row unitRow goes, the ring's place of that unit row given.
        std::uint8_t* BlockSamples(int blockRow, int blockColumn, int unitRow, int ringUnit)
        {
            const int ringRow = (ringUnit * component->down + blockRow - unitRow * component->down) * 8;
            return samples.data() + static_cast<std::size_t>(ringRow) * static_cast<std::size_t>(stride) +
                   static_cast<std::size_t>(blockColumn) * 8;
        }
    };

    const std::array<std::uint16_t, 64>& QuantTable(int component) const
    {
        return frame_
            .quantTables[static_cast<std::size_t>(frame_.components[static_cast<std::size_t>(component)].quantTable)];
    }
    int RingUnits() const { return blendsRows_ ? 3 : 1; }
    bool OutputUnitRow(int unitRow);
    const std::uint8_t* FullRow(Plane& plane, int y);

    const JpegFrame& frame_;
    const bool blendsRows_;
    TPixelBands& bands_;
    std::vector<Plane> planes_;
    JpegInverseDcts transforms_;
};
