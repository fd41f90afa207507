#include "support/Keyboard.h"
#include "support/LauncherFixture.h"

#include "support/DecodedPicture.h"
#include "support/ProgramResources.h"
#include "support/ScreenPixels.h"
#include "win32/GdiGuards.h"

#include <array>
#include <string>
#include <vector>

namespace {

using MainWindowTest = InstallationTest;

// Left, top, width and height, as the layout gives them.
std::array<LONG, 4> Place(const RECT& bounds)
{
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

std::array<LONG, 4> Place(LONG left, LONG top, LONG width, LONG height)
{
    return {left, top, width, height};
}

TEST_F(MainWindowTest, ShowsTheLayoutCentredWithTheFocusOnLaunch)
{
    const auto [launcher, window, list, button] = StartShown();

    EXPECT_EQ(WindowText(window), L"Korvane : Launcher");
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 552);
    EXPECT_EQ(client.bottom, 268);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    RECT outer{};
    GetWindowRect(window, &outer);
    const LONG screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    EXPECT_EQ(outer.left, std::max(screenLeft, GetSystemMetrics(SM_CXVIRTUALSCREEN) / 2 + screenLeft -
                                                   (outer.right - outer.left) / 2));
    EXPECT_EQ(outer.top, std::max(screenTop, GetSystemMetrics(SM_CYVIRTUALSCREEN) / 2 + screenTop -
                                                 (outer.bottom - outer.top) / 2));

    const ControlInfo label = Control(window, L"Static");
    EXPECT_EQ(label.text, L"Select Language:");
    EXPECT_EQ(Place(label.bounds), Place(8, 231, 112, 16));
    EXPECT_EQ(Place(Control(window, L"TImage").bounds), Place(-1, 0, 554, 225));
    const ControlInfo launch = Control(window, L"Button");
    EXPECT_EQ(launch.text, L"Launch");
    EXPECT_EQ(Place(launch.bounds), Place(469, 231, 75, 25));
    EXPECT_EQ(Place(Control(window, L"ComboBoxEx32").bounds), Place(126, 231, 145, 25));

    EXPECT_EQ(ComboBoxExItems(list),
              (std::vector<std::wstring>{L"English", L"German", L"French", L"Spanish", L"Italian", L"Japanese"}));
    EXPECT_EQ(FocusOf(window), button);
}

// The window's picture as the launcher's resource holds it, decoded.
DecodedPicture ShippedPicture()
{
    const UniqueModule module = LauncherAsData();
    const std::string_view jpeg = Resource(module.get(), L"IMAGE1", RT_RCDATA);
    return Decode({reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()});
}

// Whether the screen shows a part of the picture's control as the picture is there, within 2
// levels a channel; largest is the largest difference of the last reading.
bool ShowsThePicture(HWND image, const RECT& part, const DecodedPicture& picture, int& largest)
{
    const int width = part.right - part.left;
    return ScreenShows(image, part, [&](const std::vector<std::uint32_t>& shown) {
        largest = 0;
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                largest = std::max(largest, LargestChannelDifference(
                                                shown[static_cast<std::size_t>(y - part.top) * width + (x - part.left)],
                                                picture.Pixel(x, y)));
        return largest <= 2;
    });
}

// What the screen shows, read back from it: the decoded picture, in its colours, without a row or
// column out of place.
TEST_F(MainWindowTest, ShowsThePictureAsItIsDecoded)
{
    const auto [launcher, window, list, button] = StartShown();
    const DecodedPicture picture = ShippedPicture();
    ASSERT_EQ(picture.width, 554);
    HWND image = FindWindowExW(window, nullptr, L"TImage", nullptr);
    ASSERT_TRUE(image);
    RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The outer columns lie outside the window.
    int largest = 0;
    EXPECT_TRUE(ShowsThePicture(image, {1, 0, picture.width - 1, picture.height}, picture, largest))
        << "largest difference " << largest;
}

// A part of the picture drawn over on the screen and painted again shows the picture there:
// parts that begin and end inside the decoder's bands, one pixel, and the short last band.
TEST_F(MainWindowTest, APartPaintedAgainShowsThePictureThere)
{
    const auto [launcher, window, list, button] = StartShown();
    const DecodedPicture picture = ShippedPicture();
    HWND image = FindWindowExW(window, nullptr, L"TImage", nullptr);
    ASSERT_TRUE(image);
    const UniqueHandle<HBRUSH, &DeleteObject> magenta(CreateSolidBrush(RGB(255, 0, 255)));
    for (const RECT& part : {RECT{100, 37, 300, 141}, RECT{1, 217, 553, 225}, RECT{377, 100, 378, 101}}) {
        {
            RECT onScreen = part;
            MapWindowPoints(image, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
            const WindowDc screen(nullptr);
            FillRect(screen.get(), &onScreen, magenta.get());
        }
        ASSERT_TRUE(ScreenShows(image, part, [](const auto& shown) { return shown.back() == 0xFF00FFu; }))
            << "the test could not draw over the picture";
        RedrawWindow(image, &part, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        int largest = 0;
        EXPECT_TRUE(ShowsThePicture(image, part, picture, largest))
            << "part " << part.left << "," << part.top << " to " << part.right << "," << part.bottom
            << ": largest difference " << largest;
    }
}

TEST_F(MainWindowTest, TabCyclesBetweenLaunchAndTheListAndEscDoesNotClose)
{
    const auto [launcher, window, list, button] = StartShown();

    PressKeys(window, {VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusIsIn(window, list); }));
    PressKeys(window, {VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusIsIn(window, button); }));
    PressKeys(window, {VK_SHIFT, VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusIsIn(window, list); }));
    PressKeys(window, {VK_SHIFT, VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusIsIn(window, button); }));
    // Keys are handled in order: once the Tab after Esc has moved the focus, Esc has been handled.
    PressKeys(window, {VK_ESCAPE});
    PressKeys(window, {VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusIsIn(window, list); }));
    EXPECT_TRUE(launcher.Running());
    EXPECT_TRUE(IsWindowVisible(window));
}

