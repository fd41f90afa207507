/*
 * Runs the real launcher and checks what one press of "Launch" leaves behind: the language in the
 * registry, the Language key in the per-user and installation engine files, and the game's starts
 * in game-starts.txt. A test either runs a whole launch through LaunchWith, which gives the
 * launcher's exit code, or keeps the window from StartShown and selects, types and waits itself.
 * The steps have a fixed order: registry, per-user file, installation file, game. A registry
 * refusal stops the launch before either file is touched, while a per-user file that cannot be
 * written stops neither the other file nor the game. ExpectErrorBox and ExpectEachPressRefused
 * check launches that fail with the window still open.
 */
#include "support/BorrowedValue.h"
#include "support/Keyboard.h"
#include "support/LauncherFixture.h"
#include "win32/SystemMessage.h"

namespace {

TEST_F(LaunchTest, GermanIsStoredWrittenToBothFilesAndTheGameStartsOnce)
{
    // The number is a position in the list: 0 is int, 1 deu, 2 fra, 3 esn, 4 ita, 5 jpn.
    EXPECT_EQ(LaunchWith(1), 0u);

    EXPECT_EQ(StoredLanguage(), RegistryString(L"deu"));
    EXPECT_EQ(EngineLanguage(UserEngineFile()), L"deu");
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"deu");
    const auto starts = GameStarts();
    ASSERT_EQ(starts.size(), 1u);
    // A start is recorded as the working folder, a '|' and the command line. A Windows path cannot
    // hold '|', so the first one is the separator.
    const std::string folder = starts[0].substr(0, starts[0].find('|'));
    const std::string commandLine = starts[0].substr(starts[0].find('|') + 1);
    // Compares the folders themselves, so another spelling of the same path passes.
    EXPECT_TRUE(std::filesystem::equivalent(folder, Binaries()));
    EXPECT_TRUE(commandLine == "KorvaneRuvel.exe" || commandLine == "\"KorvaneRuvel.exe\"") << commandLine;

    // A second launcher opens with the stored language selected: deu is position 1.
    const auto [again, window, list, button] = StartShown();
    EXPECT_EQ(ComboBoxExSelection(list), 1);
}

// The player is not told of an engine file that was not written: a maintainer reads each step of
// the launch, with what came of it, in the launcher's debug output.
TEST_F(LaunchTest, TheDebugOutputNamesWhatEachStepTouchedAndWhatCameOfIt)
{
    struct Case {
        const char* name;
        bool userFileIsAFolder;
        const wchar_t* userFileOutcome;
    };
    for (const Case& c : {Case{"both files written", false, L"written"},
                          Case{"the per-user file a folder", true, L"not written: it is read-only or a folder"}}) {
        SCOPED_TRACE(c.name);
        // The earlier round may have left a file or a folder here; remove_all takes either, and
        // accepts that there is none.
        std::filesystem::remove_all(UserEngineFile());
        if (c.userFileIsAFolder)
            std::filesystem::create_directory(UserEngineFile());
        std::vector<std::wstring> lines;
        {
            LauncherProcess launcher(Binaries() / "KorvaneLauncher.exe", Binaries(), KillPoint{});
            HWND window = launcher.MainWindow();
            ASSERT_TRUE(window);
            Select(window, 1);
            PressLaunch(window);
            EXPECT_EQ(launcher.WaitForExit(), 0u);
            // Libraries loaded into the process can write debug output too, so only lines with the
            // launcher's prefix are kept.
            for (const std::wstring& text : launcher.DebugOutput())
                if (text.starts_with(L"KorvaneLauncher: "))
                    lines.push_back(text);
        }
        // Compared as a whole, so a missing, extra or misplaced line fails. Between the two cases
        // only the outcome of the per-user file differs: the installation file is still written
        // and the game still started.
        const std::vector<std::wstring> expected{
            L"KorvaneLauncher: HKEY_CURRENT_USER\\Software\\Korvane LangCurrent=deu: stored\n",
            L"KorvaneLauncher: " + UserEngineFile().wstring() + L" [Engine.Engine] Language=deu: " + c.userFileOutcome +
                L"\n",
            L"KorvaneLauncher: " + InstallationEngineFile().wstring() + L" [Engine.Engine] Language=deu: written\n",
            L"KorvaneLauncher: KorvaneRuvel.exe: started\n",
        };
        EXPECT_EQ(lines, expected);
        std::filesystem::remove_all(UserEngineFile());
    }
}

