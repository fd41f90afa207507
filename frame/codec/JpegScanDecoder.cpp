#include "JpegScanDecoder.h"

#include "JpegFailure.h"

#include <algorithm>

JpegScanDecoder::JpegScanDecoder(std::span<const std::uint8_t> data, const JpegFrame& frame, JpegScan& scan)
    : data_(data), frame_(frame), scan_(scan)
{
    ResetAt(scan.data);
}

bool JpegScanDecoder::DecodeTo(JpegBlockSink* sink)
{
    // Without a sink the coefficients go nowhere: they are written and never read.
    JpegBlock unread;
    for (int unitRow = 0; unitRow < frame_.unitsHigh; ++unitRow) {
        DecodeUnitRow(unitRow, [this, sink, unitRow, &unread](JpegScanComponent& component, int row, int column) {
            if (sink) {
                const int last = DecodeBlock(component, sink->Coefficients());
                sink->Block(component.index, row, column, unitRow, last);
            } else {
                DecodeBlock(component, unread);
            }
        });
        if (sink && !sink->UnitRowDone(unitRow))
            return false;
    }
    return true;
}

void JpegScanDecoder::DecodeInto(JpegCoefficients& coefficients)
{
    for (int unitRow = 0; unitRow < frame_.unitsHigh; ++unitRow)
        DecodeUnitRow(unitRow, [this, &coefficients](JpegScanComponent& component, int row, int column) {
            JpegBlock& block = coefficients.At(component.index, row, column);
            if (!frame_.progressive) {
                block = JpegBlock{};
                DecodeBlock(component, block);
            } else if (scan_.first == 0) {
                DecodeDcBits(component, block);
            } else if (scan_.high == 0) {
                DecodeFirstBands(component, block);
            } else {
                RefineBands(component, block);
            }
        });
}

// The blocks of one row of units, each given to `block` with its component, block row and
// column. A scan of one component covers the blocks that hold its samples, one at a time; a
// scan of several covers whole units.
template <typename BlockHandler>
void JpegScanDecoder::DecodeUnitRow(int unitRow, const BlockHandler& block)
{
    if (scan_.components.size() == 1) {
        JpegScanComponent& scanned = scan_.components.front();
        const JpegComponent& component = frame_.components[static_cast<std::size_t>(scanned.index)];
        const int lastRow = std::min((unitRow + 1) * component.down, component.blocksHigh);
        for (int row = unitRow * component.down; row < lastRow; ++row)
            for (int column = 0; column < component.blocksWide; ++column) {
                CountRestart();
                block(scanned, row, column);
            }
        return;
    }
    for (int unit = 0; unit < frame_.unitsWide; ++unit) {
        CountRestart();
        for (JpegScanComponent& scanned : scan_.components) {
            const JpegComponent& component = frame_.components[static_cast<std::size_t>(scanned.index)];
            for (int y = 0; y < component.down; ++y)
                for (int x = 0; x < component.across; ++x)
                    block(scanned, unitRow * component.down + y, unit * component.across + x);
        }
    }
}

namespace {

int DcDifference(const JpegScanComponent& component, JpegBits& bits)
{
    const int size = component.dcTable->Symbol(bits);
    if (size > 16)
        FailJpeg();
    return size ? bits.Extended(size) : 0;
}

} // namespace

// A whole block of a sequential scan; gives a zig-zag place that no coefficient lies beyond,
// 0 where the block has only its DC term.
[[gnu::noinline]] int JpegScanDecoder::DecodeBlock(JpegScanComponent& component, JpegBlock& coefficients)
{
    // A copy that the compiler can keep in registers, not one it must write back at every store.
    JpegBits bits = *bits_;
    component.dcPredictor = static_cast<std::int16_t>(component.dcPredictor + DcDifference(component, bits));
    coefficients[0] = static_cast<std::int16_t>(component.dcPredictor);
    const JpegHuffmanTable& table = *component.acTable;
    int k = 1;
    while (k < 64) {
        if (const int entry = table.ShortCoefficient(bits)) {
            k += (entry >> 4) & 0x0F;
            bits.Skip(entry & 0x0F);
            if (k > 63)
                FailJpeg();
            coefficients[kZigZag[static_cast<std::size_t>(k++)]] = static_cast<std::int16_t>(entry >> 8);
            continue;
        }
        const int symbol = table.Symbol(bits);
        const int run = symbol >> 4;
        const int size = symbol & 0x0F;
        if (size == 0) {
            if (run != 15)
                break; // end of block
            k += 16;
            continue;
        }
        k += run;
        if (k > 63)
            FailJpeg();
        coefficients[kZigZag[static_cast<std::size_t>(k++)]] = static_cast<std::int16_t>(bits.Extended(size));
    }
    *bits_ = bits;
    return std::min(k - 1, 63);
}

