#include "frame/Placement.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopCenter, CentresOnTheVirtualScreenAndKeepsTheTopLeftCornerOnIt)
{
    const struct {
        const char* what;
        RECT screen;
        SIZE window;
        POINT expected;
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
        const POINT at = DesktopCenter(c.screen, c.window);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(ScaleToTextHeight, ScalesByMeasuredOverDesignHeight)
{
    const struct {
        int length, measured, design, expected;
    } cases[] = {
        {552, 16, 16, 552}, {-1, 16, 16, -1}, {552, 20, 16, 690}, {268, 20, 16, 335},
        {75, 15, 16, 70},   {-1, 20, 16, -1}, {231, 24, 16, 347}, {0, 24, 16, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleToTextHeight(c.length, c.measured, c.design), c.expected)
            << c.length << " at " << c.measured << "/" << c.design;
}

} // namespace
