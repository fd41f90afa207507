/*
 * Checks where the keyboard focus lands when the player leaves the launcher's window and comes
 * back, and how its error box behaves towards that window. A table of ways to leave is crossed
 * with the two controls that can hold the focus, and each pair runs as a test of its own against a
 * freshly started launcher. Those tests go on by keys alone, so an Enter that starts the game
 * shows that the focus is real. The error tests take the game's program away before the launcher
 * starts, which makes the launch fail.
 */
#include "support/Keyboard.h"
#include "support/LauncherFixture.h"

namespace {

void SwitchToAnotherWindowAndBack(HWND window)
{
    const AnotherProgram other;
    EXPECT_TRUE(BringToFront(window));
}

void MinimiseAndRestore(HWND window)
{
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(window) != FALSE; }));
    ShowWindow(window, SW_RESTORE);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(window); }));
}

// As the caption's button and the taskbar do it.
void MinimiseAndRestoreByCommand(HWND window)
{
    PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // A posted message returns before the launcher has handled it, so each change of state is
    // waited for; otherwise the restore could be judged on a window that was never minimised.
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(window) != FALSE; }));
    PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(window); }));
}

// As Alt+Tab to a minimised window does: it is active before it is restored.
void ActivateWhileMinimisedThenRestore(HWND window)
{
    PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsIconic(window) != FALSE; }));
    EXPECT_TRUE(BringToFront(window));
    PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsIconic(window); }));
}

struct Way {
    const char* name;
    void (*leaveAndComeBack)(HWND window);
};

const Way kWaysBack[] = {
    {"AnotherWindowAndBack", SwitchToAnotherWindowAndBack},
    {"MinimiseAndRestore", MinimiseAndRestore},
    {"MinimiseAndRestoreByCommand", MinimiseAndRestoreByCommand},
    {"ActivateWhileMinimisedThenRestore", ActivateWhileMinimisedThenRestore},
};

enum class Focused { Launch, List };

struct Return {
    Way way;
    Focused focused; // where the focus was when the player left
};

// Four ways times two places give eight cases, ordered by way: AnotherWindowAndBack from Launch,
// then from List, then the next way.
std::vector<Return> Returns()
{
    std::vector<Return> returns;
    for (const Way& way : kWaysBack)
        for (Focused focused : {Focused::Launch, Focused::List})
            returns.push_back({way, focused});
    return returns;
}

class ComingBackTest : public LaunchTest, public testing::WithParamInterface<Return> {};

// Each time the window is active again, the focus is where it was: on "Launch", Enter launches.
TEST_P(ComingBackTest, KeepsTheFocusWhereItWas)
{
    const auto [launcher, window, list, button] = StartShown();
    const bool inList = GetParam().focused == Focused::List;
    // The button has the focus from the start, so only the list needs a Tab.
    if (inList) {
        PressKeys(window, {VK_TAB});
        ASSERT_TRUE(WaitUntil([&] { return FocusIsIn(window, list); }));
    }
    GetParam().way.leaveAndComeBack(window);
    // Once the window is active again, the focus comes back where it was.
    EXPECT_TRUE(
        WaitUntil([&] { return GetForegroundWindow() == window && FocusIsIn(window, inList ? list : button); }));
    // One more Tab leads from the list to the button, so the Enter below falls on "Launch" in both
    // cases.
    if (inList) {
        PressKeys(window, {VK_TAB});
        EXPECT_TRUE(WaitUntil([&] { return FocusIsIn(window, button); }));
    }
    PressKeys(window, {VK_RETURN});
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(GameStarts().size(), 1u);
}

// GoogleTest wants unique names of letters and digits, such as "MinimiseAndRestoreFromTheList".
INSTANTIATE_TEST_SUITE_P(Ways, ComingBackTest, testing::ValuesIn(Returns()), [](const auto& info) {
    return std::string(info.param.way.name) + (info.param.focused == Focused::List ? "FromTheList" : "FromLaunch");
});

TEST_F(LaunchTest, AfterAnErrorBoxDismissedWithEnterTheNextEnterLaunches)
{
    std::filesystem::remove(Binaries() / "KorvaneRuvel.exe");
    const auto [launcher, window, list, button] = StartShown();
    PressKeys(window, {VK_RETURN});
    HWND box = launcher.ErrorBox();
    ASSERT_TRUE(box);
    PressKeys(box, {VK_RETURN});
    EXPECT_TRUE(WaitUntil([&] { return !launcher.FindVisibleWindow(L"#32770"); }));
    // The same launcher keeps running, so the game must be back before the second Enter.
    InstallGame();
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window) == button; }));
    PressKeys(window, {VK_RETURN});
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, AnErrorWhileAnotherProgramIsInFrontIsOwnedByTheWindow)
{
    std::filesystem::remove(Binaries() / "KorvaneRuvel.exe");
    const auto [launcher, window, list, button] = StartShown();
    // Lives until the test ends, so it is there throughout the press and the error.
    const AnotherProgram other;
    PressLaunch(window);
    HWND box = launcher.ErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), window);
    // The box is modal: its owner takes no input until it is dismissed.
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(DismissErrorBox(box));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window) != FALSE; }));
}

} // namespace
