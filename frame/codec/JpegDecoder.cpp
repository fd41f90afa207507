#include "codec/JpegDecoder.h"

#include "JpegColour.h"
#include "JpegEntropy.h"
#include "JpegInverseDct.h"
#include "JpegUpsampling.h"
#include "codec/JpegError.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A kind of JPEG picture that encoders write but this decoder does not show.
[[noreturn]] void Refuse(const char* kind)
{
    std::string message = "The picture is ";
    message += kind;
    message += " and cannot be shown";
    throw EJpegError(std::move(message));
}

// The natural (row by row) place of each coefficient in zig-zag order.
constexpr std::array<std::uint8_t, 64> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Far larger than the window's picture, and small enough that the rows it is decoded into, three
// bytes a pixel, hold fewer bytes than 32 bits count.
constexpr int kLargestSide = 4096;
// As libjpeg: an interleaved scan's unit holds at most ten blocks.
constexpr int kLargestUnit = 10;

using Block = std::array<std::int16_t, 64>;
// Zig-zag places 0 to 9 all lie in a block's top left 4 x 4; place 10 is the first below it.
constexpr int kLastOfFourByFour = 9;

enum class Upsampling { None, TwiceAsWide, TwiceAsHigh, TwiceBothWays, Repeating };

struct Component {
    int id = 0;
    int across = 1; // sampling factors
    int down = 1;
    int quantTable = 0;
    const JpegHuffmanTable* dcTable = nullptr; // the current scan's
    const JpegHuffmanTable* acTable = nullptr;
    int dcPredictor = 0;
    int width = 0; // samples that lie in the picture
    int height = 0;
    int blocksWide = 0; // blocks that hold those samples
    int blocksHigh = 0;
    int unitBlocksWide = 0; // blocks in whole units of the picture
    int unitBlocksHigh = 0;
    Upsampling upsampling = Upsampling::None;
    // Pictures of several scans: every block's coefficients until the last scan.
    std::vector<Block> coefficients;
    // The samples of one unit row, or of three where the upsampling blends rows with their
    // neighbours above and below.
    std::vector<std::uint8_t> samples;
    int stride = 0;
    int ringRows = 0;
    std::vector<std::uint8_t> fullRow; // one upsampled row
    std::vector<std::uint16_t> sums;   // the upsampling's scratch row

    std::uint8_t* SampleRow(int row)
    {
        row = std::clamp(row, 0, height - 1);
        return samples.data() + static_cast<std::size_t>(row % ringRows) * static_cast<std::size_t>(stride);
    }
    // Where the block at blockRow of unit row unitRow goes, the ring's place of that unit row given.
    std::uint8_t* BlockSamples(int blockRow, int blockColumn, int unitRow, int ringUnit)
    {
        const int ringRow = (ringUnit * down + blockRow - unitRow * down) * 8;
        return samples.data() + static_cast<std::size_t>(ringRow) * static_cast<std::size_t>(stride) +
               static_cast<std::size_t>(blockColumn) * 8;
    }
    Block& Coefficients(int blockRow, int blockColumn)
    {
        return coefficients[static_cast<std::size_t>(blockRow) * static_cast<std::size_t>(unitBlocksWide) +
                            static_cast<std::size_t>(blockColumn)];
    }
};

struct Scan {
    std::vector<Component*> components;
    int first = 0; // the band of coefficients, in zig-zag order
    int last = 63;
    int high = 0; // successive approximation: the bit before and of this scan
    int low = 0;
};

class Decoder {
public:
    // Without bands, the picture is read whole and nothing is made of it.
    Decoder(std::span<const std::uint8_t> data, TPixelBands* bands) : data_(data), bands_(bands) {}

    TPictureSize Size() const { return {width_, height_}; }

