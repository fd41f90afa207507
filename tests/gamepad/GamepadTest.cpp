#include "gamepad/VirtualPad.h"
#include "support/HeldGame.h"
#include "support/Keyboard.h"
#include "support/LauncherFixture.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The buttons of the pad that Wine's XInput driver shows.
constexpr USHORT kA = 1, kB = 2, kStart = 8;

// The launcher in a test installation, driven by a virtual pad.
class PadDrivenTest : public LaunchTest {
public:
    using InstallationTest::Binaries;
    using InstallationTest::InstallationEngineFile;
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
};

// What an accessibility client hears of the list and the windows inside it, through an
// out-of-context WinEvent hook: the system posts each event to this thread, in order.
class ListEvents {
public:
    struct Heard { // the event and the object it names; the item it names differs with the step
        DWORD event;
        LONG object;
        bool operator==(const Heard&) const = default;
    };
    explicit ListEvents(HWND list)
        : hook_(SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, &ListEvents::Hear, 0, 0, WINEVENT_OUTOFCONTEXT))
    {
        list_ = list;
        heard_.clear();
    }
    ~ListEvents() { UnhookWinEvent(hook_); }
    ListEvents(const ListEvents&) = delete;
    ListEvents& operator=(const ListEvents&) = delete;
    bool Hooked() const { return hook_ != nullptr; }

    // Everything heard so far, once the mark sent after it has arrived too: the launcher is
    // done with what caused it and waits for input.
    std::vector<Heard> Take(HANDLE launcher)
    {
        WaitForInputIdle(launcher, 10000);
        NotifyWinEvent(kMark, list_, OBJID_CLIENT, CHILDID_SELF);
        EXPECT_TRUE(PumpUntil([] { return !heard_.empty() && heard_.back().event == kMark; }));
        std::vector<Heard> heard = std::move(heard_);
        heard_.clear();
        if (!heard.empty())
            heard.pop_back();
        return heard;
    }

private:
    static constexpr DWORD kMark = EVENT_AIA_START + 0x4B;
    static void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD)
    {
        if (window == list_ || IsChild(list_, window))
            heard_.push_back({event, object});
    }

    HWINEVENTHOOK hook_;
    static inline HWND list_ = nullptr;
    static inline std::vector<Heard> heard_;
};

class PadTest;
struct Case {
    const char* name;
    void (*run)(PadTest& test, VirtualPad& pad);
};

class PadTest : public PadDrivenTest, public testing::WithParamInterface<Case> {
public:
    VirtualPad pad;
};

