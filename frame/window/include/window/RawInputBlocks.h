#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The blocks of raw input that GetRawInputBuffer writes one after another, walked apart from
// Windows. Each block starts with its RAWINPUTHEADER: its type and its size with the header, each
// 32 bits, then the device's handle and a wParam. The layouts:
// - a 32-bit program: 16-byte headers, the next block on 4 bytes (winuser.h: RAWINPUT_ALIGN);
// - a 64-bit program: 24-byte headers, the next block on 8 bytes (RAWINPUT_ALIGN under _WIN64);
// - a 32-bit program on 64-bit Windows: the 64-bit blocks, 24-byte headers on 8 bytes
//   (GetRawInputBuffer's remarks on WOW64);
// - a 32-bit program in Wine's 64-bit prefix: 24-byte headers on 4 bytes (Wine's own layout).
struct RawInputBlock {
    std::size_t offset; // of its header in the buffer
    std::uint32_t type;
    std::size_t dataOffset; // of what follows the header: a RAWHID, RAWMOUSE or RAWKEYBOARD
    std::size_t dataSize;
    bool operator==(const RawInputBlock&) const = default;
};

class RawInputBlocks {
public:
    // The first count blocks of buffer, whose headers are headerSize bytes long and which start
    // on alignment bytes (4 or 8). On 4, the walk also finds the blocks of 24-byte headers that
    // the 64-bit layout puts on 8: where a block would start on 4 bytes but not on 8, and what
    // stands as its size there is smaller than any header, it is the type of a block that starts
    // 4 bytes further.
    RawInputBlocks(std::span<const unsigned char> buffer, std::size_t count, std::size_t headerSize,
                   std::size_t alignment);

    // The next block; nothing after the last, or where the buffer holds no whole block more: a
    // buffer cut short, or a size that no block has.
    std::optional<RawInputBlock> Next();

private:
    std::uint32_t Number(std::size_t at) const; // the 32 bits at, or 0 beyond the buffer

    std::span<const unsigned char> buffer_;
    std::size_t left_;
    std::size_t headerSize_;
    std::size_t alignment_;
    std::size_t at_ = 0;
};