    void Decode()
    {
        if (Byte() != 0xFF || Byte() != 0xD8)
            FailJpeg();
        for (;;) {
            const int marker = NextMarker();
            if (marker == 0xD9)
                break;
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
                continue; // markers without a segment
            const std::size_t start = position_;
            const int length = Word();
            if (length < 2)
                FailJpeg();
            const std::size_t end = start + static_cast<std::size_t>(length);
            if (end > data_.size())
                FailJpeg();
            switch (marker) {
            case 0xC0:
            case 0xC1: ReadFrame(false); break;
            case 0xC2: ReadFrame(true); break;
            case 0xC3: Refuse("a lossless JPEG");
            case 0xC5:
            case 0xC6:
            case 0xC7:
            case 0xDE:
            case 0xDF: Refuse("a hierarchical JPEG");
            case 0xC9:
            case 0xCA:
            case 0xCB:
            case 0xCC:
            case 0xCD:
            case 0xCE:
            case 0xCF: Refuse("an arithmetic-coded JPEG");
            case 0xC4: ReadHuffmanTables(end); break;
            case 0xDB: ReadQuantTables(end); break;
            case 0xDD: restartInterval_ = Word(); break;
            case 0xE0: jfif_ = jfif_ || SegmentStartsWith(end, "JFIF\0"); break;
            case 0xEE: ReadAdobe(end); break;
            case 0xDA:
                ReadScan();
                continue;
            default: break; // application data and comments
            }
            position_ = end;
        }
        if (!scanned_)
            FailJpeg();
        if (bands_ && !components_.front().coefficients.empty())
            OutputFromCoefficients();
    }

private:
    std::uint8_t Byte()
    {
        if (position_ >= data_.size())
            FailJpeg();
        return data_[position_++];
    }
    int Word()
    {
        const int high = Byte();
        return high << 8 | Byte();
    }
    int NextMarker()
    {
        if (Byte() != 0xFF)
            FailJpeg();
        int marker = Byte();
        while (marker == 0xFF)
            marker = Byte();
        return marker;
    }
    bool SegmentStartsWith(std::size_t end, std::string_view text) const
    {
        return end - position_ >= text.size() && std::equal(text.begin(), text.end(), data_.begin() + static_cast<std::ptrdiff_t>(position_));
    }
    // Where the entropy-coded data that starts at position_ ends: the next marker, or the end.
    std::size_t MarkerAfter(std::size_t from) const
    {
        for (std::size_t at = from; at + 1 < data_.size(); ++at)
            if (data_[at] == 0xFF && data_[at + 1] != 0x00)
                return at;
        return data_.size();
    }

    void ReadAdobe(std::size_t end)
    {
        if (SegmentStartsWith(end, "Adobe") && end - position_ >= 12) {
            adobe_ = true;
            adobeTransform_ = data_[position_ + 11];
        }
    }

    void ReadFrame(bool progressive)
    {
        if (!components_.empty()) // one frame a picture: the rows are asked for at the first
            FailJpeg();
        progressive_ = progressive;
        const int precision = Byte();
        height_ = Word();
        width_ = Word();
        const int count = Byte();
        if (precision != 8)
            Refuse(precision == 12 ? "a JPEG of 12-bit samples" : "a JPEG of samples other than 8 bits");
        if (count == 4)
            Refuse("a four-colour (CMYK) JPEG");
        if (width_ <= 0 || height_ <= 0 || (count != 1 && count != 3))
            FailJpeg();
        if (width_ > kLargestSide || height_ > kLargestSide)
            Refuse("a JPEG larger than 4096 pixels a side");
        components_.resize(static_cast<std::size_t>(count));
        for (auto component = components_.begin(); component != components_.end(); ++component) {
            component->id = Byte();
            const int sampling = Byte();
            component->across = sampling >> 4;
            component->down = sampling & 0x0F;
            component->quantTable = Byte();
            const int id = component->id;
            if (component->across < 1 || component->across > 4 || component->down < 1 || component->down > 4 ||
                component->quantTable > 3 || std::any_of(components_.begin(), component, [id](const Component& c) { return c.id == id; }))
                FailJpeg();
            mostAcross_ = std::max(mostAcross_, component->across);
            mostDown_ = std::max(mostDown_, component->down);
        }
        unitsWide_ = (width_ + 8 * mostAcross_ - 1) / (8 * mostAcross_);
        unitsHigh_ = (height_ + 8 * mostDown_ - 1) / (8 * mostDown_);
        for (Component& component : components_) {
            if (mostAcross_ % component.across || mostDown_ % component.down)
                Refuse("a JPEG with fractional colour sampling");
            component.width = (width_ * component.across + mostAcross_ - 1) / mostAcross_;
            component.height = (height_ * component.down + mostDown_ - 1) / mostDown_;
            component.blocksWide = (component.width + 7) / 8;
            component.blocksHigh = (component.height + 7) / 8;
            component.unitBlocksWide = unitsWide_ * component.across;
            component.unitBlocksHigh = unitsHigh_ * component.down;
            component.stride = component.unitBlocksWide * 8;
            component.upsampling = UpsamplingOf(component);
            if (component.upsampling != Upsampling::None) {
                component.fullRow.resize(static_cast<std::size_t>(unitsWide_) * 8 * static_cast<std::size_t>(mostAcross_) + kUpsamplingSlack);
                component.sums.resize(static_cast<std::size_t>(component.width) + kUpsamplingSlack);
            }
            late_ = late_ || component.upsampling == Upsampling::TwiceAsHigh || component.upsampling == Upsampling::TwiceBothWays;
        }
        if (!bands_)
            return;
        for (Component& component : components_) {
            component.ringRows = RingUnits() * 8 * component.down;
            // The upsampling reads whole groups of samples, up to 16 bytes past a row's last.
            component.samples.resize(static_cast<std::size_t>(component.stride) * static_cast<std::size_t>(component.ringRows) + 16);
        }
        bands_->Start(width_, height_, 8 * mostDown_);
    }

