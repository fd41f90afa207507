// The walk over GetRawInputBuffer's blocks, over buffers laid out as each system lays them out.
#include "window/RawInputBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kMouse = 0, kKeyboard = 1, kHid = 2;

// The data after the header of each block: a mouse's and a keyboard's, and game pads' reports
// (RAWHID's size and count, then an Xbox pad's 15 bytes, two of a 10-byte pad that piled up, a
// DualShock 4's 64, a generic pad's 12, a DualShock 4's over Bluetooth 78). Their ends fall on 4
// bytes and on 8, in every layout.
struct Data {
    std::uint32_t type;
    std::size_t size;
};
const std::vector<Data> kData{{kHid, 8 + 15},  {kHid, 8 + 2 * 10}, {kMouse, 24},   {kHid, 8 + 64},
                              {kKeyboard, 16}, {kHid, 8 + 12},     {kHid, 8 + 78}, {kHid, 8 + 15}};

struct Laid {
    std::vector<unsigned char> buffer;
    std::vector<RawInputBlock> blocks;
};

// The blocks as a system lays them out: each header holds its type and size, each block starts
// on alignment bytes, and the bytes between stay as the buffer had them (0xFF).
Laid LayOut(std::size_t headerSize, std::size_t alignment)
{
    Laid laid;
    std::size_t at = 0;
    for (const Data& data : kData) {
        const std::size_t size = headerSize + data.size;
        laid.buffer.resize(at + size, 0xFF);
        const auto header = static_cast<std::uint32_t>(size);
        std::memcpy(laid.buffer.data() + at, &data.type, 4);
        std::memcpy(laid.buffer.data() + at + 4, &header, 4);
        std::memset(laid.buffer.data() + at + 8, 0x5A, size - 8);
        laid.blocks.push_back({at, data.type, at + headerSize, data.size});
        at = (at + size + alignment - 1) / alignment * alignment;
    }
    return laid;
}

std::vector<RawInputBlock> Walk(std::span<const unsigned char> buffer, std::size_t count, std::size_t headerSize,
                                std::size_t alignment)
{
    std::vector<RawInputBlock> blocks;
    RawInputBlocks walk(buffer, count, headerSize, alignment);
    while (const auto block = walk.Next())
        blocks.push_back(*block);
    return blocks;
}

struct Layout {
    const char* name;
    std::size_t headerSize, laidOn, walkedOn;
};

// The launcher walks on 4 bytes in every program: it cannot tell Windows' layout from Wine's.
const Layout kLayouts[] = {
    {"a 32-bit program", 16, 4, 4},
    {"a 64-bit program", 24, 8, 8},
    {"a 64-bit program, walked on 4", 24, 8, 4},
    {"a 32-bit program on 64-bit Windows", 24, 8, 4},
    {"a 32-bit program in Wine's 64-bit prefix", 24, 4, 4},
};

TEST(RawInputBlocks, EachLayoutIsWalkedBlockByBlock)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Laid laid = LayOut(layout.headerSize, layout.laidOn);
        EXPECT_EQ(Walk(laid.buffer, laid.blocks.size(), layout.headerSize, layout.walkedOn), laid.blocks);
        // Fewer blocks than the buffer holds: those asked for.
        EXPECT_EQ(Walk(laid.buffer, 2, layout.headerSize, layout.walkedOn),
                  std::vector<RawInputBlock>(laid.blocks.begin(), laid.blocks.begin() + 2));
    }
}

TEST(RawInputBlocks, ACutOrImplausibleBufferEndsTheWalkAtItsLastWholeBlock)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const Laid laid = LayOut(layout.headerSize, layout.laidOn);
        const std::vector<RawInputBlock> firstTwo(laid.blocks.begin(), laid.blocks.begin() + 2);
        const std::size_t third = laid.blocks[2].offset;
        const std::span<const unsigned char> whole(laid.buffer);
        struct Case {
            const char* name;
            std::vector<unsigned char> buffer;
        };
        std::vector<unsigned char> small(laid.buffer), large(laid.buffer), none(laid.buffer);
        const std::uint32_t tooSmall = static_cast<std::uint32_t>(layout.headerSize - 1);
        const std::uint32_t tooLarge = static_cast<std::uint32_t>(laid.buffer.size() - third + 1);
        std::memcpy(small.data() + third + 4, &tooSmall, 4);
        std::memcpy(large.data() + third + 4, &tooLarge, 4);
        std::memset(none.data() + third, 0, 8);
        const Case cases[] = {
            {"cut inside the third block",
             {whole.begin(), whole.begin() + third + layout.headerSize + laid.blocks[2].dataSize - 1}},
            {"cut inside the third header", {whole.begin(), whole.begin() + third + layout.headerSize - 1}},
            {"cut before the third block", {whole.begin(), whole.begin() + third}},
            {"the third's size smaller than a header", small},
            {"the third's size beyond the buffer", large},
            {"the third all zero", none},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Walk(c.buffer, laid.blocks.size(), layout.headerSize, layout.walkedOn), firstTwo);
        }
    }
    EXPECT_TRUE(Walk({}, 3, 24, 4).empty());
}

} // namespace
