// The game of this installation still running when "Launch" is pressed: a second game would share
// the first one's files, and the first writes its own language back as it ends, so the launcher
// says so and touches nothing.
#include "support/HeldGame.h"
#include "support/KeptGames.h"
#include "support/LauncherFixture.h"

#include <cstdlib>
#include <cwctype>

namespace {

// Expected when the game's process is found, whether it ran beforehand or another launcher has
// just started it.
constexpr wchar_t kGameRuns[] = L"KorvaneRuvel.exe is already running. Close the game, then press Launch again.";
// Expected when only the game's lock is held and no game process is there to be found.
constexpr wchar_t kGameStarting[] =
    L"Another launcher is starting KorvaneRuvel.exe. Wait for the game, or press Launch again in a moment.";

// Windows compares file names without regard to case, so the result names the same file with
// different text.
std::filesystem::path InCapitals(const std::filesystem::path& path)
{
    std::wstring text = path.wstring();
    for (wchar_t& letter : text)
        letter = static_cast<wchar_t>(std::towupper(letter));
    return text;
}

// The same file through Wine's Z: drive, which maps the whole Linux file system, the prefix's C:
// drive with it.
std::filesystem::path ThroughOtherDrive(const std::filesystem::path& path)
{
    using UnixName = char*(CDECL*)(const wchar_t*);
    // The function is exported by Wine alone; elsewhere the pointer is null and the caller gets
    // the exception below. The step through void* avoids the compiler's warning about casting
    // between unlike function types.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unixName ? unixName(path.c_str()) : nullptr;
    if (!name)
        throw std::runtime_error("Wine gives no Linux name for " + path.string());
    // For example, /home/x/Binaries becomes Z:/home/x/Binaries, and make_preferred then turns the
    // slashes into backslashes.
    std::string other = std::string("Z:") + name;
    // Wine allocates the name on the process heap and leaves it to the caller to free, which is
    // possible once it has been copied.
    HeapFree(GetProcessHeap(), 0, name);
    return std::filesystem::path(other).make_preferred();
}

std::filesystem::path ShortName(const std::filesystem::path& path)
{
    wchar_t name[MAX_PATH];
    const DWORD length = GetShortPathNameW(path.c_str(), name, MAX_PATH);
    // Zero means failure. When the buffer is too small the call returns the size it needs, so a
    // length of MAX_PATH or more means that name was not filled.
    if (length == 0 || length >= MAX_PATH)
        throw std::runtime_error("no short name for " + path.string());
    return std::wstring(name, length);
}

// Any name of the launcher's working folder and of the running game's program counts that names
// the same file: the names in capitals, through another drive letter, by their short names.
TEST_F(LaunchTest, WhileThisInstallationsGameRunsLaunchSaysSoAndTouchesNothing)
{
    // One way of spelling the two paths: game is the path the running game is started by,
    // workingFolder the folder the launcher is started in.
    struct Case {
        const char* name;
        std::filesystem::path game;
        std::filesystem::path workingFolder;
    };
    const auto game = Binaries() / "KorvaneRuvel.exe";
    const Case cases[] = {
        {"the same names", game, Binaries()},
        {"the game named in capitals", InCapitals(game), Binaries()},
        {"the working folder named in capitals", game, InCapitals(Binaries())},
        {"the game through another drive letter", ThroughOtherDrive(game), Binaries()},
        {"the working folder through another drive letter", game, ThroughOtherDrive(Binaries())},
        {"the game by its short name", ShortName(game), Binaries()},
        {"the working folder by its short name", game, ShortName(Binaries())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paths are compared as text here. Where a spelling comes out unchanged, as short names
        // can, the case would only repeat the first one and prove nothing.
        ASSERT_TRUE(&c == cases || c.game != game || c.workingFolder != Binaries()) << "names the same as the first";
        // A language other than the one selected below, so that a launcher which stored its choice
        // in spite of the box would be noticed.
        SettingsKey().SetString(L"LangCurrent", L"fra");
        std::vector<std::wstring> lines;
        // Declared outside the launcher's block, because its process number and program path are
        // needed for the expected lines after the launcher is gone.
        HeldGame game(c.game);
        {
            LauncherProcess launcher(Binaries() / "KorvaneLauncher.exe", c.workingFolder, KillPoint{});
            HWND window = launcher.MainWindow();
            ASSERT_TRUE(window);
            Select(window, 1);
            // The second press shows that the launcher still works after the first box and looks
            // for the game afresh each time.
            for (int press = 0; press < 2; ++press) {
                PressLaunch(window);
                HWND box = launcher.ErrorBox();
                ASSERT_TRUE(box);
                EXPECT_EQ(WindowText(box), L"Korvane : Launcher");
                EXPECT_EQ(ErrorBoxMessage(box), kGameRuns);
                // Owned by the main window, the box stays in front of it.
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

            // With the game gone, the same launcher must launch on the third press; the earlier
            // refusals leave nothing behind that blocks it.
            game.LetGo();
            PressLaunch(window);
            EXPECT_EQ(launcher.WaitForExit(), 0u);
            // The output is gathered after the exit, so the lines of the launch are in it. The
            // prefix leaves out what other code writes to the debug output.
            for (const std::wstring& text : launcher.DebugOutput())
                if (text.starts_with(L"KorvaneLauncher: "))
                    lines.push_back(text);
        }
        ExpectLaunched(L"deu");
        const std::wstring found = L"KorvaneLauncher: KorvaneRuvel.exe: already running as process " +
                                   std::to_wstring(game.Id()) + L", " + game.Program() +
                                   L": nothing stored or written\n";
        // Two refusals and then the launch, whose first line tells of the stored language. Of its
        // other three lines only the number is checked.
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0], found);
        EXPECT_EQ(lines[1], found);
        EXPECT_EQ(lines[2], L"KorvaneLauncher: HKEY_CURRENT_USER\\Software\\Korvane LangCurrent=deu: stored\n");

        // The cases share one installation; files left by this launch would fail the next case's
        // checks that nothing was written.
        std::filesystem::remove(UserEngineFile());
        std::filesystem::remove(InstallationEngineFile());
        std::filesystem::remove(Binaries() / "game-starts.txt");
    }
}

// The running game has to be recognised by its file and not by its name alone. The second copy
// keeps running until the launcher has ended, so it is there during the whole launch.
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

// Two launchers of one installation pressed at the same moment, with a game that keeps running as
// a real one does: one of them stores, writes and starts the game; the other shows the box and
// stores and writes nothing of its own. KORVANE_LAUNCH_ROUNDS gives more rounds than ten.
TEST_F(LaunchTest, TwoLaunchersOfOneInstallationPressedAtOnceStartOneGame)
{
    const char* asked = std::getenv("KORVANE_LAUNCH_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 10;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove(UserEngineFile());
        std::filesystem::remove(InstallationEngineFile());
        std::filesystem::remove(Binaries() / "game-starts.txt");
        KeptGames games;
        LauncherProcess first(Binaries() / "KorvaneLauncher.exe", Binaries());
        LauncherProcess second(Binaries() / "KorvaneLauncher.exe", Binaries());
        // Each launcher gets its own selection, 1 for deu and 2 for fra, so the language found
        // afterwards tells which of them wrote it.
        const auto [one, two] = PressAtOnce(first, 1, second, 2);
        // Which launcher wins is open, so either end counts: the process has gone or it shows a
        // dialog.
        const auto done = [](LauncherProcess& launcher) {
            return !launcher.Running() || launcher.FindVisibleWindow(L"#32770");
        };
        ASSERT_TRUE(WaitUntil([&] { return done(first) && done(second); }));
        // Both gone would mean two launches, both still running two boxes.
        ASSERT_NE(first.Running(), second.Running()) << "not one launch and one box";
        LauncherProcess& launched = first.Running() ? second : first;
        LauncherProcess& refused = first.Running() ? first : second;
        const wchar_t* language = &launched == &first ? L"deu" : L"fra";
        EXPECT_EQ(launched.WaitForExit(), 0u);
        HWND box = refused.ErrorBox();
        ASSERT_TRUE(box);
        // The loser must report the running game and not the lock. The winner's game is kept
        // running until games.LetGo(), so it is still there to be found however late the loser
        // looks.
        EXPECT_EQ(ErrorBoxMessage(box), kGameRuns);
        EXPECT_TRUE(DismissErrorBox(box));
        EXPECT_EQ(StoredLanguage(), RegistryString(language));
        EXPECT_EQ(EngineLanguage(UserEngineFile()), language);
        EXPECT_EQ(EngineLanguage(InstallationEngineFile()), language);
        // The refused launcher stays open after its box, so its window has to be closed before its
        // exit can be awaited.
        PostMessageW(&refused == &first ? one : two, WM_CLOSE, 0, 0);
        EXPECT_EQ(refused.WaitForExit(), 0u);
        games.LetGo();
        EXPECT_EQ(GameStarts().size(), 1u);
    }
}

// Creates the mutex owned by the calling thread, which must also be the one to release it. If the
// name exists already, ownership is not given, so that counts as a failure.
UniqueKernelHandle TakeGameLock(const std::filesystem::path& game)
{
    UniqueKernelHandle lock(CreateMutexW(nullptr, TRUE, GameLockName(game).c_str()));
    if (!lock || GetLastError() == ERROR_ALREADY_EXISTS)
        throw std::runtime_error("cannot take the game's lock");
    return lock;
}

// A launcher that another one holds up for longer than the engine files' wait starts nothing and
// says so; a launcher of another installation goes on meanwhile.
TEST_F(LaunchTest, ALaunchHeldUpByAnotherLauncherStartsNothingAndSaysSo)
{
    SettingsKey().SetString(L"LangCurrent", L"fra");
    UniqueKernelHandle lock = TakeGameLock(Binaries() / "KorvaneRuvel.exe");
    const auto [launcher, window, list, button] = StartShown();
    Select(window, 1);
    PressLaunch(window);
    HWND box = launcher.ErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(ErrorBoxMessage(box), kGameStarting);
    EXPECT_EQ(GetWindow(box, GW_OWNER), window);
    EXPECT_TRUE(DismissErrorBox(box));
    EXPECT_TRUE(launcher.Running());
    EXPECT_EQ(StoredLanguage(), RegistryString(L"fra"));
    EXPECT_FALSE(std::filesystem::exists(UserEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(InstallationEngineFile()));
    EXPECT_FALSE(std::filesystem::exists(Binaries() / "game-starts.txt"));

    const auto other = Folder() / "Binaries2";
    std::filesystem::create_directories(other);
    InstallGame(other);
    {
        // The same program file run in another folder, while the lock is still held: the lock
        // belongs to the game of the working folder, not to the launcher's own path.
        LauncherProcess elsewhere(Binaries() / "KorvaneLauncher.exe", other);
        HWND otherWindow = elsewhere.MainWindow();
        ASSERT_TRUE(otherWindow);
        PressLaunch(otherWindow);
        EXPECT_EQ(elsewhere.WaitForExit(), 0u);
        EXPECT_EQ(GameStarts(other).size(), 1u);
    }

    // The handle stays open, so the mutex still exists under its name. The launcher must be able
    // to take a free mutex that it did not create.
    ReleaseMutex(lock.get());
    PressLaunch(window);
    ExpectLaunched(launcher, L"deu");
}

} // namespace
