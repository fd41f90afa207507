// The form's arithmetic on layouts of its own: no window is made.
#include "window/FormLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// The launcher's controls as the form lays them out at 96 DPI, in creation order.
constexpr FormControl kLabel{{8, 231, 120, 247}, -1, true};
// A tab order of -1 marks a control that cannot take the focus. With the last field false as well,
// the picture is no label either, so it neither names a control nor can be named by one.
constexpr FormControl kPicture{{-1, 0, 553, 225}, -1, false};
constexpr FormControl kLaunch{{469, 231, 544, 256}, 0, false};
// The list starts at 126 and the label ends at 120, so at 96 DPI the two do not overlap.
constexpr FormControl kList{{126, 231, 271, 256}, 1, false};

TEST(WindowOrder, PutsEachLabelDirectlyBeforeTheControlItNamesAndTheFocusableOnesInTabOrder)
{
    // The expected numbers are indices into controls, listed in window order. Controls of tab
    // order -1 that name nothing come ahead of the focusable ones even if made later, which is why
    // the fourth case gives 1, 0.
    const struct {
        const char* what;
        std::vector<FormControl> controls;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"the launcher's window: the picture, Launch, then the label before the list it names",
         {kLabel, kPicture, kLaunch, kList},
         {1, 2, 0, 3}},
        {"a label names the nearest focusable control to its right on its line",
         {kLabel, kList, {{300, 231, 400, 256}, 0, false}},
         {2, 0, 1}},
        {"a label on no focusable control's line names none and keeps its place",
         {kPicture, {{8, 300, 120, 316}, -1, true}, kLaunch},
         {0, 1, 2}},
        {"a label right of the control names nothing to its left", {kList, {{280, 231, 400, 247}, -1, true}}, {1, 0}},
        {"two labels of one control both stand before it, in their order",
         {kList, {{8, 231, 60, 247}, -1, true}, {{62, 231, 120, 247}, -1, true}},
         {1, 2, 0}},
        {"equal tab orders keep the order in which they were made",
         {{{0, 0, 10, 10}, 2, false}, {{0, 20, 10, 30}, 1, false}, {{0, 40, 10, 50}, 1, false}},
         {1, 2, 0}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the text in what is needed to tell which
    // case failed.
    for (const auto& c : cases)
        EXPECT_EQ(WindowOrder(c.controls), c.expected) << c.what;
}

TEST(LabelsClearOfTheirNeighbours, MovesALabelLeftByAsMuchAsItReachesUnderTheControlBesideIt)
{
    // Each control gets its new left edge, or nothing if it stays; 0 is a real position and
    // differs from nothing. In the furthest-reach case the label ends at 600 and the controls
    // start at 500 and 580, so it moves by 100, from 400 to 300. In the last case the first label
    // moves from 100 to 90, and only then does the second, ending at 95, overlap it by 5 and move
    // from 50 to 45.
    const struct {
        const char* what;
        std::vector<FormControl> controls;
        std::vector<std::optional<int>> expected;
    } cases[] = {
        {"the launcher's window at 96 DPI: nothing moves", {kLabel, kPicture, kLaunch, kList}, {{}, {}, {}, {}}},
        {"a label 10 pixels under the list starts 10 further left", {{{20, 231, 136, 247}, -1, true}, kList}, {10, {}}},
        {"the window's edge stops it", {{{3, 231, 136, 247}, -1, true}, kList}, {0, {}}},
        {"the furthest reach counts",
         {{{400, 231, 600, 247}, -1, true}, {{500, 231, 560, 256}, 0, false}, {{580, 231, 640, 256}, 1, false}},
         {300, {}, {}}},
        {"a control on another line is no neighbour", {{{8, 200, 136, 216}, -1, true}, kList}, {{}, {}}},
        {"a label moved clear is where the next label is measured from",
         {{{100, 231, 200, 247}, -1, true}, {{50, 231, 95, 247}, -1, true}, {{190, 231, 260, 256}, 0, false}},
         {90, 45, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelsClearOfTheirNeighbours(c.controls), c.expected) << c.what;
}

TEST(FontHeightAt, ScalesTheDesignHeightByTheScreensDensity)
{
    // The height is scaled by dpi / 96 and keeps its sign. At 120 DPI -16.25 becomes -16, and at
    // 144 DPI the exact half -19.5 goes away from zero to -20.
    const struct {
        int height, dpi, expected;
    } cases[] = {{-13, 96, -13}, {-13, 120, -16}, {-13, 144, -20}, {-13, 192, -26}, {12, 144, 18}};
    for (const auto& c : cases)
        EXPECT_EQ(FontHeightAt(c.height, c.dpi), c.expected) << c.height << " at " << c.dpi;
}

Monitor Screen(int left, int top, int width, int height, int panel = 0)
{
    // The first rectangle is the whole monitor, the second its work area; the panel takes its
    // height from the bottom only.
    return {{left, top, left + width, top + height}, {left, top, left + width, top + height - panel}};
}

TEST(ScaleForWorkArea, KeepsTheLayoutWhereItFitsAndOtherwiseFitsTheWorkAreaItOpensOn)
{
    constexpr ScreenSize kDesign{552, 268};
    constexpr ScreenSize kFrame{6, 29};
    const std::vector<Monitor> large{Screen(0, 0, 1920, 1080)};
    // At 24/16 the window is 552 * 1.5 + 6 = 834 wide and 268 * 1.5 + 29 = 431 high, which fits,
    // so the scale comes back unchanged.
    const FormScale fits = ScaleForWorkArea({24, 16}, kDesign, kFrame, {0, 0, 1920, 1080}, large);
    EXPECT_EQ(fits.scale, (LayoutScale{24, 16}));
    EXPECT_FALSE(fits.fittedTo);
    // Centred: (1920 - 834) / 2 = 543, and (1080 - 431) / 2 = 324.5, expected as 325.
    EXPECT_EQ(FirstShowingPlace(fits, {0, 0, 1920, 1080}, large, {834, 431}), (ScreenPoint{543, 325}));

    // Text of 30 pixels on an 800x600 screen with a panel: as wide as its work area, and centred there.
    const std::vector<Monitor> small{Screen(0, 0, 800, 600, 30)};
    const FormScale fitted = ScaleForWorkArea({30, 16}, kDesign, kFrame, {0, 0, 800, 600}, small);
    // At 30/16 the window would be 1041 wide. The width left inside the frame is 800 - 6 = 794,
    // and 794 / 552 = 1.438 in thousandths; the height would allow about 2.018, so the width
    // decides.
    EXPECT_EQ(fitted.scale, (LayoutScale{1438, 1000}));
    // The next line dereferences fittedTo, so the test has to stop here if it is empty.
    ASSERT_TRUE(fitted.fittedTo);
    EXPECT_EQ(fitted.fittedTo->bottom, 570);
    const ScreenSize window{fitted.scale(kDesign.cx) + kFrame.cx, fitted.scale(kDesign.cy) + kFrame.cy};
    EXPECT_EQ(FirstShowingPlace(fitted, {0, 0, 800, 600}, small, window), PlaceInWorkArea({0, 0, 800, 570}, window));

    // Beside a large monitor, the window stands wholly on that one, where it fits: the small
    // screen's work area is not the one that counts.
    const std::vector<Monitor> two{Screen(0, 0, 800, 600, 30), Screen(800, 0, 1920, 1080)};
    // Centred on the 2720-wide desktop, a window 1041 wide starts near 840, right of the small
    // screen's edge at 800.
    EXPECT_FALSE(ScaleForWorkArea({30, 16}, kDesign, kFrame, {0, 0, 2720, 1080}, two).fittedTo);

    EXPECT_FALSE(ScaleForWorkArea({30, 16}, kDesign, kFrame, {0, 0, 0, 0}, {}).fittedTo) << "no monitor at all";
}

} // namespace
