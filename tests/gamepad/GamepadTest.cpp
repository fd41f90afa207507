#include "gamepad/VirtualPad.h"
#include "support/Keyboard.h"
#include "support/LauncherFixture.h"

#include <string>

namespace {

class PadTest;
struct Case {
    const char* name;
    void (*run)(PadTest& test, VirtualPad& pad);
};

// The launcher in a test installation, with the virtual pad plugged in.
class PadTest : public LaunchTest, public testing::WithParamInterface<Case> {
public:
    using InstallationTest::Binaries;
    using InstallationTest::InstallGame;
    using LaunchTest::ExpectLaunched;

    // The launcher started with the language stored, its window in front.
    Shown StartInFront(const wchar_t* stored)
    {
        SettingsKey().SetString(L"LangCurrent", stored);
        Shown shown = StartShown();
        EXPECT_TRUE(InFront(shown.window));
        return shown;
    }

    // The window brought to the front, once its thread has taken the activation (it gives a
    // control the focus then): until it has, Wine may still send a pad's report elsewhere.
    static bool InFront(HWND window)
    {
        return BringToFront(window) && WaitUntil([&] { return FocusOf(window) != nullptr; });
    }

    // The list's selection, once it is at that position.
    static bool ReachesSelection(HWND list, int position)
    {
        return WaitUntil([&] { return ComboBoxExSelection(list) == position; });
    }

    VirtualPad pad;
};

// Each case drives the launcher by the pad alone. Where a case shows that something did not
// happen, a later step whose effect it waits for comes after it: the pad's reports reach the
// window in order.
const Case kCases[] = {
    {"AJustAfterStartLaunchesTheStoredLanguage",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"ita");
         pad.Press(PadState::kA);
         test.ExpectLaunched(shown.launcher, L"ita");
     }},
    {"DownTwiceThenALaunchesFrench",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadState::kHatDown);
         pad.Tap(PadState::kHatDown);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 2));
         pad.Press(PadState::kA);
         test.ExpectLaunched(shown.launcher, L"fra");
     }},
    {"TheStickDownThenStartLaunchesGerman",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Send({.y = 0xFF});
         pad.Send({.y = 0x90}); // inside the dead zone: let go
         pad.Press(PadState::kStart);
         test.ExpectLaunched(shown.launcher, L"deu");
     }},
    {"UpAtTheTopStays",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadState::kHatUp);
         pad.Tap(PadState::kHatDown);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1)) << ComboBoxExSelection(shown.list);
     }},
    {"DownAtTheBottomStays",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"jpn");
         pad.Tap(PadState::kHatDown);
         pad.Tap(PadState::kHatUp);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 4)) << ComboBoxExSelection(shown.list);
     }},
    {"AHeldStickRepeats",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Send({.y = 0xFF});
         EXPECT_TRUE(test.ReachesSelection(shown.list, 5)) << ComboBoxExSelection(shown.list);
         pad.Send({});
     }},
    {"BDoesNothing",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Press(PadState::kB);
         pad.Tap(PadState::kHatDown);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         EXPECT_TRUE(shown.launcher.Running());
         EXPECT_EQ(shown.launcher.FindVisibleWindow(L"#32770"), nullptr);
     }},
    {"AOnAnErrorBoxClosesItAndTheWindowWorks",
     [](PadTest& test, VirtualPad& pad) {
         std::filesystem::remove(test.Binaries() / "KorvaneRuvel.exe");
         auto shown = test.StartInFront(L"int");
         pad.Press(PadState::kA);
         HWND box = shown.launcher.ErrorBox();
         ASSERT_NE(box, nullptr);
         pad.Press(PadState::kA);
         EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
         pad.Tap(PadState::kHatDown);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         test.InstallGame();
         pad.Press(PadState::kA);
         test.ExpectLaunched(shown.launcher, L"deu");
     }},
    {"APadPluggedInAgainWhileTheWindowIsOpenWorks",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadState::kHatDown);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         pad.Unplug();
         pad.Plug();
         pad.Tap(PadState::kHatDown);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 2));
         pad.Press(PadState::kA);
         test.ExpectLaunched(shown.launcher, L"fra");
     }},
    {"EitherOfTwoPadsWorks",
     [](PadTest& test, VirtualPad& pad) {
         pad.Plug();
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadState::kHatDown, 1);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         pad.Tap(PadState::kHatDown, 0);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 2));
         pad.Press(PadState::kA, 1);
         test.ExpectLaunched(shown.launcher, L"fra");
     }},
    {"TheWindowNotInFrontIgnoresThePad",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         {
             // The program in front takes the pad's reports: once it has the last, none of them
             // is still on its way, to reach the launcher once that is in front again.
             const AnotherProgram other;
             const RAWINPUTDEVICE pads{1, 5, 0, other.Handle()};
             ASSERT_TRUE(RegisterRawInputDevices(&pads, 1, sizeof(pads)));
             pad.Tap(PadState::kHatDown);
             pad.Press(PadState::kA);
             int reports = 0;
             EXPECT_TRUE(WaitUntil([&] {
                 for (MSG message; PeekMessageW(&message, other.Handle(), WM_INPUT, WM_INPUT, PM_REMOVE);)
                     ++reports;
                 return reports == 4;
             })) << reports;
             const RAWINPUTDEVICE none{1, 5, RIDEV_REMOVE, nullptr};
             RegisterRawInputDevices(&none, 1, sizeof(none));
         }
         ASSERT_TRUE(test.InFront(shown.window));
         pad.Tap(PadState::kHatDown);
         EXPECT_TRUE(WaitUntil([&] { return ComboBoxExSelection(shown.list) != 0; }));
         EXPECT_EQ(ComboBoxExSelection(shown.list), 1);
         EXPECT_TRUE(shown.launcher.Running());
     }},
};

TEST_P(PadTest, DrivesTheLauncher)
{
    GetParam().run(*this, pad);
}

INSTANTIATE_TEST_SUITE_P(Cases, PadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
