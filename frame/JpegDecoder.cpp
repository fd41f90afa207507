#include "JpegDecoder.h"

#include "Exception.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

[[noreturn]] void Fail()
{
    throw Exception(L"The picture cannot be decoded");
}

constexpr std::array<std::uint8_t, 64> kZigZag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct HuffmanTable {
    bool defined = false;
    std::array<int, 17> minCode{};
    std::array<int, 17> maxCode{}; // -1 where no code has that length
    std::array<int, 17> firstIndex{};
    std::array<std::uint8_t, 256> values{};
};

struct Component {
    int id = 0;
    int quantTable = 0;
    int dcTable = 0;
    int acTable = 0;
    int dcPredictor = 0;
    std::vector<std::uint8_t> samples; // the component's plane, padded to whole blocks
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Position() const { return position_; }
    void Seek(std::size_t position) { position_ = position; }
    bool AtEnd() const { return position_ >= data_.size(); }

    std::uint8_t Byte()
    {
        if (position_ >= data_.size())
            Fail();
        return data_[position_++];
    }
    int Word()
    {
        int high = Byte();
        return high << 8 | Byte();
    }

    // Entropy-coded bits: a stuffed 0xFF00 is one 0xFF byte; at a marker the data reads as zeros.
    int Bit()
    {
        if (bitCount_ == 0) {
            bitBuffer_ = 0;
            if (position_ < data_.size() && data_[position_] != 0xFF) {
                bitBuffer_ = data_[position_++];
            } else if (position_ + 1 < data_.size() && data_[position_ + 1] == 0x00) {
                bitBuffer_ = 0xFF;
                position_ += 2;
            }
            bitCount_ = 8;
        }
        --bitCount_;
        return (bitBuffer_ >> bitCount_) & 1;
    }
    int Bits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 1 | Bit();
        return value;
    }
    void DropBits() { bitCount_ = 0; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    int bitBuffer_ = 0;
    int bitCount_ = 0;
};

int DecodeSymbol(Reader& reader, const HuffmanTable& table)
{
    if (!table.defined)
        Fail();
    int code = 0;
    for (int length = 1; length <= 16; ++length) {
        code = code << 1 | reader.Bit();
        if (code <= table.maxCode[length])
            return table.values[static_cast<std::size_t>(table.firstIndex[length] + code - table.minCode[length])];
    }
    Fail();
}

// A coefficient of `size` bits: the upper half of the range is positive, the lower negative.
int ReceiveExtended(Reader& reader, int size)
{
    if (size == 0)
        return 0;
    if (size > 16)
        Fail();
    int value = reader.Bits(size);
    return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

// cosines[x][u] = C(u) / 2 * cos((2x + 1) u pi / 16)
const std::array<std::array<float, 8>, 8>& IdctCosines()
{
    static const auto table = [] {
        std::array<std::array<float, 8>, 8> t{};
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u)
                t[x][u] = static_cast<float>((u == 0 ? std::numbers::sqrt2 / 2 : 1.0) / 2 *
                                             std::cos((2 * x + 1) * u * std::numbers::pi / 16));
        return t;
    }();
    return table;
}

void InverseDct(const std::array<float, 64>& coefficients, std::uint8_t* out, int stride)
{
    const auto& c = IdctCosines();
    std::array<float, 64> rows{};
    for (int v = 0; v < 8; ++v)
        for (int x = 0; x < 8; ++x) {
            float sum = 0;
            for (int u = 0; u < 8; ++u)
                sum += c[x][u] * coefficients[v * 8 + u];
            rows[v * 8 + x] = sum;
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            float sum = 0;
            for (int v = 0; v < 8; ++v)
                sum += c[y][v] * rows[v * 8 + x];
            int level = static_cast<int>(std::lround(sum + 128));
            out[y * stride + x] = static_cast<std::uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
        }
}

std::uint8_t Clamp(float value)
{
    long level = std::lround(value);
    return static_cast<std::uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
}

class Decoder {
public:
    explicit Decoder(std::span<const std::uint8_t> data) : reader_(data) {}

