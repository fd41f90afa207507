#include "frame/SystemMessage.h"
#include "support/Keyboard.h"
#include "support/LauncherFixture.h"

#include <shlobj.h>

#include <sstream>

namespace {

constexpr wchar_t kUserEngineTail[] = L"My Games\\UnrealEngine3\\KorvaneRuvelGame\\Config\\KorvaneRuvelEngine.ini";

std::filesystem::path Documents()
{
    wchar_t path[MAX_PATH + 1] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring EngineLanguage(const std::filesystem::path& file)
{
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"Engine.Engine", L"Language", L"(none)", value, 64, file.c_str());
    return value;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty() && line != "\r")
            lines.push_back(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
    return lines;
}

// True when every line of before stands in after, in the same order.
bool KeepsEveryLine(const std::string& before, const std::string& after)
{
    const auto kept = Lines(before);
    const auto now = Lines(after);
    auto at = now.begin();
    for (const auto& line : kept) {
        at = std::find(at, now.end(), line);
        if (at == now.end())
            return false;
        ++at;
    }
    return true;
}

// The installation of LauncherTest with the stand-in game and an empty per-user Config folder;
// the user's own "My Games" folder is set aside meanwhile.
class LaunchTest : public LauncherTest {
protected:
    LaunchTest()
    {
        InstallGame();
        std::filesystem::remove_all(SetAside());
        if (std::filesystem::exists(Documents() / "My Games"))
            std::filesystem::rename(Documents() / "My Games", SetAside());
        std::filesystem::create_directories(UserEngineFile().parent_path());
    }
    ~LaunchTest() override
    {
        std::filesystem::remove_all(Documents() / "My Games");
        if (std::filesystem::exists(SetAside()))
            std::filesystem::rename(SetAside(), Documents() / "My Games");
    }

    static std::filesystem::path SetAside() { return Documents() / "My Games (set aside by the tests)"; }

    std::filesystem::path UserEngineFile() const { return Documents() / kUserEngineTail; }

    // The game's starts, one line each: its working folder and its command line. The launcher
    // does not wait for the game, so this waits for a first start and a moment for any other.
    std::vector<std::string> GameStarts() const
    {
        const auto starts = [this] { return Lines(ReadFileBytes(Binaries() / "game-starts.txt")); };
        if (WaitUntil([&] { return !starts().empty(); }, 5000))
            Sleep(300);
        return starts();
    }

    static HWND List(HWND window) { return FindWindowExW(window, nullptr, L"ComboBoxEx32", nullptr); }
    static HWND LaunchButton(HWND window) { return FindWindowExW(window, nullptr, L"Button", nullptr); }

    static void Select(HWND window, int position) { SendMessageW(List(window), CB_SETCURSEL, position, 0); }
    static void PressLaunch(HWND window) { PostMessageW(LaunchButton(window), BM_CLICK, 0, 0); }

    // Starts the launcher, selects position and presses "Launch"; gives the exit code.
    DWORD LaunchWith(int position)
    {
        LauncherProcess& launcher = Start();
        HWND window = launcher.MainWindow();
        if (!window)
            return STILL_ACTIVE;
        Select(window, position);
        PressLaunch(window);
        return launcher.WaitForExit();
    }
};

TEST_F(LaunchTest, GermanIsStoredWrittenToBothFilesAndTheGameStartsOnce)
{
    EXPECT_EQ(LaunchWith(1), 0u);

    EXPECT_EQ(StoredLanguage(), RegistryString(L"deu"));
    EXPECT_EQ(EngineLanguage(UserEngineFile()), L"deu");
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"deu");
    const auto starts = GameStarts();
    ASSERT_EQ(starts.size(), 1u);
    const std::string folder = starts[0].substr(0, starts[0].find('|'));
    const std::string commandLine = starts[0].substr(starts[0].find('|') + 1);
    EXPECT_TRUE(std::filesystem::equivalent(folder, Binaries()));
    EXPECT_TRUE(commandLine == "KorvaneRuvel.exe" || commandLine == "\"KorvaneRuvel.exe\"") << commandLine;

    LauncherProcess& again = Start();
    HWND window = again.MainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(ComboBoxExSelection(List(window)), 1);
}

TEST_F(LaunchTest, EnterRightAfterStartLaunchesTheLanguageShown)
{
    SettingsKey().SetString(L"LangCurrent", L"ita");
    LauncherProcess& launcher = Start();
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    PressKeys(window, {VK_RETURN});
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"ita");
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, EnterInTheListDoesNotLaunch)
{
    LauncherProcess& launcher = Start();
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    PressKeys(window, {VK_TAB});
    PressKeys(window, {VK_RETURN});
    EXPECT_EQ(launcher.WaitForExit(500), STILL_ACTIVE);
    EXPECT_FALSE(std::filesystem::exists(Binaries() / "game-starts.txt"));
}

TEST_F(LaunchTest, NoSelectionLaunchesEnglish)
{
    EXPECT_EQ(LaunchWith(-1), 0u);
    EXPECT_EQ(StoredLanguage(), RegistryString(L"int"));
    EXPECT_EQ(EngineLanguage(UserEngineFile()), L"int");
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"int");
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
    LauncherProcess& launcher = Start();
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey), ERROR_SUCCESS);
    Select(window, 3);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(StoredLanguage(), RegistryString(L"esn"));
}

