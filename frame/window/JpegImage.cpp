#include "window/JpegImage.h"

#include "codec/JpegDecoder.h"
#include "win32/Exception.h"
#include "win32/SystemMessage.h"

#include <algorithm>
#include <vector>

namespace {

std::span<const std::uint8_t> Resource(HMODULE module, const wchar_t* name)
{
    HRSRC resource = FindResourceW(module, name, RT_RCDATA);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw Exception(FailureText(L"The program's picture is missing", GetLastError()));
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, resource)};
}

// The header of a 24-bit DIB of rows top-down, as the decoder writes them: blue, green and red,
// each row padded to whole four-byte words.
BITMAPINFO TopDownBgr(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

int RowBytes(int width)
{
    return (width * 3 + 3) & ~3;
}

// A DIB section that the picture is decoded into.
UniqueBitmap DecodePicture(std::span<const std::uint8_t> jpeg)
{
    UniqueBitmap bitmap;
    DecodeJpeg(jpeg, [&bitmap](int width, int height) {
        const BITMAPINFO info = TopDownBgr(width, height);
        void* bits = nullptr;
        bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap)
            throw Exception(FailureText(L"Cannot create the picture's bitmap", GetLastError()));
        return TPixelRows{static_cast<std::uint8_t*>(bits), RowBytes(width)};
    });
    return bitmap;
}

// Each band goes to the screen as soon as it is decoded, and only where the paint needs it, so
// that neither the pixels nor Wine's conversion of a copy to the screen's format are held whole.
class ToScreen final : public TPixelBands {
public:
    ToScreen(HDC dc, const RECT& area) : dc_(dc), area_(area) {}
    void Start(int width, int, int bandRows) override
    {
        stride_ = RowBytes(width);
        bandRows_ = bandRows;
        band_.resize(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(bandRows));
        info_ = TopDownBgr(width, 0); // each band's height is set as it goes to the screen
    }
    std::uint8_t* Row(int y) override { return band_.data() + static_cast<std::size_t>(y % bandRows_) * stride_; }
    bool BandDone(int first, int end) override
    {
        if (end <= area_.top)
            return true;
        info_.bmiHeader.biHeight = -(end - first);
        const int left = std::max<LONG>(area_.left, 0);
        const int width = std::min<LONG>(area_.right, info_.bmiHeader.biWidth) - left;
        StretchDIBits(dc_, left, first, width, end - first, left, 0, width, end - first, band_.data(), &info_,
                      DIB_RGB_COLORS, SRCCOPY);
        return end < area_.bottom;
    }

private:
    HDC dc_;
    RECT area_;
    int stride_ = 0;
    int bandRows_ = 1;
    std::vector<std::uint8_t> band_;
    BITMAPINFO info_{};
};

} // namespace

void TJPEGImage::LoadFromResource(HINSTANCE instance, const wchar_t* name)
{
    Clear();
    const std::span<const std::uint8_t> bytes = Resource(instance, name);
    const TPictureSize size = CheckJpeg(bytes);
    bytes_ = bytes;
    size_ = {size.width, size.height};
}

void TJPEGImage::Clear() noexcept
{
    bytes_ = {};
    size_ = {};
    stretched_.reset();
}

void TJPEGImage::Draw(HDC dc, const RECT& area) const
{
    ToScreen toScreen(dc, area);
    DecodeJpeg(bytes_, toScreen);
}

void TJPEGImage::StretchDraw(HDC dc, const RECT& target)
{
    if (!stretched_)
        stretched_ = DecodePicture(bytes_);
    const UniqueMemoryDc memory(CreateCompatibleDC(dc));
    if (!memory)
        throw Exception(FailureText(L"Cannot draw the picture", GetLastError()));
    const SelectedObject selected(memory.get(), stretched_.get());
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, memory.get(), 0, 0,
               size_.cx, size_.cy, SRCCOPY);
}