// On the button the arrow keys move the focus, like Tab; with two controls that take it, every
// arrow leads to the list. In the list they change the selection.
TEST_F(MainWindowTest, ArrowKeysOnLaunchMoveTheFocusToTheListAndInTheListChangeTheSelection)
{
    const auto [launcher, window, list, button] = StartShown();
    for (const WORD arrow : {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT}) {
        ASSERT_TRUE(WaitUntil([&] { return FocusIsIn(window, button); }));
        PressKeys(window, {arrow});
        EXPECT_TRUE(WaitUntil([&] { return FocusIsIn(window, list); })) << "arrow key " << arrow;
        PressKeys(window, {VK_TAB});
    }
    ASSERT_TRUE(WaitUntil([&] { return FocusIsIn(window, button); }));
    PressKeys(window, {VK_TAB});
    ASSERT_TRUE(WaitUntil([&] { return FocusIsIn(window, list); }));
    const int before = ComboBoxExSelection(list);
    PressKeys(window, {VK_DOWN});
    EXPECT_TRUE(WaitUntil([&] { return ComboBoxExSelection(list) == before + 1; }));
    EXPECT_TRUE(FocusIsIn(window, list));
}

// A screen reader names the list after the text directly before it in window order, and the
// dialog keys walk the tab stops in that order.
TEST_F(MainWindowTest, TheLabelDirectlyPrecedesTheListInWindowOrderAndLaunchComesFirstOfTheTabStops)
{
    const auto [launcher, window, list, button] = StartShown();
    std::vector<std::wstring> order;
    std::vector<HWND> tabStops;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64]{};
        GetClassNameW(child, name, 64);
        order.push_back(std::wstring(name) + L" " + WindowText(child));
        if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)
            tabStops.push_back(child);
    }
    EXPECT_EQ(order,
              (std::vector<std::wstring>{L"TImage ", L"Button Launch", L"Static Select Language:", L"ComboBoxEx32 "}));
    EXPECT_EQ(tabStops, (std::vector<HWND>{button, list}));
    HWND previous = GetWindow(list, GW_HWNDPREV);
    EXPECT_EQ(WindowText(previous), L"Select Language:");
    EXPECT_FALSE(GetWindowLongW(previous, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(MainWindowTest, RestoringAfterMinimisingKeepsThePlace)
{
    const auto [launcher, window, list, button] = StartShown();
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(window) != FALSE; }));
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(window); }));
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 30);
    EXPECT_EQ(FocusOf(window), button);
}

struct ClosingPath {
    const char* name;
    void (*close)(HWND window);
};

void PressAltF4(HWND window)
{
    PressKeys(window, {VK_MENU, VK_F4});
}

const ClosingPath kClosingPaths[] = {
    {"CloseMessage", [](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }},
    {"SystemMenuClose", [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"AltF4", PressAltF4},
};

class ClosingTest : public InstallationTest, public testing::WithParamInterface<ClosingPath> {};

TEST_P(ClosingTest, EndsTheLauncherWithExitCodeZeroWithoutAsking)
{
    const auto [launcher, window, list, button] = StartShown();
    GetParam().close(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, ClosingTest, testing::ValuesIn(kClosingPaths),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