    // As libjpeg chooses by default: triangle-weighted for factors of two (across only where
    // there are more than two samples), repeated samples for the rest.
    Upsampling UpsamplingOf(const Component& component) const
    {
        const int across = mostAcross_ / component.across;
        const int down = mostDown_ / component.down;
        if (across == 1 && down == 1)
            return Upsampling::None;
        if (across == 2 && down == 1 && component.width > 2)
            return Upsampling::TwiceAsWide;
        if (across == 2 && down == 2 && component.width > 2)
            return Upsampling::TwiceBothWays;
        if (across == 1 && down == 2)
            return Upsampling::TwiceAsHigh;
        return Upsampling::Repeating;
    }

    void ReadHuffmanTables(std::size_t end)
    {
        while (position_ < end) {
            const int info = Byte();
            if ((info & 0x0F) > 3 || (info >> 4) > 1)
                FailJpeg();
            std::array<std::uint8_t, 16> counts{};
            std::size_t total = 0;
            for (std::uint8_t& count : counts)
                total += count = Byte();
            if (total > end - position_)
                FailJpeg();
            auto& table = (info >> 4 ? acTables_ : dcTables_)[static_cast<std::size_t>(info & 0x0F)];
            if (!table)
                table = std::make_unique<JpegHuffmanTable>();
            table->Define(counts, data_.subspan(position_, total));
            position_ += total;
        }
    }

    void ReadQuantTables(std::size_t end)
    {
        while (position_ < end) {
            const int info = Byte();
            if ((info & 0x0F) > 3 || (info >> 4) > 1)
                FailJpeg();
            auto& table = quantTables_[static_cast<std::size_t>(info & 0x0F)];
            for (std::uint8_t natural : kZigZag)
                table[natural] = static_cast<std::uint16_t>(info >> 4 ? Word() : Byte());
        }
    }