// A progressive scan's DC term: its first bits, or the next bit of it.
void JpegScanDecoder::DecodeDcBits(JpegScanComponent& component, JpegBlock& coefficients)
{
    if (scan_.high == 0) {
        component.dcPredictor = static_cast<std::int16_t>(component.dcPredictor + DcDifference(component, *bits_));
        coefficients[0] = static_cast<std::int16_t>(component.dcPredictor * (1 << scan_.low));
    } else if (bits_->Bit()) {
        coefficients[0] = static_cast<std::int16_t>(coefficients[0] | 1 << scan_.low);
    }
}

// A progressive scan's first bits of AC coefficients first..last; a run of blocks with none
// left (an end-of-band run) may cover many blocks.
[[gnu::noinline]] void JpegScanDecoder::DecodeFirstBands(const JpegScanComponent& component, JpegBlock& coefficients)
{
    if (endOfBands_ > 0) {
        --endOfBands_;
        return;
    }
    const JpegHuffmanTable& table = *component.acTable;
    for (int k = scan_.first; k <= scan_.last;) {
        const int symbol = table.Symbol(*bits_);
        const int run = symbol >> 4;
        const int size = symbol & 0x0F;
        if (size == 0) {
            if (run < 15) {
                endOfBands_ = (1 << run) - 1 + (run ? bits_->Bits(run) : 0);
                return;
            }
            k += 16;
            continue;
        }
        k += run;
        if (k > scan_.last)
            FailJpeg();
        coefficients[kZigZag[static_cast<std::size_t>(k++)]] =
            static_cast<std::int16_t>(bits_->Extended(size) * (1 << scan_.low));
    }
}

// A progressive scan's next bit of AC coefficients first..last: one bit for each coefficient
// already known, and the new ones with their sign, as in libjpeg.
[[gnu::noinline]] void JpegScanDecoder::RefineBands(const JpegScanComponent& component, JpegBlock& coefficients)
{
    const int plus = 1 << scan_.low;
    const int minus = -plus;
    const auto refine = [&](std::int16_t& coefficient) {
        if (bits_->Bit() && (coefficient & plus) == 0)
            coefficient = static_cast<std::int16_t>(coefficient + (coefficient >= 0 ? plus : minus));
    };
    int k = scan_.first;
    if (endOfBands_ == 0) {
        const JpegHuffmanTable& table = *component.acTable;
        for (; k <= scan_.last; ++k) {
            const int symbol = table.Symbol(*bits_);
            int run = symbol >> 4;
            const int size = symbol & 0x0F;
            int value = 0;
            if (size != 0) {
                if (size != 1)
                    FailJpeg();
                value = bits_->Bit() ? plus : minus;
            } else if (run != 15) {
                endOfBands_ = (1 << run) + (run ? bits_->Bits(run) : 0);
                break;
            }
            // Past run zero coefficients, refining the known ones on the way, to the new one's place.
            for (; k <= scan_.last; ++k) {
                std::int16_t& coefficient = coefficients[kZigZag[static_cast<std::size_t>(k)]];
                if (coefficient != 0)
                    refine(coefficient);
                else if (--run < 0)
                    break;
            }
            if (value != 0) {
                if (k > scan_.last)
                    FailJpeg();
                coefficients[kZigZag[static_cast<std::size_t>(k)]] = static_cast<std::int16_t>(value);
            }
        }
    }
    if (endOfBands_ > 0) {
        for (; k <= scan_.last; ++k) {
            std::int16_t& coefficient = coefficients[kZigZag[static_cast<std::size_t>(k)]];
            if (coefficient != 0)
                refine(coefficient);
        }
        --endOfBands_;
    }
}
