#pragma once

#include "win32/GdiGuards.h"

#include <windows.h>

#include <cstdint>
#include <span>

// A JPEG picture from the program's resources. Read whole when it is loaded, so that a picture
// that cannot be shown is known at once; at its own size it is decoded again at each paint,
// straight to the screen a band of rows at a time, no further than the paint's last row, and held
// nowhere; stretched, it is decoded once into a bitmap that it keeps.
class TJPEGImage {
public:
    // Raises the frame's Exception where the resource is missing, and what the decoder raises
    // on a picture that it does not show; the picture stays empty then.
    void LoadFromResource(HINSTANCE instance, const wchar_t* name);
    bool Empty() const noexcept { return bytes_.empty(); }
    SIZE Size() const noexcept { return size_; }
    void Clear() noexcept;

    // The part of the picture in area, at its own size with its top left at the context's origin.
    void Draw(HDC dc, const RECT& area) const;
    // The whole picture drawn larger or smaller, to the size of target, filtered rather than in
    // blocks or dropped rows.
    void StretchDraw(HDC dc, const RECT& target);

private:
    std::span<const std::uint8_t> bytes_; // in the program's image, for as long as it runs
    SIZE size_{};
    UniqueBitmap stretched_;
};