    TBitmapPixels Decode()
    {
        if (reader_.Byte() != 0xFF || reader_.Byte() != 0xD8)
            Fail();
        for (;;) {
            int marker = NextMarker();
            if (marker == 0xD9)
                break;
            const std::size_t start = reader_.Position();
            const int length = reader_.Word();
            if (length < 2)
                Fail();
            switch (marker) {
            case 0xC0:
            case 0xC1: ReadFrame(); break;
            case 0xC4: ReadHuffmanTables(start + static_cast<std::size_t>(length)); break;
            case 0xDB: ReadQuantTables(start + static_cast<std::size_t>(length)); break;
            case 0xDD: restartInterval_ = reader_.Word(); break;
            case 0xDA:
                ReadScan();
                continue;
            default:
                if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                    Fail(); // progressive, lossless or arithmetic coding
                break;
            }
            reader_.Seek(start + static_cast<std::size_t>(length));
        }
        if (!scanned_)
            Fail();
        return Pixels();
    }

private:
    int NextMarker()
    {
        if (reader_.Byte() != 0xFF)
            Fail();
        int marker = reader_.Byte();
        while (marker == 0xFF)
            marker = reader_.Byte();
        return marker;
    }

    void ReadFrame()
    {
        if (reader_.Byte() != 8)
            Fail();
        height_ = reader_.Word();
        width_ = reader_.Word();
        const int count = reader_.Byte();
        if (width_ <= 0 || height_ <= 0 || (count != 1 && count != 3))
            Fail();
        components_.resize(static_cast<std::size_t>(count));
        for (Component& component : components_) {
            component.id = reader_.Byte();
            const int sampling = reader_.Byte();
            component.quantTable = reader_.Byte();
            if ((count == 3 && sampling != 0x11) || component.quantTable > 3)
                Fail();
        }
        blocksWide_ = (width_ + 7) / 8;
        blocksHigh_ = (height_ + 7) / 8;
        for (Component& component : components_)
            component.samples.assign(static_cast<std::size_t>(blocksWide_) * blocksHigh_ * 64, 0);
    }

    void ReadHuffmanTables(std::size_t end)
    {
        while (reader_.Position() < end) {
            const int info = reader_.Byte();
            if ((info & 0x0F) > 3 || (info >> 4) > 1)
                Fail();
            HuffmanTable& table = (info >> 4 ? acTables_ : dcTables_)[static_cast<std::size_t>(info & 0x0F)];
            std::array<int, 17> counts{};
            int total = 0;
            for (int length = 1; length <= 16; ++length)
                total += counts[length] = reader_.Byte();
            if (total > 256)
                Fail();
            for (int i = 0; i < total; ++i)
                table.values[static_cast<std::size_t>(i)] = reader_.Byte();
            int code = 0;
            int index = 0;
            for (int length = 1; length <= 16; ++length) {
                table.firstIndex[length] = index;
                table.minCode[length] = code;
                code += counts[length];
                index += counts[length];
                table.maxCode[length] = counts[length] ? code - 1 : -1;
                code <<= 1;
            }
            table.defined = true;
        }
    }

    void ReadQuantTables(std::size_t end)
    {
        while (reader_.Position() < end) {
            const int info = reader_.Byte();
            if ((info & 0x0F) > 3)
                Fail();
            auto& table = quantTables_[static_cast<std::size_t>(info & 0x0F)];
            for (int i = 0; i < 64; ++i)
                table[kZigZag[static_cast<std::size_t>(i)]] = static_cast<std::uint16_t>(info >> 4 ? reader_.Word() : reader_.Byte());
        }
    }