TEST_F(LaunchTest, WithoutADocumentsFolderOnlyTheInstallationFileIsWritten)
{
    // The system finds no Documents folder when the user's shell folder names one that is missing.
    ScratchKey shellFolders(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders");
    const auto saved = shellFolders.Get(L"Personal");
    shellFolders.SetString(L"Personal", L"C:\\no\\such\\Documents", REG_EXPAND_SZ);
    const DWORD code = LaunchWith(2);
    if (saved)
        shellFolders.Set(L"Personal", saved->type, saved->data.data(), static_cast<DWORD>(saved->data.size()));

    EXPECT_EQ(code, 0u);
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"fra");
    EXPECT_FALSE(std::filesystem::exists(UserEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(Binaries().root_path() / "My Games"));
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, AMissingUserConfigFolderSkipsThatFileOnly)
{
    std::filesystem::remove_all(Documents() / "My Games");
    EXPECT_EQ(LaunchWith(5), 0u);
    EXPECT_FALSE(std::filesystem::exists(Documents() / "My Games"));
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"jpn");
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, FilesGainTheSectionOrKeyAndKeepEverythingElse)
{
    const std::string withoutSection = "[Core.System]\r\nPaths=..\\KorvaneRuvelGame\\Content\r\n\r\n"
                                       "[Engine.GameEngine]\r\nbSmoothFrameRate=TRUE\r\n";
    const std::string withoutKey = "[Engine.Engine]\r\nGameViewportClientClassName=Engine.GameViewportClient\r\n"
                                   "bUseSound=True\r\n\r\n[Engine.Client]\r\nMinDesiredFrameRate=35\r\n";
    WriteFileBytes(UserEngineFile(), withoutSection);
    WriteFileBytes(InstallationEngineFile(), withoutKey);

    EXPECT_EQ(LaunchWith(1), 0u);

    for (const auto& [file, before] : {std::pair{UserEngineFile(), withoutSection}, std::pair{InstallationEngineFile(), withoutKey}}) {
        const std::string after = ReadFileBytes(file);
        EXPECT_EQ(EngineLanguage(file), L"deu") << after;
        EXPECT_TRUE(KeepsEveryLine(before, after)) << after;
        EXPECT_EQ(Lines(after).size(), Lines(before).size() + (before == withoutSection ? 2 : 1)) << after;
    }
}

TEST_F(LaunchTest, AnExistingKeyIsReplaced)
{
    WriteFileBytes(InstallationEngineFile(), "[Engine.Engine]\r\nLanguage=fra\r\nbUseSound=True\r\n");
    EXPECT_EQ(LaunchWith(0), 0u);
    EXPECT_EQ(Lines(ReadFileBytes(InstallationEngineFile())),
              (std::vector<std::string>{"[Engine.Engine]", "Language=int", "bUseSound=True"}));
}

TEST_F(LaunchTest, AUtf16FileStaysUtf16)
{
    const std::u16string text = u"\uFEFF[Engine.Engine]\r\nLanguage=int\r\n";
    WriteFileBytes(InstallationEngineFile(), std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    EXPECT_EQ(LaunchWith(1), 0u);
    const std::string after = ReadFileBytes(InstallationEngineFile());
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(after.find("Language"), std::string::npos) << "no single-byte text in a UTF-16 file";
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"deu");
}

TEST_F(LaunchTest, AMissingFileInAnExistingFolderIsCreated)
{
    EXPECT_EQ(LaunchWith(2), 0u);
    EXPECT_EQ(Lines(ReadFileBytes(InstallationEngineFile())), (std::vector<std::string>{"[Engine.Engine]", "Language=fra"}));
    EXPECT_EQ(Lines(ReadFileBytes(UserEngineFile())), (std::vector<std::string>{"[Engine.Engine]", "Language=fra"}));
}

TEST_F(LaunchTest, TwoQuickClicksStartTheGameOnce)
{
    LauncherProcess& launcher = Start();
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    PressLaunch(window);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(GameStarts().size(), 1u);
}

// The error box of a failed launch: the message with its full stop; it is dismissed here.
void ExpectErrorBox(LauncherProcess& launcher, const std::wstring& message)
{
    HWND box = launcher.ErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(box), L"Korvane : Launcher");
    EXPECT_EQ(WindowText(GetDlgItem(box, 0xFFFF)), message + L".");
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !launcher.FindVisibleWindow(L"#32770"); }));
}

// Presses "Launch" twice: each press shows the error box, and the window stays open as it was.
void ExpectEachPressRefused(LauncherProcess& launcher, HWND window, const std::wstring& message)
{
    for (int press = 0; press < 2; ++press) {
        PostMessageW(FindWindowExW(window, nullptr, L"Button", nullptr), BM_CLICK, 0, 0);
        ExpectErrorBox(launcher, message);
        EXPECT_TRUE(launcher.Running());
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_EQ(ComboBoxExSelection(FindWindowExW(window, nullptr, L"ComboBoxEx32", nullptr)), 1);
    }
}

TEST_F(LaunchTest, AMissingGameIsReportedAndTheWindowStaysOpen)
{
    std::filesystem::remove(Binaries() / "KorvaneRuvel.exe");
    LauncherProcess& launcher = Start();
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    Select(window, 1);
    ExpectEachPressRefused(launcher, window, L"Could not start KorvaneRuvel.exe: " + SysErrorMessage(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(StoredLanguage(), RegistryString(L"deu"));
    EXPECT_EQ(EngineLanguage(UserEngineFile()), L"deu");
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"deu");

    InstallGame();
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(LaunchTest, ARegistryRefusalStopsTheLaunchAndKeepsTheWindowOpen)
{
    SettingsKey().SetString(L"LangCurrent", L"fra");
    SettingsKey().MakeReadOnly();
    LauncherProcess& launcher = Start();
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    Select(window, 1);
    ExpectEachPressRefused(launcher, window, SysErrorMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(StoredLanguage(), RegistryString(L"fra"));
    EXPECT_FALSE(std::filesystem::exists(UserEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(InstallationEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(Binaries() / "game-starts.txt"));
}

} // namespace
