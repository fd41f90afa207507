#pragma once

#include "JpegEntropy.h"
#include "JpegFailure.h"
#include "JpegFrame.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// Reads a picture's markers in their order: the frame, the tables, the restart interval and the
// colour segments go into the frame description, up to each scan's header; the scan decoder
// reads the entropy-coded data that follows, and tells where it ended.
class JpegHeaderReader {
public:
    explicit JpegHeaderReader(std::span<const std::uint8_t> data) : data_(data) {}

    const JpegFrame& Frame() const { return frame_; }
    // The next scan's header, with everything before it in the frame description; nothing at
    // the picture's end. Raises on data that is no picture the decoder shows.
    std::optional<JpegScan> NextScan();
    // The last scan's entropy-coded data ended before `end`, where the markers go on.
    void ScanEndsAt(std::size_t end) { position_ = JpegMarkerAfter(data_, end); }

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
        return end - position_ >= text.size() &&
               std::equal(text.begin(), text.end(), data_.begin() + static_cast<std::ptrdiff_t>(position_));
    }
    void ReadAdobe(std::size_t end);
    void ReadFrame(bool progressive);
    JpegUpsampling UpsamplingOf(const JpegComponent& component) const;
    // A table's first byte: its number (0 to 3) and its kind, one of two (a Huffman table's
    // class, AC or DC, or a quantisation table's precision, 16 or 8 bits).
    struct TableHeader {
        int kind;
        std::size_t id;
    };
    TableHeader ReadTableHeader();
    void ReadHuffmanTables(std::size_t end);
    void ReadQuantTables(std::size_t end);
    JpegScan ReadScan();

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    JpegFrame frame_;
    bool scanned_ = false;
    bool readWhole_ = false; // the last scan held the whole picture
    // Made as the picture defines them: most pictures use two of each kind, if that.
    std::array<std::unique_ptr<JpegHuffmanTable>, 4> dcTables_;
    std::array<std::unique_ptr<JpegHuffmanTable>, 4> acTables_;
};
