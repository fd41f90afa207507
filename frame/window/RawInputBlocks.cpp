#include "window/RawInputBlocks.h"

#include <cstring>

RawInputBlocks::RawInputBlocks(std::span<const unsigned char> buffer, std::size_t count, std::size_t headerSize,
                               std::size_t alignment)
    : buffer_(buffer), left_(count), headerSize_(headerSize), alignment_(alignment)
{
}

std::uint32_t RawInputBlocks::Number(std::size_t at) const
{
    std::uint32_t number = 0;
    if (at <= buffer_.size() && buffer_.size() - at >= sizeof(number))
        std::memcpy(&number, buffer_.data() + at, sizeof(number));
    return number;
}

std::optional<RawInputBlock> RawInputBlocks::Next()
{
    if (left_ == 0 || at_ > buffer_.size() || buffer_.size() - at_ < headerSize_)
        return std::nullopt;
    const std::size_t size = Number(at_ + 4);
    if (size < headerSize_ || size > buffer_.size() - at_) {
        left_ = 0;
        return std::nullopt;
    }
    const RawInputBlock block{at_, Number(at_), at_ + headerSize_, size - headerSize_};
    --left_;
    at_ = (at_ + size + alignment_ - 1) / alignment_ * alignment_;
    if (at_ % 8 != 0 && Number(at_ + 4) < headerSize_)
        at_ += 4;
    return block;
}
