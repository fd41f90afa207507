// The game of this installation still running when "Launch" is pressed: a second game would share
// the first one's files, and the first writes its own language back as it ends, so the launcher
// says so and touches nothing.
#include "support/HeldGame.h"
#include "support/LauncherFixture.h"

#include <cwctype>

namespace {

constexpr wchar_t kGameRuns[] = L"KorvaneRuvel.exe is already running. Close the game, then press Launch again.";

std::filesystem::path InCapitals(const std::filesystem::path& path)
{
    std::wstring text = path.wstring();
    for (wchar_t& letter : text)
        letter = static_cast<wchar_t>(std::towupper(letter));
    return text;
}

// Paths are compared as the file system compares them: the launcher's working folder and the
// running game's program, each named in capitals, are still the same.
TEST_F(LaunchTest, WhileThisInstallationsGameRunsLaunchSaysSoAndTouchesNothing)
{
    struct Case {
        const char* name;
        std::filesystem::path game;
        std::filesystem::path workingFolder;
    };
    const Case cases[] = {
        {"the same names", Binaries() / "KorvaneRuvel.exe", Binaries()},
        {"the game named in capitals", InCapitals(Binaries() / "KorvaneRuvel.exe"), Binaries()},
        {"the working folder named in capitals", Binaries() / "KorvaneRuvel.exe", InCapitals(Binaries())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsKey().SetString(L"LangCurrent", L"fra");
        std::vector<std::wstring> lines;
        HeldGame game(c.game);
        {
            LauncherProcess launcher(Binaries() / "KorvaneLauncher.exe", c.workingFolder, KillPoint{});
            HWND window = launcher.MainWindow();
            ASSERT_TRUE(window);
            Select(window, 1);
            for (int press = 0; press < 2; ++press) {
                PressLaunch(window);
                HWND box = launcher.ErrorBox();
                ASSERT_TRUE(box);
                EXPECT_EQ(WindowText(box), L"Korvane : Launcher");
                EXPECT_EQ(ErrorBoxMessage(box), kGameRuns);
                EXPECT_EQ(GetWindow(box, GW_OWNER), window);
                EXPECT_TRUE(DismissErrorBox(box));
                EXPECT_TRUE(launcher.Running());
                EXPECT_TRUE(IsWindowVisible(window));
                EXPECT_EQ(ComboBoxExSelection(List(window)), 1);
            }
            EXPECT_EQ(StoredLanguage(), RegistryString(L"fra"));
            EXPECT_FALSE(std::filesystem::exists(UserEngineFile()));
            EXPECT_FALSE(std::filesystem::exists(InstallationEngineFile()));
            EXPECT_FALSE(std::filesystem::exists(Binaries() / "game-starts.txt"));

            game.LetGo();
            PressLaunch(window);
            EXPECT_EQ(launcher.WaitForExit(), 0u);
            for (const std::wstring& text : launcher.DebugOutput())
                if (text.starts_with(L"KorvaneLauncher: "))
                    lines.push_back(text);
        }
        ExpectLaunched(L"deu");
        const std::wstring found = L"KorvaneLauncher: KorvaneRuvel.exe: already running as process " +
                                   std::to_wstring(game.Id()) + L", " + game.Program() + L": nothing stored or written\n";
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0], found);
        EXPECT_EQ(lines[1], found);
        EXPECT_EQ(lines[2], L"KorvaneLauncher: HKEY_CURRENT_USER\\Software\\Korvane LangCurrent=deu: stored\n");

        std::filesystem::remove(UserEngineFile());
        std::filesystem::remove(InstallationEngineFile());
        std::filesystem::remove(Binaries() / "game-starts.txt");
    }
}

TEST_F(LaunchTest, AGameOfTheSameNameFromAnotherFolderDoesNotCount)
{
    const auto other = Folder() / "Binaries2";
    std::filesystem::create_directories(other);
    InstallGame(other);
    HeldGame game(other / "KorvaneRuvel.exe");
    const auto [launcher, window, list, button] = StartShown();
    Select(window, 1);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    game.LetGo();
    ExpectLaunched(L"deu");
}

} // namespace