    void ReadScan()
    {
        if (components_.empty() || (scanned_ && components_.front().coefficients.empty()))
            FailJpeg(); // no frame, or a scan after the one that held the whole picture
        Scan scan;
        const int count = Byte();
        if (count < 1 || count > static_cast<int>(components_.size()))
            FailJpeg();
        int unitBlocks = 0;
        for (int i = 0; i < count; ++i) {
            const int id = Byte();
            const int tables = Byte();
            const auto component = std::find_if(components_.begin(), components_.end(), [id](const Component& c) { return c.id == id; });
            if (component == components_.end() || std::find(scan.components.begin(), scan.components.end(), &*component) != scan.components.end() ||
                (tables >> 4) > 3 || (tables & 0x0F) > 3)
                FailJpeg();
            component->dcTable = dcTables_[static_cast<std::size_t>(tables >> 4)].get();
            component->acTable = acTables_[static_cast<std::size_t>(tables & 0x0F)].get();
            scan.components.push_back(&*component);
            unitBlocks += component->across * component->down;
        }
        scan.first = Byte();
        scan.last = Byte();
        const int approximation = Byte();
        scan.high = approximation >> 4;
        scan.low = approximation & 0x0F;
        if (count > 1 && unitBlocks > kLargestUnit)
            FailJpeg();
        if (progressive_) {
            const bool dc = scan.first == 0;
            if ((dc && scan.last != 0) || (!dc && (scan.last < scan.first || scan.last > 63 || count != 1)) ||
                (scan.high != 0 && scan.low != scan.high - 1) || scan.low > 13)
                FailJpeg();
        }
        // The tables that the scan reads must have been defined before it.
        const bool readsDc = !progressive_ || (scan.first == 0 && scan.high == 0);
        const bool readsAc = !progressive_ || scan.first > 0;
        for (const Component* component : scan.components)
            if ((readsDc && !component->dcTable) || (readsAc && !component->acTable))
                FailJpeg();

        const bool wholePicture = !progressive_ && !scanned_ && count == static_cast<int>(components_.size());
        if (!wholePicture && components_.front().coefficients.empty())
            KeepCoefficients();
        scanned_ = true;
        bits_.emplace(data_, position_);
        for (Component* component : scan.components)
            component->dcPredictor = 0;
        endOfBands_ = 0;
        restartsLeft_ = restartInterval_;
        if (wholePicture) {
            for (int unitRow = 0; unitRow < unitsHigh_; ++unitRow) {
                const int ringUnit = unitRow % RingUnits();
                DecodeUnitRow(scan, unitRow, [this, unitRow, ringUnit](Component& component, int row, int column) {
                    Block coefficients{};
                    const int last = DecodeBlock(component, coefficients);
                    if (!bands_)
                        return;
                    std::uint8_t* samples = component.BlockSamples(row, column, unitRow, ringUnit);
                    const auto& quant = quantTables_[static_cast<std::size_t>(component.quantTable)];
                    if (last == 0)
                        InverseDctOfDc(coefficients[0], quant[0], samples, component.stride);
                    else if (last <= kLastOfFourByFour)
                        InverseDctOfFourByFour(coefficients.data(), quant.data(), samples, component.stride);
                    else
                        InverseDct(coefficients.data(), quant.data(), samples, component.stride);
                });
                if (bands_)
                    UnitRowDecoded(unitRow);
            }
        } else {
            for (int unitRow = 0; unitRow < unitsHigh_; ++unitRow)
                DecodeUnitRow(scan, unitRow, [this, &scan](Component& component, int row, int column) {
                    DecodeInto(scan, component, component.Coefficients(row, column));
                });
        }
        position_ = MarkerAfter(bits_->Position());
    }

    void KeepCoefficients()
    {
        try {
            for (Component& component : components_)
                component.coefficients.resize(static_cast<std::size_t>(component.unitBlocksWide) *
                                              static_cast<std::size_t>(component.unitBlocksHigh));
        } catch (const std::bad_alloc&) {
            Refuse("a JPEG too large for the memory at hand");
        }
    }

    // The blocks of one row of units, each given to `block` with its component, block row and
    // column. A scan of one component covers the blocks that hold its samples, one at a time; a
    // scan of several covers whole units.
    template <typename BlockHandler>
    void DecodeUnitRow(const Scan& scan, int unitRow, const BlockHandler& block)
    {
        if (scan.components.size() == 1) {
            Component& component = *scan.components.front();
            const int lastRow = std::min((unitRow + 1) * component.down, component.blocksHigh);
            for (int row = unitRow * component.down; row < lastRow; ++row)
                for (int column = 0; column < component.blocksWide; ++column) {
                    CountRestart(scan);
                    block(component, row, column);
                }
            return;
        }
        for (int unit = 0; unit < unitsWide_; ++unit) {
            CountRestart(scan);
            for (Component* component : scan.components)
                for (int y = 0; y < component->down; ++y)
                    for (int x = 0; x < component->across; ++x)
                        block(*component, unitRow * component->down + y, unit * component->across + x);
        }
    }

    void CountRestart(const Scan& scan)
    {
        if (restartInterval_ == 0)
            return;
        if (restartsLeft_ == 0) {
            std::size_t at = MarkerAfter(bits_->Position()) + 1;
            while (at < data_.size() && data_[at] == 0xFF)
                ++at;
            if (at >= data_.size() || data_[at] < 0xD0 || data_[at] > 0xD7)
                FailJpeg();
            bits_.emplace(data_, at + 1);
            for (Component* component : scan.components)
                component->dcPredictor = 0;
            endOfBands_ = 0;
            restartsLeft_ = restartInterval_;
        }
        --restartsLeft_;
    }

    static int DcDifference(const Component& component, JpegBits& bits)
    {
        const int size = component.dcTable->Symbol(bits);
        if (size > 16)
            FailJpeg();
        return size ? bits.Extended(size) : 0;
    }

    // A whole block of a sequential scan; gives a zig-zag place that no coefficient lies beyond,
    // 0 where the block has only its DC term.
    [[gnu::noinline]] int DecodeBlock(Component& component, Block& coefficients)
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