TEST_F(LaunchTest, EnterRightAfterStartLaunchesTheLanguageShown)
{
    // Stored before the launcher starts, so that the window opens with Italian and Enter needs no
    // selection first.
    SettingsKey().SetString(L"LangCurrent", L"ita");
    const auto [launcher, window, list, button] = StartShown();
    PressKeys(window, {VK_RETURN});
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"ita");
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, EnterInTheListDoesNotLaunch)
{
    const auto [launcher, window, list, button] = StartShown();
    PressKeys(window, {VK_TAB});
    // Enter must not be sent before the list has the focus: on the button it would launch.
    ASSERT_TRUE(WaitUntil([&] { return FocusIsIn(window, list); }));
    // Keys are handled in order, and a launch would close the window before the next: once the
    // Tab after Enter has moved the focus, Enter has been handled without a launch.
    PressKeys(window, {VK_RETURN});
    PressKeys(window, {VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window) == button; }));
    // A launch would have ended the process, created the per-user file and recorded a start; none
    // of the three may have happened.
    EXPECT_TRUE(launcher.Running());
    EXPECT_FALSE(std::filesystem::exists(UserEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(Binaries() / "game-starts.txt"));
}

TEST_F(LaunchTest, NoSelectionLaunchesEnglish)
{
    // -1 is no position in the list, so the launch has to fall back to int.
    EXPECT_EQ(LaunchWith(-1), 0u);
    ExpectLaunched(L"int");
}

TEST_F(LaunchTest, AnIntegerValueBecomesAString)
{
    const DWORD one = 1;
    SettingsKey().Set(L"LangCurrent", REG_DWORD, &one, sizeof(one));
    EXPECT_EQ(LaunchWith(4), 0u);
    EXPECT_EQ(StoredLanguage(), RegistryString(L"ita"));
}

TEST_F(LaunchTest, AKeyRemovedWhileTheWindowIsOpenIsCreatedAgain)
{
    const auto [launcher, window, list, button] = StartShown();
    // The key goes only after the window is shown, so the launch itself has to create it again and
    // cannot rely on what was there at the start.
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey), ERROR_SUCCESS);
    Select(window, 3);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(StoredLanguage(), RegistryString(L"esn"));
}

TEST_F(LaunchTest, WithoutADocumentsFolderOnlyTheInstallationFileIsWritten)
{
    // The tail alone names a folder at the root of the working folder's drive; given that folder,
    // the system's writer would put a file there that belongs to nobody.
    const auto rootConfig = Binaries().root_path() / "My Games" / "UnrealEngine3" / "KorvaneRuvelGame" / "Config";
    // Asked before the folders are created, as the answer would be yes afterwards. A "My Games"
    // that was already there is not this test's to remove.
    const bool madeRootFolder = !std::filesystem::exists(Binaries().root_path() / "My Games");
    std::filesystem::create_directories(rootConfig);
    // Not zero, so the check below cannot pass on a code that was never set.
    DWORD code = STILL_ACTIVE;
    {
        // The system finds no Documents folder when the user's shell folder names one that is missing.
        const BorrowedValue personal(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                                     L"Personal");
        personal.SetString(L"C:\\no\\such\\Documents", REG_EXPAND_SZ);
        code = LaunchWith(2);
    }
    // Read before the clean-up removes the evidence; the checks come after it, so a failure leaves
    // no folder at the root.
    const bool wroteAtTheRoot = !std::filesystem::is_empty(rootConfig);
    if (madeRootFolder)
        std::filesystem::remove_all(Binaries().root_path() / "My Games");

    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(wroteAtTheRoot);
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"fra");
    EXPECT_FALSE(std::filesystem::exists(UserEngineFile()));
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, AMissingUserConfigFolderSkipsThatFileOnly)
{
    std::filesystem::remove_all(Documents() / "My Games");
    EXPECT_EQ(LaunchWith(5), 0u);
    // The launcher skips the file and does not create the folders on the way to it.
    EXPECT_FALSE(std::filesystem::exists(Documents() / "My Games"));
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"jpn");
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, FilesGainTheSectionOrKeyAndKeepEverythingElse)
{
    // [Engine.GameEngine] resembles the wanted section but is another one: the key must not land
    // there.
    const std::string withoutSection = "[Core.System]\r\nPaths=..\\KorvaneRuvelGame\\Content\r\n\r\n"
                                       "[Engine.GameEngine]\r\nbSmoothFrameRate=TRUE\r\n";
    // The section is there without its key and another section follows, so the new line has to go
    // in before [Engine.Client].
    const std::string withoutKey = "[Engine.Engine]\r\nGameViewportClientClassName=Engine.GameViewportClient\r\n"
                                   "bUseSound=True\r\n\r\n[Engine.Client]\r\nMinDesiredFrameRate=35\r\n";
    WriteFileBytes(UserEngineFile(), withoutSection);
    WriteFileBytes(InstallationEngineFile(), withoutKey);

    EXPECT_EQ(LaunchWith(1), 0u);

    for (const auto& [file, before] :
         {std::pair{UserEngineFile(), withoutSection}, std::pair{InstallationEngineFile(), withoutKey}}) {
        const std::string after = ReadFileBytes(file);
        EXPECT_EQ(EngineLanguage(file), L"deu") << after;
        EXPECT_TRUE(KeepsEveryLine(before, after)) << after;
        // A missing section costs two lines, its header and the key; a missing key costs one.
        // KeepsEveryLine finds lost lines, the count finds surplus ones such as a second header.
        EXPECT_EQ(Lines(after).size(), Lines(before).size() + (before == withoutSection ? 2 : 1)) << after;
    }
}

