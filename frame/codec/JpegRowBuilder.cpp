/*
 * Gathers transformed blocks into sample planes and puts out finished picture rows. Blocks arrive
 * either one by one through the sink interface or all from kept coefficients in BuildFrom; both
 * ways end each unit row in UnitRowDone, which has OutputUnitRow upsample and convert its rows.
 * Each plane is a ring of one or three unit rows whose places are reused, so unit rows must come
 * in order from 0.
 */
#include "JpegRowBuilder.h"

#include "JpegColour.h"
#include "JpegUpsampling.h"

#include <array>

// Each plane keeps a pointer into frame.components, so the frame must outlive the builder and its
// components must not move.
JpegRowBuilder::JpegRowBuilder(const JpegFrame& frame, TPixelBands& bands)
    : frame_(frame), blendsRows_(frame.BlendsRows()), bands_(bands), planes_(frame.components.size())
{
    for (std::size_t i = 0; i < planes_.size(); ++i) {
        Plane& plane = planes_[i];
        const JpegComponent& component = frame.components[i];
        plane.component = &component;
        plane.stride = component.unitBlocksWide * 8;
        // With blending and two block rows a unit, 3 * 8 * 2 = 48 rows; without blending and with
        // one, 8.
        plane.ringRows = RingUnits() * 8 * component.down;
        // The upsampling reads whole groups of samples, up to 16 bytes past a row's last.
        plane.samples.resize(static_cast<std::size_t>(plane.stride) * static_cast<std::size_t>(plane.ringRows) + 16);
        // A component that needs no upsampling is read straight from its ring and gets no row
        // buffers.
        if (component.upsampling != JpegUpsampling::None) {
            plane.fullRow.resize(static_cast<std::size_t>(frame.unitsWide) * 8 *
                                     static_cast<std::size_t>(frame.mostAcross) +
                                 kUpsamplingSlack);
            plane.sums.resize(static_cast<std::size_t>(component.width) + kUpsamplingSlack);
        }
    }
    bands_.Start(frame.width, frame.height, 8 * frame.mostDown);
}

// Where the upsampling blends a row with the one below it, a unit row's last rows need the next
// unit row's first: the rows are put out one unit row late, the last with it.
bool JpegRowBuilder::UnitRowDone(int unitRow)
{
    // Rows are read from the planes right after this, so no transform may still be pending.
    transforms_.Finish();
    if (!blendsRows_)
        return OutputUnitRow(unitRow);
    // With three unit rows, call 0 puts out nothing, call 1 puts out unit row 0, and call 2 unit
    // rows 1 and 2. Unit row 1 then needs rows of 0 and 2, hence the ring of three.
    if (unitRow > 0 && !OutputUnitRow(unitRow - 1))
        return false;
    return unitRow < frame_.unitsHigh - 1 || OutputUnitRow(unitRow);
}

void JpegRowBuilder::BuildFrom(const JpegCoefficients& coefficients)
{
    for (int unitRow = 0; unitRow < frame_.unitsHigh; ++unitRow) {
        for (std::size_t index = 0; index < planes_.size(); ++index) {
            Plane& plane = planes_[index];
            const int component = static_cast<int>(index);
            const auto& quant = QuantTable(component);
            const int down = plane.component->down;
            for (int row = unitRow * down; row < (unitRow + 1) * down; ++row)
                for (int column = 0; column < plane.component->unitBlocksWide; ++column) {
                    // Copied because the transform zeroes the block it works on, while the kept
                    // coefficients are const.
                    transforms_.Coefficients() = coefficients.At(component, row, column);
                    // 63 is the last zig-zag place: nothing here tracks where a block's
                    // coefficients end. In a ring of three, unit row 4 takes place 1, over unit
                    // row 1, which is out by then.
                    transforms_.Transform(quant, plane.BlockSamples(row, column, unitRow, unitRow % RingUnits()),
                                          plane.stride, 63);
                }
        }
        if (!UnitRowDone(unitRow))
            return;
    }
}

// The picture's rows of one row of units, from the samples of that unit row and its neighbours.
bool JpegRowBuilder::OutputUnitRow(int unitRow)
{
    const int first = unitRow * 8 * frame_.mostDown;
    // The last unit row may reach past the picture: at 16 rows a unit and a height of 50, unit row
    // 3 gives only rows 48 and 49.
    const int last = std::min(frame_.height, first + 8 * frame_.mostDown);
    for (int y = first; y < last; ++y) {
        std::array<const std::uint8_t*, 3> rows{};
        for (std::size_t i = 0; i < planes_.size(); ++i)
            rows[i] = FullRow(planes_[i], y);
        std::uint8_t* out = bands_.Row(y);
        if (planes_.size() == 1)
            GreyToBgr(rows[0], frame_.width, out);
        else if (frame_.IsRgb())
            RgbToBgr(rows[0], rows[1], rows[2], frame_.width, out);
        else
            YCbCrToBgr(rows[0], rows[1], rows[2], frame_.width, out);
    }
    return first >= last || bands_.BandDone(first, last);
}

// The pointer leads into the ring or into the plane's own fullRow, so the next call for the same
// plane may overwrite it, but calls for other planes don't.
const std::uint8_t* JpegRowBuilder::FullRow(Plane& plane, int y)
{
    const JpegComponent& component = *plane.component;
    const int row = y / (frame_.mostDown / component.down);
    // When doubling in height, an odd y lies nearer the row below: y = 5 blends row 2 with 3, y =
    // 4 row 2 with 1. SampleRow clamps at the top and bottom, where the edge row blends with
    // itself.
    const bool lower = y % 2 != 0;
    switch (component.upsampling) {
    case JpegUpsampling::None:
        return plane.SampleRow(y);
    case JpegUpsampling::TwiceAsWide:
        UpsampleTwiceAsWide(plane.SampleRow(y), component.width, plane.sums.data(), plane.fullRow.data());
        break;
    case JpegUpsampling::TwiceAsHigh:
        UpsampleTwiceAsHigh(plane.SampleRow(row), plane.SampleRow(lower ? row + 1 : row - 1), component.width, lower,
                            plane.fullRow.data());
        break;
    case JpegUpsampling::TwiceBothWays:
        UpsampleTwiceBothWays(plane.SampleRow(row), plane.SampleRow(lower ? row + 1 : row - 1), component.width,
                              plane.sums.data(), plane.fullRow.data());
        break;
    case JpegUpsampling::Repeating:
        UpsampleByRepeating(plane.SampleRow(row), frame_.mostAcross / component.across, frame_.width,
                            plane.fullRow.data());
        break;
    }
    return plane.fullRow.data();
}