    void DecodeInto(const Scan& scan, Component& component, Block& coefficients)
    {
        if (!progressive_) {
            coefficients = Block{};
            DecodeBlock(component, coefficients);
        } else if (scan.first == 0) {
            if (scan.high == 0) {
                component.dcPredictor = static_cast<std::int16_t>(component.dcPredictor + DcDifference(component, *bits_));
                coefficients[0] = static_cast<std::int16_t>(component.dcPredictor * (1 << scan.low));
            } else if (bits_->Bit()) {
                coefficients[0] = static_cast<std::int16_t>(coefficients[0] | 1 << scan.low);
            }
        } else if (scan.high == 0) {
            DecodeFirstBands(scan, component, coefficients);
        } else {
            RefineBands(scan, component, coefficients);
        }
    }

    // A progressive scan's first bits of AC coefficients first..last; a run of blocks with none
    // left (an end-of-band run) may cover many blocks.
    [[gnu::noinline]] void DecodeFirstBands(const Scan& scan, const Component& component, Block& coefficients)
    {
        if (endOfBands_ > 0) {
            --endOfBands_;
            return;
        }
        const JpegHuffmanTable& table = *component.acTable;
        for (int k = scan.first; k <= scan.last;) {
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
            if (k > scan.last)
                FailJpeg();
            coefficients[kZigZag[static_cast<std::size_t>(k++)]] = static_cast<std::int16_t>(bits_->Extended(size) * (1 << scan.low));
        }
    }

    // A progressive scan's next bit of AC coefficients first..last: one bit for each coefficient
    // already known, and the new ones with their sign, as in libjpeg.
    [[gnu::noinline]] void RefineBands(const Scan& scan, const Component& component, Block& coefficients)
    {
        const int plus = 1 << scan.low;
        const int minus = -plus;
        const auto refine = [&](std::int16_t& coefficient) {
            if (bits_->Bit() && (coefficient & plus) == 0)
                coefficient = static_cast<std::int16_t>(coefficient + (coefficient >= 0 ? plus : minus));
        };
        int k = scan.first;
        if (endOfBands_ == 0) {
            const JpegHuffmanTable& table = *component.acTable;
            for (; k <= scan.last; ++k) {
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
                for (; k <= scan.last; ++k) {
                    std::int16_t& coefficient = coefficients[kZigZag[static_cast<std::size_t>(k)]];
                    if (coefficient != 0)
                        refine(coefficient);
                    else if (--run < 0)
                        break;
                }
                if (value != 0) {
                    if (k > scan.last)
                        FailJpeg();
                    coefficients[kZigZag[static_cast<std::size_t>(k)]] = static_cast<std::int16_t>(value);
                }
            }
        }
        if (endOfBands_ > 0) {
            for (; k <= scan.last; ++k) {
                std::int16_t& coefficient = coefficients[kZigZag[static_cast<std::size_t>(k)]];
                if (coefficient != 0)
                    refine(coefficient);
            }
            --endOfBands_;
        }
    }

    void OutputFromCoefficients()
    {
        for (int unitRow = 0; unitRow < unitsHigh_; ++unitRow) {
            const int ringUnit = unitRow % RingUnits();
            for (Component& component : components_) {
                const auto& quant = quantTables_[static_cast<std::size_t>(component.quantTable)];
                for (int row = unitRow * component.down; row < (unitRow + 1) * component.down; ++row)
                    for (int column = 0; column < component.unitBlocksWide; ++column)
                        InverseDct(component.Coefficients(row, column).data(), quant.data(),
                                   component.BlockSamples(row, column, unitRow, ringUnit), component.stride);
            }
            UnitRowDecoded(unitRow);
        }
    }

    int RingUnits() const { return late_ ? 3 : 1; }

    // Where the upsampling blends a row with the one below it, a unit row's last rows need the
    // next unit row's first: the rows are put out one unit row late, the last with it.
    void UnitRowDecoded(int unitRow)
    {
        if (!late_)
            OutputUnitRow(unitRow);
        else if (unitRow > 0)
            OutputUnitRow(unitRow - 1);
        if (late_ && unitRow == unitsHigh_ - 1)
            OutputUnitRow(unitRow);
    }