TEST_F(LaunchTest, AnExistingKeyIsReplaced)
{
    WriteFileBytes(InstallationEngineFile(), "[Engine.Engine]\r\nLanguage=fra\r\nbUseSound=True\r\n");
    EXPECT_EQ(LaunchWith(0), 0u);
    // The whole list is compared: the value changes in place, with no second Language line and no
    // change of order.
    EXPECT_EQ(Lines(ReadFileBytes(InstallationEngineFile())),
              (std::vector<std::string>{"[Engine.Engine]", "Language=int", "bUseSound=True"}));
    // The new content is written to a copy beside the file and renamed over it, so nothing but the
    // engine file may remain.
    EXPECT_EQ(FileNames(InstallationEngineFile().parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"});
}

TEST_F(LaunchTest, AUtf16FileStaysUtf16)
{
    const std::u16string text = u"\uFEFF[Engine.Engine]\r\nLanguage=int\r\n";
    // Each char16_t is two bytes, low byte first, so U+FEFF at the front becomes the bytes FF FE.
    WriteFileBytes(InstallationEngineFile(), std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    EXPECT_EQ(LaunchWith(1), 0u);
    const std::string after = ReadFileBytes(InstallationEngineFile());
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.substr(0, 2), "\xFF\xFE");
    // In UTF-16 a zero byte follows each of these letters, so the eight letters stand side by side
    // only if the key was written in single bytes.
    EXPECT_EQ(after.find("Language"), std::string::npos) << "no single-byte text in a UTF-16 file";
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"deu");
}

TEST_F(LaunchTest, AMissingFileInAnExistingFolderIsCreated)
{
    EXPECT_EQ(LaunchWith(2), 0u);
    EXPECT_EQ(Lines(ReadFileBytes(InstallationEngineFile())),
              (std::vector<std::string>{"[Engine.Engine]", "Language=fra"}));
    EXPECT_EQ(Lines(ReadFileBytes(UserEngineFile())), (std::vector<std::string>{"[Engine.Engine]", "Language=fra"}));
}

TEST_F(LaunchTest, TwoQuickClicksStartTheGameOnce)
{
    const auto [launcher, window, list, button] = StartShown();
    PressLaunch(window);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    // The second press must add no start, whether it comes during the first launch or after it.
    EXPECT_EQ(GameStarts().size(), 1u);
}

// The error box of a failed launch: owned by the window, which it keeps disabled, with the
// message and its full stop; it is dismissed here.
void ExpectErrorBox(LauncherProcess& launcher, HWND window, const std::wstring& message)
{
    HWND box = launcher.ErrorBox();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(box), L"Korvane : Launcher");
    // Callers give the message without its full stop, which is added here.
    EXPECT_EQ(ErrorBoxMessage(box), message + L".");
    EXPECT_EQ(GetWindow(box, GW_OWNER), window);
    // Has to be checked before the box is dismissed, as the window is enabled again after that.
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(DismissErrorBox(box));
    EXPECT_TRUE(IsWindowEnabled(window));
}