// Each case drives the launcher by an Xbox-style pad alone. Where a case shows that something did not
// happen, a later step whose effect it waits for comes after it: the pad's reports reach the
// window in order.
const Case kCases[] = {
    {"AJustAfterStartLaunchesTheStoredLanguage",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"ita");
         pad.Press(kA);
         test.ExpectLaunched(shown.launcher, L"ita");
     }},
    {"DownTwiceThenALaunchesFrench",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadWay::Down);
         pad.Tap(PadWay::Down);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 2));
         pad.Press(kA);
         test.ExpectLaunched(shown.launcher, L"fra");
     }},
    {"TheStickDownThenStartLaunchesGerman",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Send({.stick = PadWay::Down});
         pad.Send({.stick = PadWay::Near}); // inside the dead zone: let go
         pad.Press(kStart);
         test.ExpectLaunched(shown.launcher, L"deu");
     }},
    {"UpAtTheTopStays",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadWay::Up);
         pad.Tap(PadWay::Down);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1)) << ComboBoxExSelection(shown.list);
     }},
    {"DownAtTheBottomStays",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"jpn");
         pad.Tap(PadWay::Down);
         pad.Tap(PadWay::Up);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 4)) << ComboBoxExSelection(shown.list);
     }},
    {"AHeldStickRepeats",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Send({.stick = PadWay::Down});
         EXPECT_TRUE(test.ReachesSelection(shown.list, 5)) << ComboBoxExSelection(shown.list);
         pad.Send({});
     }},
    {"BDoesNothing",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Press(kB);
         pad.Tap(PadWay::Down);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         EXPECT_TRUE(shown.launcher.Running());
         EXPECT_EQ(shown.launcher.FindVisibleWindow(L"#32770"), nullptr);
     }},
    {"AOnAnErrorBoxClosesItAndTheWindowWorks",
     [](PadTest& test, VirtualPad& pad) {
         std::filesystem::remove(test.Binaries() / "KorvaneRuvel.exe");
         auto shown = test.StartInFront(L"int");
         pad.Press(kA);
         HWND box = shown.launcher.ErrorBox();
         ASSERT_NE(box, nullptr);
         pad.Press(kA);
         EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
         pad.Tap(PadWay::Down);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         test.InstallGame();
         pad.Press(kA);
         test.ExpectLaunched(shown.launcher, L"deu");
     }},
    {"AWhileTheGameRunsShowsTheBoxAndTouchesNothing",
     [](PadTest& test, VirtualPad& pad) {
         HeldGame game(test.Binaries() / "KorvaneRuvel.exe");
         auto shown = test.StartInFront(L"ita");
         pad.Tap(PadWay::Down);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 5));
         pad.Press(kA);
         HWND box = shown.launcher.ErrorBox();
         ASSERT_NE(box, nullptr);
         EXPECT_EQ(ErrorBoxMessage(box),
                   L"KorvaneRuvel.exe is already running. Close the game, then press Launch again.");
         pad.Press(kA);
         EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
         EXPECT_EQ(StoredLanguage(), RegistryString(L"ita"));
         EXPECT_FALSE(std::filesystem::exists(test.InstallationEngineFile()));
         game.LetGo();
         pad.Press(kA);
         test.ExpectLaunched(shown.launcher, L"jpn");
     }},
    {"APadPluggedInAgainWhileTheWindowIsOpenWorks",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadWay::Down);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         pad.Unplug();
         pad.Plug();
         pad.Tap(PadWay::Down);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 2));
         pad.Press(kA);
         test.ExpectLaunched(shown.launcher, L"fra");
     }},
    {"EitherOfTwoPadsWorks",
     [](PadTest& test, VirtualPad& pad) {
         pad.Plug();
         auto shown = test.StartInFront(L"int");
         pad.Tap(PadWay::Down, 1);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 1));
         pad.Tap(PadWay::Down, 0);
         EXPECT_TRUE(test.ReachesSelection(shown.list, 2));
         pad.Press(kA, 1);
         test.ExpectLaunched(shown.launcher, L"fra");
     }},
    {"ReportsThatPiledUpWhileTheWindowWasBusyAreAllTakenInTurn",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"jpn");
         const UniqueKernelHandle thread(
             OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(shown.window, nullptr)));
         ASSERT_TRUE(thread);
         ASSERT_NE(SuspendThread(thread.get()), static_cast<DWORD>(-1));
         const ULONGLONG busySince = GetTickCount64();
         // Down at the bottom stays there; up then leaves Japanese for Italian.
         pad.Tap(PadWay::Down);
         pad.Tap(PadWay::Up);
         pad.Press(kA);
         // Busy for two ticks of the system's clock, so that its first report is late.
         WaitUntil([&] { return GetTickCount64() - busySince >= 40; });
         ResumeThread(thread.get());
         test.ExpectLaunched(shown.launcher, L"ita");
     }},
    {"AScreenReaderHearsOfAPadsStepAsOfAnArrowKeys",
     [](PadTest& test, VirtualPad& pad) {
         auto shown = test.StartInFront(L"int");
         ListEvents events(shown.list);
         PressKeys(shown.window, {VK_TAB});
         ASSERT_TRUE(WaitUntil([&] { return FocusIsIn(shown.window, shown.list); }));
         events.Take(shown.launcher.Handle());
         ASSERT_TRUE(events.Hooked());
         PressKeys(shown.window, {VK_DOWN});
         ASSERT_TRUE(test.ReachesSelection(shown.list, 1));
         const auto byKey = events.Take(shown.launcher.Handle());
         pad.Tap(PadWay::Down);
         ASSERT_TRUE(test.ReachesSelection(shown.list, 2));
         const auto byPad = events.Take(shown.launcher.Handle());
         // What this guards under Wine 8 and 10: that the pad's step tells an accessibility
         // client nothing that the key's does not, such as a focus moved. Wine's list tells
         // nothing of either step, so the old step (the selection set without the key) passes
         // here too; only where the list tells of the key, as on Windows, does this compare
         // what each step tells.
         EXPECT_EQ(byPad.size(), byKey.size());
         EXPECT_TRUE(byPad == byKey);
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
             pad.Tap(PadWay::Down);
             pad.Press(kA);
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
         pad.Tap(PadWay::Down);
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

namespace {

// Each family's pad, with its own descriptor, vendor and product.
class PadFamilyTest : public PadDrivenTest, public testing::WithParamInterface<PadModel> {
public:
    VirtualPad pad{GetParam()};

    // Down on its D-pad, as the pad has it.
    void StepDown()
    {
        if (GetParam().hat) {
            pad.Tap(PadWay::Down);
        } else {
            pad.Send({.stick = PadWay::Down});
            pad.Send({});
        }
    }
};

TEST_P(PadFamilyTest, ItsConfirmAndStartLaunchAndNoOtherButtonDoes)
{
    const PadModel& model = GetParam();
    auto shown = StartInFront(L"int");
    for (USHORT button = 1; button <= model.highestButton; ++button)
        if (button != model.confirm && button != model.start)
            pad.Press(button);
    StepDown();
    EXPECT_TRUE(ReachesSelection(shown.list, 1)) << ComboBoxExSelection(shown.list);
    pad.Send({.stick = PadWay::Down});
    pad.Send({});
    EXPECT_TRUE(ReachesSelection(shown.list, 2)) << ComboBoxExSelection(shown.list);
    pad.Press(model.start);
    ExpectLaunched(shown.launcher, L"fra");
}

// The families whose confirm the launcher can tell: a generic pad's face buttons are laid out
// each maker's own way.
std::vector<PadModel> FamiliesWithConfirm()
{
    std::vector<PadModel> families;
    std::ranges::copy_if(PadFamilies(), std::back_inserter(families), [](const PadModel& pad) { return pad.confirm; });
    return families;
}

class PadConfirmTest : public PadFamilyTest {};

TEST_P(PadConfirmTest, ItsConfirmLaunchesAndClosesTheErrorBox)
{
    const PadModel& model = GetParam();
    std::filesystem::remove(Binaries() / "KorvaneRuvel.exe");
    auto shown = StartInFront(L"ita");
    pad.Press(model.confirm);
    HWND box = shown.launcher.ErrorBox();
    ASSERT_NE(box, nullptr);
    pad.Press(model.confirm);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    InstallGame();
    pad.Press(model.confirm);
    ExpectLaunched(shown.launcher, L"ita");
}

std::string NameOf(const testing::TestParamInfo<PadModel>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Families, PadFamilyTest, testing::ValuesIn(PadFamilies()), NameOf);
INSTANTIATE_TEST_SUITE_P(Families, PadConfirmTest, testing::ValuesIn(FamiliesWithConfirm()), NameOf);

} // namespace