    void ReadScan()
    {
        if (components_.empty())
            Fail();
        const int count = reader_.Byte();
        if (count != static_cast<int>(components_.size()))
            Fail(); // one interleaved scan carries every component in baseline pictures
        for (int i = 0; i < count; ++i) {
            const int id = reader_.Byte();
            const int tables = reader_.Byte();
            Component* component = nullptr;
            for (Component& candidate : components_)
                if (candidate.id == id)
                    component = &candidate;
            if (!component || (tables >> 4) > 3 || (tables & 0x0F) > 3)
                Fail();
            component->dcTable = tables >> 4;
            component->acTable = tables & 0x0F;
        }
        reader_.Byte();
        reader_.Byte();
        reader_.Byte();

        const int units = blocksWide_ * blocksHigh_;
        for (int unit = 0; unit < units; ++unit) {
            if (restartInterval_ > 0 && unit > 0 && unit % restartInterval_ == 0)
                Restart();
            const int row = unit / blocksWide_;
            const int column = unit % blocksWide_;
            for (Component& component : components_)
                DecodeBlock(component, row, column);
        }
        reader_.DropBits();
        SkipToMarker();
        scanned_ = true;
    }

    void Restart()
    {
        reader_.DropBits();
        SkipToMarker();
        const int marker = NextMarker();
        if (marker < 0xD0 || marker > 0xD7)
            Fail();
        for (Component& component : components_)
            component.dcPredictor = 0;
    }

    void SkipToMarker()
    {
        while (!reader_.AtEnd()) {
            const std::size_t at = reader_.Position();
            if (reader_.Byte() == 0xFF && !reader_.AtEnd()) {
                const std::uint8_t next = reader_.Byte();
                if (next != 0x00) {
                    reader_.Seek(at);
                    return;
                }
            }
        }
    }

    void DecodeBlock(Component& component, int row, int column)
    {
        const auto& quant = quantTables_[static_cast<std::size_t>(component.quantTable)];
        std::array<float, 64> coefficients{};
        component.dcPredictor += ReceiveExtended(reader_, DecodeSymbol(reader_, dcTables_[static_cast<std::size_t>(component.dcTable)]));
        coefficients[0] = static_cast<float>(component.dcPredictor * quant[0]);
        for (int k = 1; k < 64;) {
            const int symbol = DecodeSymbol(reader_, acTables_[static_cast<std::size_t>(component.acTable)]);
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
                Fail();
            const int natural = kZigZag[static_cast<std::size_t>(k)];
            coefficients[static_cast<std::size_t>(natural)] = static_cast<float>(ReceiveExtended(reader_, size) * quant[static_cast<std::size_t>(natural)]);
            ++k;
        }
        const int stride = blocksWide_ * 8;
        InverseDct(coefficients, component.samples.data() + (row * 8) * stride + column * 8, stride);
    }

    TBitmapPixels Pixels() const
    {
        TBitmapPixels result{width_, height_, std::vector<std::uint32_t>(static_cast<std::size_t>(width_) * height_)};
        const int stride = blocksWide_ * 8;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * stride + x;
                std::uint8_t r, g, b;
                if (components_.size() == 1) {
                    r = g = b = components_[0].samples[at];
                } else {
                    const float luma = components_[0].samples[at];
                    const float cb = components_[1].samples[at] - 128.0f;
                    const float cr = components_[2].samples[at] - 128.0f;
                    r = Clamp(luma + 1.402f * cr);
                    g = Clamp(luma - 0.344136f * cb - 0.714136f * cr);
                    b = Clamp(luma + 1.772f * cb);
                }
                result.pixels[static_cast<std::size_t>(y) * width_ + x] = static_cast<std::uint32_t>(r) << 16 | g << 8 | b;
            }
        return result;
    }

    Reader reader_;
    int width_ = 0;
    int height_ = 0;
    int blocksWide_ = 0;
    int blocksHigh_ = 0;
    int restartInterval_ = 0;
    bool scanned_ = false;
    std::vector<Component> components_;
    std::array<std::array<std::uint16_t, 64>, 4> quantTables_{};
    std::array<HuffmanTable, 4> dcTables_{};
    std::array<HuffmanTable, 4> acTables_{};
};

} // namespace

TBitmapPixels DecodeJpeg(std::span<const std::uint8_t> data)
{
    return Decoder(data).Decode();
}