// Presses "Launch" twice: each press shows the error box, and the window stays open as it was.
void ExpectEachPressRefused(LauncherProcess& launcher, HWND window, const std::wstring& message)
{
    // The second press shows that the first refusal left the window able to try again.
    for (int press = 0; press < 2; ++press) {
        PressLaunch(window);
        ExpectErrorBox(launcher, window, message);
        EXPECT_TRUE(launcher.Running());
        EXPECT_TRUE(IsWindowVisible(window));
        // Callers must have selected position 1 before the first press.
        EXPECT_EQ(ComboBoxExSelection(List(window)), 1);
    }
}

TEST_F(LaunchTest, AMissingGameIsReportedAndTheWindowStaysOpen)
{
    std::filesystem::remove(Binaries() / "KorvaneRuvel.exe");
    const auto [launcher, window, list, button] = StartShown();
    Select(window, 1);
    ExpectEachPressRefused(launcher, window,
                           L"Could not start KorvaneRuvel.exe: " +
                               SysErrorMessage(ERROR_FILE_NOT_FOUND, L"KorvaneRuvel.exe"));
    // Starting the game is the last step, so its failure comes after the language is stored and
    // written, and nothing is taken back.
    EXPECT_EQ(StoredLanguage(), RegistryString(L"deu"));
    EXPECT_EQ(EngineLanguage(UserEngineFile()), L"deu");
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"deu");

    // With the game back, the same window launches it. The single start also shows that the two
    // refused presses started nothing.
    InstallGame();
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, ARegistryRefusalStopsTheLaunchAndKeepsTheWindowOpen)
{
    SettingsKey().SetString(L"LangCurrent", L"fra");
    // Comes after SetString, which needs the key still writable.
    SettingsKey().MakeReadOnly();
    const auto [launcher, window, list, button] = StartShown();
    Select(window, 1);
    ExpectEachPressRefused(launcher, window, SysErrorMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(StoredLanguage(), RegistryString(L"fra"));
    // The registry is written first, so its refusal leaves no file and no start behind.
    EXPECT_FALSE(std::filesystem::exists(UserEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(InstallationEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(Binaries() / "game-starts.txt"));
}

// Files by the game's name that are no program: the box names the game where the system's text
// has an insert for it.
TEST_F(LaunchTest, AGameFileThatIsNoProgramIsNamedInTheBox)
{
    // The last is a genuine program image, but a library, which cannot be started as a process.
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"text", "This is not a program.\r\n"},
        {"library", ReadFileBytes(std::filesystem::path(L"C:\\windows\\system32\\version.dll"))},
    };
    for (const auto& [name, bytes] : files) {
        WriteFileBytes(Binaries() / "KorvaneRuvel.exe", bytes);
        LauncherProcess& launcher = Start();
        HWND window = launcher.MainWindow();
        ASSERT_TRUE(window) << name;
        PressLaunch(window);
        HWND box = launcher.ErrorBox();
        ASSERT_TRUE(box) << name;
        const std::wstring text = ErrorBoxMessage(box);
        const std::wstring start = L"Could not start KorvaneRuvel.exe: ";
        EXPECT_EQ(text.substr(0, start.size()), start) << name;
        // The box ends in a full stop, so without any system text it would be exactly one
        // character longer than the start; more than that means a reason is given.
        EXPECT_GT(text.size(), start.size() + 1) << name;
        // A '%' left in the text would be an insert such as %1 that was not filled in.
        EXPECT_EQ(text.find(L'%'), std::wstring::npos) << name << ": " << testing::PrintToString(text);
        EXPECT_TRUE(DismissErrorBox(box)) << name;
        // The failed launch leaves the window open, so it is closed here, after the box that kept
        // it disabled is gone.
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(launcher.WaitForExit(), 0u) << name;
    }
}

} // namespace
