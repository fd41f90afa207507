#include "window/Placement.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool Contains(const ScreenRect& rect, int x, int y)
{
    // The right and bottom edges lie outside, so monitors that share an edge do not both claim its
    // pixels.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

std::int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b)
{
    const std::int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both extents are tested because two gaps, both negative, would multiply to a positive area.
    return width > 0 && height > 0 ? width * height : 0;
}

std::int64_t SquaredDistance(const ScreenRect& a, const ScreenRect& b)
{
    // Zero where the spans overlap or touch on this axis, else the gap: 0..100 against 150..200
    // gives 50.
    const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
    const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

// Whether every pixel of the window lies on some monitor: the monitors' edges cut the window
// into cells that each lie wholly on a monitor or wholly off all of them.
bool OnMonitors(const ScreenRect& window, std::span<const Monitor> monitors)
{
    std::vector<int> columns{window.left, window.right};
    std::vector<int> rows{window.top, window.bottom};
    for (const Monitor& monitor : monitors) {
        for (int x : {monitor.bounds.left, monitor.bounds.right})
            if (x > window.left && x < window.right)
                columns.push_back(x);
        for (int y : {monitor.bounds.top, monitor.bounds.bottom})
            if (y > window.top && y < window.bottom)
                rows.push_back(y);
    }
    std::ranges::sort(columns);
    std::ranges::sort(rows);
    for (std::size_t column = 0; column + 1 < columns.size(); ++column)
        for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
            if (columns[column] == columns[column + 1] || rows[row] == rows[row + 1])
                continue;
            const auto onIt = [&](const Monitor& monitor) {
                return Contains(monitor.bounds, columns[column], rows[row]);
            };
            if (std::ranges::none_of(monitors, onIt))
                return false;
        }
    return true;
}

} // namespace

ScreenPoint DesktopCenter(const ScreenRect& virtualScreen, ScreenSize window)
{
    const int width = virtualScreen.right - virtualScreen.left;
    const int height = virtualScreen.bottom - virtualScreen.top;
    // A window larger than the desktop starts at the desktop's left or top edge. With a desktop of
    // -1920..1920, a width of 800 starts at -400.
    return {std::max(virtualScreen.left, width / 2 + virtualScreen.left - window.cx / 2),
            std::max(virtualScreen.top, height / 2 + virtualScreen.top - window.cy / 2)};
}

ScreenPoint FirstPlace(const ScreenRect& virtualScreen, std::span<const Monitor> monitors, ScreenSize window)
{
    const ScreenPoint centred = DesktopCenter(virtualScreen, window);
    const ScreenRect there{centred.x, centred.y, centred.x + window.cx, centred.y + window.cy};
    if (monitors.empty() || OnMonitors(there, monitors))
        return centred;

    const ScreenRect& work = MonitorOf(there, monitors).workArea;
    return {std::max(work.left, work.left + (work.right - work.left - window.cx) / 2),
            std::max(work.top, work.top + (work.bottom - work.top - window.cy) / 2)};
}

// Needs at least one monitor; the result refers into the caller's array.
const Monitor& MonitorOf(const ScreenRect& window, std::span<const Monitor> monitors)
{
    // The larger overlap wins; distance decides only between equal overlaps, such as none at all.
    const auto nearer = [&](const Monitor& a, const Monitor& b) {
        const std::int64_t overlapA = OverlapArea(window, a.bounds);
        const std::int64_t overlapB = OverlapArea(window, b.bounds);
        if (overlapA != overlapB)
            return overlapA > overlapB;
        return SquaredDistance(window, a.bounds) < SquaredDistance(window, b.bounds);
    };
    return *std::ranges::min_element(monitors, nearer);
}

LayoutScale ScaleToFit(LayoutScale layout, ScreenSize designClient, ScreenSize frame, ScreenSize workArea)
{
    const auto fits = [&](LayoutScale scale) {
        return scale(designClient.cx) + frame.cx <= workArea.cx && scale(designClient.cy) + frame.cy <= workArea.cy;
    };
    if (fits(layout))
        return layout;
    constexpr int kThousandths = 1000;
    constexpr int kSmallest = 700;
    // With 816 pixels of work area, a frame of 16 and a design of 1000, this gives 800
    // thousandths.
    const std::int64_t across = std::int64_t{workArea.cx - frame.cx} * kThousandths / std::max(1, designClient.cx);
    const std::int64_t down = std::int64_t{workArea.cy - frame.cy} * kThousandths / std::max(1, designClient.cy);
    // Below the layout's own scale, since that did not fit.
    LayoutScale scale{static_cast<int>(std::max<std::int64_t>(std::min(across, down), kSmallest)), kThousandths};
    // Rounding to whole pixels may still take a pixel too many.
    while (scale.numerator > kSmallest && !fits(scale))
        --scale.numerator;
    // At the lower limit of 700 the window may still be larger than the work area.
    return scale;
}

ScreenPoint PlaceInWorkArea(const ScreenRect& workArea, ScreenSize window)
{
    const auto along = [](int from, int to, int length) {
        // A window that is too long ends at the far edge and overhangs the near one: 1200 in
        // 0..1000 starts at -200.
        return length <= to - from ? from + (to - from - length) / 2 : to - length;
    };
    return {along(workArea.left, workArea.right, window.cx), along(workArea.top, workArea.bottom, window.cy)};
}

int ScaleToTextHeight(int length, int measuredHeight, int designHeight)
{
    if (measuredHeight == designHeight)
        return length;
    const std::int64_t product = std::int64_t{length} * measuredHeight;
    const std::int64_t half = designHeight / 2;
    // Rounds to nearest, halves away from zero; negative lengths are mirrored because division
    // truncates. Length 10 at heights 15 to 13 gives 156 / 13 = 12, and -10 gives -12.
    return static_cast<int>(product >= 0 ? (product + half) / designHeight : -((-product + half) / designHeight));
}
