/*
 * Copies part of a window's client area from the screen itself, so whatever covers the window is
 * copied too. ScreenShows takes a new copy for each look until the predicate accepts one or the
 * time is up.
 */
#include "support/ScreenPixels.h"

#include "support/WaitUntil.h"
#include "win32/GdiGuards.h"

std::vector<std::uint32_t> ScreenPixels(HWND window, const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    POINT origin{area.left, area.top};
    ClientToScreen(window, &origin);
    const WindowDc screen(nullptr);
    BITMAPINFO info{};
    // The negative height puts the top row first. Rows of 32-bit pixels have no padding, so pixel
    // (x, y) lies at y * width + x.
    info.bmiHeader = {sizeof(info.bmiHeader), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const UniqueBitmap copy(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
    {
        const SelectedObject selected(memory.get(), copy.get());
        BitBlt(memory.get(), 0, 0, width, height, screen.get(), origin.x, origin.y, SRCCOPY);
    }
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> rows(pixels, pixels + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : rows)
        pixel &= 0xFFFFFF;
    return rows;
}

bool ScreenShows(HWND window, const RECT& area, const std::function<bool(const std::vector<std::uint32_t>&)>& shows)
{
    return WaitUntil([&] { return shows(ScreenPixels(window, area)); }, 3000);
}
