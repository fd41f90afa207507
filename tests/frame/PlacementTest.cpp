/*
 * Checks the arithmetic that places and scales the launcher's window, using plain rectangles and
 * sizes instead of real monitors. Rectangles are given by their edges, left, top, right and
 * bottom, while windows are given by width and height. The place tests build their monitors with
 * On, and VirtualScreenOf joins these into the screen that FirstPlace centres on. The expected
 * numbers are exact to the pixel, so they also fix how each function rounds.
 */
#include "window/Placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Screen and window are halved separately, each dropping its remainder: 1024 / 2 - 297 / 2 is 512
// - 148 = 364, where half of the difference would give 363. A window too large for the screen is
// held at the left or top edge: 200 - 279 is below 0, so the place is 0.
TEST(DesktopCenter, CentresOnTheVirtualScreenAndKeepsTheTopLeftCornerOnIt)
{
    const struct {
        const char* what;
        ScreenRect screen;
        ScreenSize window;
        ScreenPoint expected;
    } cases[] = {
        {"one monitor", {0, 0, 1280, 1024}, {558, 297}, {361, 364}},
        {"odd sizes drop the halves' remainders", {0, 0, 1279, 1023}, {559, 297}, {360, 363}},
        {"two monitors side by side", {0, 0, 3840, 1080}, {558, 297}, {1641, 392}},
        {"a monitor left of the primary one", {-1920, 0, 1280, 1024}, {558, 297}, {-599, 364}},
        {"a monitor above the primary one", {0, -1080, 1920, 1080}, {558, 297}, {681, -148}},
        {"window wider than the screen", {0, 0, 400, 300}, {558, 297}, {0, 2}},
        {"window taller than the screen, screen to the left", {-100, -50, 700, 250}, {558, 400}, {21, -50}},
    };
    for (const auto& c : cases) {
        const ScreenPoint at = DesktopCenter(c.screen, c.window);
        EXPECT_EQ(at, c.expected) << c.what;
    }
}

// Monitors as (left, top, width, height); the work area is the whole monitor unless given.
Monitor On(int left, int top, int width, int height)
{
    return {{left, top, left + width, top + height}, {left, top, left + width, top + height}};
}

ScreenRect VirtualScreenOf(const std::vector<Monitor>& monitors)
{
    // Starts from a real monitor, not from zeros, which would pull the point (0, 0) into the
    // screen even when no monitor covers it. The list must therefore not be empty.
    ScreenRect screen = monitors.front().bounds;
    for (const Monitor& monitor : monitors)
        screen = {std::min(screen.left, monitor.bounds.left), std::min(screen.top, monitor.bounds.top),
                  std::max(screen.right, monitor.bounds.right), std::max(screen.bottom, monitor.bounds.bottom)};
    return screen;
}

// The last pixel tells which way a place was found. A centred place that is kept has 540 - 148 =
// 392 on a monitor 1080 high, while a window moved onto one monitor gets half of the difference,
// (1080 - 297) / 2 = 391. In the gap case the window at (1233, 986) is 209 by 218 pixels from the
// first monitor and 209 by 217 from the second, which wins.
TEST(FirstPlace, KeepsTheCentredPlaceOnlyWhereAllOfTheWindowIsOnMonitors)
{
    Monitor withTaskbar = On(0, 0, 1920, 1080);
    withTaskbar.workArea.bottom = 1040;
    const struct {
        const char* what;
        std::vector<Monitor> monitors;
        ScreenPoint expected;
        ScreenSize window = {558, 297};
    } cases[] = {
        {"one monitor", {On(0, 0, 1280, 1024)}, {361, 364}},
        {"two side by side, across both", {On(0, 0, 1920, 1080), On(1920, 0, 1920, 1080)}, {1641, 392}},
        {"two side by side, unequal", {On(0, 0, 1920, 1080), On(1920, 0, 1280, 1024)}, {1321, 392}},
        {"the primary on the right", {On(0, 0, 1920, 1080), On(-1920, 0, 1920, 1080)}, {-279, 392}},
        {"stacked", {On(0, 0, 1920, 1080), On(0, 1080, 1920, 1080)}, {681, 932}},
        {"three in a row", {On(0, 0, 1920, 1080), On(1920, 0, 1920, 1080), On(3840, 0, 1920, 1080)}, {2601, 392}},
        {"diagonal: moved onto the monitor with most of it",
         {On(0, 0, 1920, 1080), On(1920, 1080, 1280, 1024)},
         {681, 391}},
        {"diagonal, portrait", {On(0, 0, 1920, 1080), On(1920, 1080, 1024, 1280)}, {681, 391}},
        {"diagonal, the centre in a gap: the nearest monitor",
         {On(0, 0, 1024, 768), On(2000, 1500, 1024, 768)},
         {2233, 1735}},
        {"centred on the work area, not the monitor", {withTaskbar, On(1920, 1080, 1280, 1024)}, {681, 371}},
        {"larger than the monitor: its top-left corner on it",
         {On(0, 0, 800, 600), On(800, 600, 400, 200)},
         {0, 0},
         {1000, 700}},
        {"no monitors known: the centred place", {}, {0, 0}},
    };
    for (const auto& c : cases) {
        // VirtualScreenOf cannot take an empty list, so that case gets a screen of the window's
        // own size, whose centred place is (0, 0).
        const ScreenRect screen = c.monitors.empty() ? ScreenRect{0, 0, 558, 297} : VirtualScreenOf(c.monitors);
        EXPECT_EQ(FirstPlace(screen, c.monitors, c.window), c.expected) << c.what;
    }
}

