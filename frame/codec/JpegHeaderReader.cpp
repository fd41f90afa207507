/*
 * Walks a JPEG's marker segments with a single position, filling one frame description and the
 * Huffman tables as they come, and hands control back at each scan header. NextScan gives each
 * segment it needs to a Read method, then jumps to the segment's declared end whatever that method
 * consumed. After a scan header the position rests on the entropy-coded data, so the caller must
 * decode that and call ScanEndsAt before it asks for the next scan. What was scanned before is
 * remembered between calls, because it decides which further scans are accepted.
 */
#include "JpegHeaderReader.h"

#include "JpegFailure.h"

#include <algorithm>

namespace {

// Far larger than the window's picture, and small enough that the rows it is decoded into, three
// bytes a pixel, hold fewer bytes than 32 bits count.
constexpr int kLargestSide = 4096;
// As libjpeg: an interleaved scan's unit holds at most ten blocks.
constexpr int kLargestUnit = 10;

} // namespace

std::optional<JpegScan> JpegHeaderReader::NextScan()
{
    // Position 0 means that nothing was read yet, so only the first call expects the
    // start-of-image marker; later calls go on from where ScanEndsAt left the position.
    if (position_ == 0 && (Byte() != 0xFF || Byte() != 0xD8))
        FailJpeg();
    for (;;) {
        const int marker = NextMarker();
        if (marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        // A segment's length counts its own two bytes, so it is measured from before the word and
        // can't be under 2: a length of 67 at position 4 ends the segment at 71, with 65 bytes of
        // content.
        const std::size_t start = position_;
        const int length = Word();
        if (length < 2)
            FailJpeg();
        const std::size_t end = start + static_cast<std::size_t>(length);
        if (end > data_.size())
            FailJpeg();
        switch (marker) {
        case 0xC0:
        case 0xC1:
            ReadFrame(false);
            break;
        case 0xC2:
            ReadFrame(true);
            break;
        case 0xC3:
            RefuseJpeg("a lossless JPEG");
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xDE:
        case 0xDF:
            RefuseJpeg("a hierarchical JPEG");
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCC:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            RefuseJpeg("an arithmetic-coded JPEG");
        case 0xC4:
            ReadHuffmanTables(end);
            break;
        case 0xDB:
            ReadQuantTables(end);
            break;
        case 0xDD:
            frame_.restartInterval = Word();
            break;
        case 0xE0:
            // Once set, the flag stays set: a later segment of the same marker with other content
            // doesn't clear it.
            frame_.jfif = frame_.jfif || SegmentStartsWith(end, "JFIF\0");
            break;
        case 0xEE:
            ReadAdobe(end);
            break;
        case 0xDA:
            // Leaves without the jump to `end` below, so the position stays right after the bytes
            // that ReadScan took.
            return ReadScan();
        default:
            break; // application data and comments
        }
        position_ = end;
    }
    // An end marker before any scan means there is no picture to show; after at least one scan it
    // is the normal end.
    if (!scanned_)
        FailJpeg();
    return std::nullopt;
}

void JpegHeaderReader::ReadAdobe(std::size_t end)
{
    // The transform is the twelfth byte of the content, at offset 11, so a shorter segment is
    // passed over without failing. The bytes are looked at in place and the position doesn't move.
    if (SegmentStartsWith(end, "Adobe") && end - position_ >= 12) {
        frame_.adobe = true;
        frame_.adobeTransform = data_[position_ + 11];
    }
}

void JpegHeaderReader::ReadFrame(bool progressive)
{
    JpegFrame& frame = frame_;
    if (!frame.components.empty()) // one frame a picture: the rows are asked for at the first
        FailJpeg();
    frame.progressive = progressive;
    const int precision = Byte();
    frame.height = Word();
    frame.width = Word();
    const int count = Byte();
    if (precision != 8)
        RefuseJpeg(precision == 12 ? "a JPEG of 12-bit samples" : "a JPEG of samples other than 8 bits");
    if (count == 4)
        RefuseJpeg("a four-colour (CMYK) JPEG");
    // A height of zero fails here as well, though the standard lets a DNL marker supply the height
    // after the first scan.
    if (frame.width <= 0 || frame.height <= 0 || (count != 1 && count != 3))
        FailJpeg();
    if (frame.width > kLargestSide || frame.height > kLargestSide)
        RefuseJpeg("a JPEG larger than 4096 pixels a side");
    frame.components.resize(static_cast<std::size_t>(count));
    // The search for a repeated id covers only the components before this one. Ids must differ
    // because scan headers name their components by id.
    for (auto component = frame.components.begin(); component != frame.components.end(); ++component) {
        component->id = Byte();
        const int sampling = Byte();
        component->across = sampling >> 4;
        component->down = sampling & 0x0F;
        component->quantTable = Byte();
        const int id = component->id;
        if (component->across < 1 || component->across > 4 || component->down < 1 || component->down > 4 ||
            component->quantTable > 3 ||
            std::any_of(frame.components.begin(), component, [id](const JpegComponent& c) { return c.id == id; }))
            FailJpeg();
        frame.mostAcross = std::max(frame.mostAcross, component->across);
        frame.mostDown = std::max(frame.mostDown, component->down);
    }
    // Rounds up to whole units. With a width of 101 and a largest factor of 2, a unit is 16 pixels
    // wide and (101 + 15) / 16 gives 7. The largest factors must be final by now, hence a second
    // loop for the sizes.
    frame.unitsWide = (frame.width + 8 * frame.mostAcross - 1) / (8 * frame.mostAcross);
    frame.unitsHigh = (frame.height + 8 * frame.mostDown - 1) / (8 * frame.mostDown);
    for (JpegComponent& component : frame.components) {
        if (frame.mostAcross % component.across || frame.mostDown % component.down)
            RefuseJpeg("a JPEG with fractional colour sampling");
        // Sizes round up too. At width 101, a component with factor 2 of 2 has 101 samples in 13
        // blocks, but 7 units hold 14, the last one padding; with factor 1 of 2 it has 51 samples
        // in 7 blocks, and 7 in the units.
        component.width = (frame.width * component.across + frame.mostAcross - 1) / frame.mostAcross;
        component.height = (frame.height * component.down + frame.mostDown - 1) / frame.mostDown;
        component.blocksWide = (component.width + 7) / 8;
        component.blocksHigh = (component.height + 7) / 8;
        component.unitBlocksWide = frame.unitsWide * component.across;
        component.unitBlocksHigh = frame.unitsHigh * component.down;
        // Comes last, since the choice depends on the component's width set above.
        component.upsampling = UpsamplingOf(component);
    }
}

// As libjpeg chooses by default: triangle-weighted for factors of two (across only where there
// are more than two samples), repeated samples for the rest.
JpegUpsampling JpegHeaderReader::UpsamplingOf(const JpegComponent& component) const
{
    // Both divisions are exact, as ReadFrame refuses other factors first. A component sampled 1 by
    // 1 beside one of 2 by 2 gives 2 and 2, so TwiceBothWays if it is wider than two samples.
    const int across = frame_.mostAcross / component.across;
    const int down = frame_.mostDown / component.down;
    if (across == 1 && down == 1)
        return JpegUpsampling::None;
    if (across == 2 && down == 1 && component.width > 2)
        return JpegUpsampling::TwiceAsWide;
    if (across == 2 && down == 2 && component.width > 2)
        return JpegUpsampling::TwiceBothWays;
    if (across == 1 && down == 2)
        return JpegUpsampling::TwiceAsHigh;
    return JpegUpsampling::Repeating;
}

JpegHeaderReader::TableHeader JpegHeaderReader::ReadTableHeader()
{
    const int info = Byte();
    // The limits keep the number within the arrays of four tables: 0x11 is kind 1, number 1, while
    // 0x14 and 0x21 fail.
    if ((info & 0x0F) > 3 || (info >> 4) > 1)
        FailJpeg();
    return {info >> 4, static_cast<std::size_t>(info & 0x0F)};
}

void JpegHeaderReader::ReadHuffmanTables(std::size_t end)
{
    // One segment may define several tables, one after another. Each has sixteen counts, one for
    // each code length, then as many symbol bytes as the counts add up to.
    while (position_ < end) {
        const TableHeader header = ReadTableHeader();
        std::array<std::uint8_t, 16> counts{};
        std::size_t total = 0;
        for (std::uint8_t& count : counts)
            total += count = Byte();
        if (total > end - position_)
            FailJpeg();
        auto& table = (header.kind ? acTables_ : dcTables_)[header.id];
        // A redefinition refills the table already there, so its address, which scans hold as a
        // plain pointer, doesn't change.
        if (!table)
            table = std::make_unique<JpegHuffmanTable>();
        table->Define(counts, data_.subspan(position_, total));
        position_ += total;
    }
}

void JpegHeaderReader::ReadQuantTables(std::size_t end)
{
    while (position_ < end) {
        const TableHeader header = ReadTableHeader();
        auto& table = frame_.quantTables[header.id];
        // Values arrive in zig-zag order and are stored in natural order: the third one read goes
        // to place 8, the start of the second row.
        for (std::uint8_t natural : kZigZag)
            table[natural] = static_cast<std::uint16_t>(header.kind ? Word() : Byte());
    }
}

JpegScan JpegHeaderReader::ReadScan()
{
    const auto& components = frame_.components;
    if (components.empty() || readWhole_)
        FailJpeg(); // no frame, or a scan after the one that held the whole picture
    JpegScan scan;
    const int count = Byte();
    if (count < 1 || count > static_cast<int>(components.size()))
        FailJpeg();
    int unitBlocks = 0;
    for (int i = 0; i < count; ++i) {
        const int id = Byte();
        const int tables = Byte();
        const auto component =
            std::find_if(components.begin(), components.end(), [id](const JpegComponent& c) { return c.id == id; });
        const int index = static_cast<int>(component - components.begin());
        // An unknown id gives the end iterator, and an index one past the last component, so this
        // test must come before either is used.
        if (component == components.end() ||
            std::any_of(scan.components.begin(), scan.components.end(),
                        [index](const JpegScanComponent& c) { return c.index == index; }) ||
            (tables >> 4) > 3 || (tables & 0x0F) > 3)
            FailJpeg();
        // The reader keeps ownership of the tables. A pointer may be null here; whether that
        // matters is decided below, once the scan's kind is known.
        scan.components.push_back({index, dcTables_[static_cast<std::size_t>(tables >> 4)].get(),
                                   acTables_[static_cast<std::size_t>(tables & 0x0F)].get()});
        unitBlocks += component->across * component->down;
    }
    scan.first = Byte();
    scan.last = Byte();
    const int approximation = Byte();
    scan.high = approximation >> 4;
    scan.low = approximation & 0x0F;
    // Only interleaved scans are limited: factors of 2 by 2, 1 by 1 and 1 by 1 make 6 blocks. A
    // scan of one component goes block by block, whatever its factors.
    if (count > 1 && unitBlocks > kLargestUnit)
        FailJpeg();
    const bool progressive = frame_.progressive;
    if (progressive) {
        // A progressive scan holds either DC alone or a band of AC coefficients of one component.
        // A refining scan adds exactly one bit, so high 2 needs low 1.
        const bool dc = scan.first == 0;
        if ((dc && scan.last != 0) || (!dc && (scan.last < scan.first || scan.last > 63 || count != 1)) ||
            (scan.high != 0 && scan.low != scan.high - 1) || scan.low > 13)
            FailJpeg();
    }
    // The tables that the scan reads must have been defined before it.
    const bool readsDc = !progressive || (scan.first == 0 && scan.high == 0);
    // A scan that refines DC reads plain bits without Huffman codes and needs no table; AC scans
    // need theirs even when refining.
    const bool readsAc = !progressive || scan.first > 0;
    for (const JpegScanComponent& component : scan.components)
        if ((readsDc && !component.dcTable) || (readsAc && !component.acTable))
            FailJpeg();
    // Must be worked out before scanned_ is set, as only the first scan can qualify. Once one
    // does, readWhole_ makes any later scan fail.
    scan.wholePicture = !progressive && !scanned_ && count == static_cast<int>(components.size());
    readWhole_ = scan.wholePicture;
    scanned_ = true;
    scan.data = position_;
    return scan;
}
