// Launches ended from outside at each step of their writes, and launchers pressed at the same
// moment: each engine file is always whole, its old bytes or its new, and what a launch leaves
// behind goes with the next.
#include "support/LauncherFixture.h"

#include <cstdlib>

namespace {

const std::string kOld = "[Engine.Engine]\r\nLanguage=int\r\nbUseSound=True\r\n[Core.System]\r\nPaths=..\\Content\r\n";

// What the system's profile writer makes of the bytes with the language set.
std::string Rewritten(const std::string& bytes, const wchar_t* code)
{
    const TempFolder folder;
    const auto file = folder.Path() / "Engine.ini";
    WriteFileBytes(file, bytes);
    WritePrivateProfileStringW(L"Engine.Engine", L"Language", code, file.c_str());
    return ReadFileBytes(file);
}

using InterruptedLaunchTest = LaunchTest;

// Where a launch that selected "German" is ended, and which files it had written by then. The
// per-user file is written first: its lock is taken before it is copied, the copy is written,
// flushed and renamed over the file, and the folder is flushed; then the installation's file.
struct Cut {
    KillPoint at;
    bool userFileWritten;
    bool installationFileWritten;
};

const Cut kCuts[] = {
    {{"CopyFileW", 1}, false, false},
    {{"WritePrivateProfileStringW", 1}, false, false},
    {{"FlushFileBuffers", 1}, false, false},
    {{"MoveFileExW", 1}, false, false},
    {{"FlushFileBuffers", 2}, true, false},
    {{"CopyFileW", 2}, true, false},
    {{"WritePrivateProfileStringW", 2}, true, false},
    {{"FlushFileBuffers", 3}, true, false},
    {{"MoveFileExW", 2}, true, false},
    {{"CreateProcessW", 1}, true, true},
};

TEST_F(InterruptedLaunchTest, ALaunchEndedAtAnyStepLeavesEachFileOldOrNewAndTheNextLaunchWorks)
{
    const std::string german = Rewritten(kOld, L"deu");
    const std::string french = Rewritten(kOld, L"fra");
    ASSERT_NE(german, kOld);
    // Kept open, as a launcher that waits for it keeps it, so that a launcher ended while it holds
    // the game's lock leaves the lock abandoned rather than gone.
    const std::wstring lockName = GameLockName(Binaries() / "KorvaneRuvel.exe");
    const UniqueKernelHandle gameLock(CreateMutexW(nullptr, FALSE, lockName.c_str()));
    ASSERT_TRUE(gameLock);
    const std::vector<std::filesystem::path> folders{UserEngineFile().parent_path(),
                                                     InstallationEngineFile().parent_path()};
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(std::string(cut.at.function) + " call " + std::to_string(cut.at.call));
        WriteFileBytes(UserEngineFile(), kOld);
        WriteFileBytes(InstallationEngineFile(), kOld);
        std::filesystem::remove(Binaries() / "game-starts.txt");
        {
            LauncherProcess launcher(Binaries() / "KorvaneLauncher.exe", Binaries(), cut.at);
            HWND window = launcher.MainWindow();
            ASSERT_TRUE(window);
            Select(window, 1);
            PressLaunch(window);
            launcher.WaitForExit();
            ASSERT_TRUE(launcher.EndedAtKillPoint()) << "the launch did not come there";
        }
        EXPECT_EQ(ReadFileBytes(UserEngineFile()), cut.userFileWritten ? german : kOld);
        EXPECT_EQ(ReadFileBytes(InstallationEngineFile()), cut.installationFileWritten ? german : kOld);
        EXPECT_TRUE(GameStarts().empty());
        for (const auto& folder : folders) {
            const auto names = FileNames(folder);
            EXPECT_TRUE(names == std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"} ||
                        names == (std::vector<std::wstring>{L"KorvaneLauncher.new", L"KorvaneRuvelEngine.ini"}))
                << "more than the copy it was writing is left in " << folder;
        }

        EXPECT_EQ(LaunchWith(2), 0u);
        EXPECT_EQ(ReadFileBytes(UserEngineFile()), french);
        EXPECT_EQ(ReadFileBytes(InstallationEngineFile()), french);
        for (const auto& folder : folders)
            EXPECT_EQ(FileNames(folder), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"}) << folder;
        EXPECT_EQ(GameStarts().size(), 1u);
    }
}

// Two launchers of one installation, started from two folders beside each other, with "Launch"
// pressed in both at the same moment: both files keep every other line, take one of the two
// languages, and both games start. KORVANE_LAUNCH_ROUNDS gives more rounds.
TEST_F(InterruptedLaunchTest, TwoLaunchersPressedAtOnceKeepEveryLineOfBothFiles)
{
    const char* asked = std::getenv("KORVANE_LAUNCH_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 50;
    const auto second = Folder() / "Binaries2";
    std::filesystem::create_directories(second);
    InstallGame(second);
    // Many lines, so that each rewrite takes a while.
    std::string before = "[Engine.Engine]\r\nLanguage=int\r\nbUseSound=True\r\n[Core.System]\r\n";
    for (int line = 0; line < 300; ++line)
        before += "Paths=..\\Content\\Package" + std::to_string(line) + "\r\n";
    const std::string others = before.substr(before.find("bUseSound"));
    int lost = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriteFileBytes(UserEngineFile(), before);
        WriteFileBytes(InstallationEngineFile(), before);
        std::filesystem::remove(Binaries() / "game-starts.txt");
        std::filesystem::remove(second / "game-starts.txt");
        {
            LauncherProcess first(Binaries() / "KorvaneLauncher.exe", Binaries());
            LauncherProcess other(Binaries() / "KorvaneLauncher.exe", second);
            PressAtOnce(first, 1, other, 2);
            EXPECT_EQ(first.WaitForExit(), 0u);
            EXPECT_EQ(other.WaitForExit(), 0u);
        }
        for (const auto& file : {UserEngineFile(), InstallationEngineFile()}) {
            const std::string after = ReadFileBytes(file);
            const bool whole = KeepsEveryLine(others, after);
            lost += !whole;
            EXPECT_TRUE(whole) << file << " lost lines; it holds:\n" << after.substr(0, 200);
            const std::wstring language = EngineLanguage(file);
            EXPECT_TRUE(language == L"deu" || language == L"fra") << file;
            EXPECT_EQ(FileNames(file.parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"});
        }
        EXPECT_EQ(GameStarts(Binaries()).size(), 1u);
        EXPECT_EQ(GameStarts(second).size(), 1u);
    }
    std::printf("%d rounds, %d files with lines lost\n", rounds, lost);
}

} // namespace