TEST(ScaleToTextHeight, ScalesByMeasuredOverDesignHeight)
{
    const struct {
        int length, measured, design, expected;
    } cases[] = {
        {552, 16, 16, 552}, {-1, 16, 16, -1}, {552, 20, 16, 690}, {268, 20, 16, 335},
        {75, 15, 16, 70},   {-1, 20, 16, -1}, {231, 24, 16, 347}, {0, 24, 16, 0},
        {1, 24, 16, 2},     {-1, 24, 16, -2}, {8, 19, 16, 10},    {126, 19, 16, 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleToTextHeight(c.length, c.measured, c.design), c.expected)
            << c.length << " at " << c.measured << "/" << c.design;
}

// The launcher's client area at the design size and a single border with a caption.
constexpr ScreenSize kDesign{552, 268};
// Added to the design size this gives 558 by 297, the window used in the place tests above.
constexpr ScreenSize kFrame{6, 29};

// A layout that fits keeps its own fraction; otherwise the scale comes in thousandths, rounded
// down. At 1024 wide the frame leaves 1018, and 1018 / 552 gives 1844/1000. At 400 high it leaves
// 371, and 371 / 268 gives 1384/1000.
TEST(ScaleToFit, KeepsTheLayoutWhereItFitsAndOtherwiseTakesTheLargestScaleThatFits)
{
    const struct {
        const char* what;
        LayoutScale layout;
        ScreenSize workArea;
        LayoutScale expected;
    } cases[] = {
        {"96 DPI on 800x600 with a panel: as laid out", {16, 16}, {800, 570}, {16, 16}},
        {"exactly as large as the work area", {16, 16}, {558, 297}, {16, 16}},
        {"text of 30 px on 1024x600 with a panel: as wide as the work area", {30, 16}, {1024, 570}, {1844, 1000}},
        {"text of 30 px on 800x600: as wide as the work area", {30, 16}, {800, 570}, {1438, 1000}},
        {"a low work area: as high as it", {24, 16}, {1280, 400}, {1384, 1000}},
        {"below the design size, as a system that scales the program up shows it", {16, 16}, {400, 285}, {713, 1000}},
        {"never below 0.7", {16, 16}, {320, 240}, {700, 1000}},
    };
    for (const auto& c : cases) {
        const LayoutScale scale = ScaleToFit(c.layout, kDesign, kFrame, c.workArea);
        EXPECT_EQ(scale, c.expected) << c.what << ": " << scale.numerator << "/" << scale.denominator;
        // Singles out the scales in thousandths above the floor. At 700 the window may be larger
        // than the work area: 552 becomes 386, and with the frame 392 is wider than 320.
        if (scale.numerator > 700) {
            EXPECT_LE(scale(kDesign.cx) + kFrame.cx, c.workArea.cx) << c.what;
            EXPECT_LE(scale(kDesign.cy) + kFrame.cy, c.workArea.cy) << c.what;
        }
    }
}

// The work area is 800 by 570, so the second window gets 100 + (800 - 558) / 2 = 221. One that is
// too large is lined up with the right and bottom edges, 900 - 900 = 0 and 570 - 600 = -30, unlike
// FirstPlace, which keeps the top-left corner.
TEST(PlaceInWorkArea, CentresInsideOrKeepsTheBottomRightOnIt)
{
    const ScreenRect work{100, 0, 900, 570};
    EXPECT_EQ(PlaceInWorkArea(work, {800, 400}), (ScreenPoint{100, 85}));
    EXPECT_EQ(PlaceInWorkArea(work, {558, 297}), (ScreenPoint{221, 136}));
    EXPECT_EQ(PlaceInWorkArea(work, {900, 600}), (ScreenPoint{0, -30}));
}

// The first rectangle has 124 of its columns on the first monitor and 376 on the second. The last
// touches none: it ends 50 pixels left of and above the third, but begins 820 below the second.
// The monitors' left edges all differ, so comparing them is enough to tell which was chosen.
TEST(MonitorOf, TakesTheMonitorWithTheLargestPartOrTheNearest)
{
    const std::vector<Monitor> monitors{On(0, 0, 1024, 768), On(1024, 0, 1920, 1080), On(3000, 2000, 800, 600)};
    EXPECT_EQ(MonitorOf({900, 100, 1400, 400}, monitors).bounds.left, 1024);
    EXPECT_EQ(MonitorOf({100, 100, 1100, 400}, monitors).bounds.left, 0);
    EXPECT_EQ(MonitorOf({2900, 1900, 2950, 1950}, monitors).bounds.left, 3000);
}

} // namespace