    // The picture's rows of one row of units, from the samples of that unit row and its neighbours.
    void OutputUnitRow(int unitRow)
    {
        const int last = std::min(height_, (unitRow + 1) * 8 * mostDown_);
        for (int y = unitRow * 8 * mostDown_; y < last; ++y) {
            std::array<const std::uint8_t*, 3> rows{};
            for (std::size_t i = 0; i < components_.size(); ++i)
                rows[i] = FullRow(components_[i], y);
            std::uint8_t* out = bands_->Row(y);
            if (components_.size() == 1)
                GreyToBgr(rows[0], width_, out);
            else if (IsRgb())
                RgbToBgr(rows[0], rows[1], rows[2], width_, out);
            else
                YCbCrToBgr(rows[0], rows[1], rows[2], width_, out);
        }
        if (unitRow * 8 * mostDown_ < last)
            bands_->BandDone(unitRow * 8 * mostDown_, last);
    }

    const std::uint8_t* FullRow(Component& component, int y)
    {
        const int down = mostDown_ / component.down;
        const int row = y / down;
        const bool lower = y % 2 != 0;
        switch (component.upsampling) {
        case Upsampling::None: return component.SampleRow(y);
        case Upsampling::TwiceAsWide:
            UpsampleTwiceAsWide(component.SampleRow(y), component.width, component.sums.data(), component.fullRow.data());
            break;
        case Upsampling::TwiceAsHigh:
            UpsampleTwiceAsHigh(component.SampleRow(row), component.SampleRow(lower ? row + 1 : row - 1), component.width, lower,
                                component.fullRow.data());
            break;
        case Upsampling::TwiceBothWays:
            UpsampleTwiceBothWays(component.SampleRow(row), component.SampleRow(lower ? row + 1 : row - 1), component.width,
                                  component.sums.data(), component.fullRow.data());
            break;
        case Upsampling::Repeating:
            UpsampleByRepeating(component.SampleRow(row), mostAcross_ / component.across, width_, component.fullRow.data());
            break;
        }
        return component.fullRow.data();
    }

    // As libjpeg decides: a JFIF picture is YCbCr; otherwise Adobe's segment says, or else
    // components named R, G and B.
    bool IsRgb() const
    {
        if (jfif_)
            return false;
        if (adobe_)
            return adobeTransform_ == 0;
        return components_[0].id == 'R' && components_[1].id == 'G' && components_[2].id == 'B';
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    TPixelBands* bands_;
    int width_ = 0;
    int height_ = 0;
    bool progressive_ = false;
    bool late_ = false;
    bool jfif_ = false;
    bool adobe_ = false;
    int adobeTransform_ = 0;
    int mostAcross_ = 1;
    int mostDown_ = 1;
    int unitsWide_ = 0;
    int unitsHigh_ = 0;
    int restartInterval_ = 0;
    int restartsLeft_ = 0;
    int endOfBands_ = 0;
    bool scanned_ = false;
    std::vector<Component> components_;
    std::array<std::array<std::uint16_t, 64>, 4> quantTables_{};
    // Made as the picture defines them: most pictures use two of each kind, if that.
    std::array<std::unique_ptr<JpegHuffmanTable>, 4> dcTables_;
    std::array<std::unique_ptr<JpegHuffmanTable>, 4> acTables_;
    std::optional<JpegBits> bits_;
};

} // namespace

// 32-bit Windows keeps the stack aligned to 4 bytes only, and Wine 10 calls window procedures
// so, while the SSE2 paths keep 16-byte values on the stack: the decoder aligns it on entry.
#define KORVANE_ALIGNS_THE_STACK __attribute__((force_align_arg_pointer))

KORVANE_ALIGNS_THE_STACK void DecodeJpeg(std::span<const std::uint8_t> data, TPixelBands& bands)
{
    Decoder(data, &bands).Decode();
}

void DecodeJpeg(std::span<const std::uint8_t> data, const TPixelRowsFor& rowsFor)
{
    // The whole picture is one place: each band's rows go where they stay.
    class WholePicture final : public TPixelBands {
    public:
        explicit WholePicture(const TPixelRowsFor& rowsFor) : rowsFor_(rowsFor) {}
        void Start(int width, int height, int) override { rows_ = rowsFor_(width, height); }
        std::uint8_t* Row(int y) override { return rows_.top + y * rows_.stride; }
        void BandDone(int, int) override {}

    private:
        const TPixelRowsFor& rowsFor_;
        TPixelRows rows_{};
    } whole(rowsFor);
    DecodeJpeg(data, whole);
}

KORVANE_ALIGNS_THE_STACK TPictureSize CheckJpeg(std::span<const std::uint8_t> data)
{
    Decoder decoder(data, nullptr);
    decoder.Decode();
    return decoder.Size();
}
