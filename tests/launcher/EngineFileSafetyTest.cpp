#include "support/LauncherFixture.h"
#include "support/SmallDisk.h"

#include <cstdlib>

namespace {

// Copies the text's memory as it lies, two bytes for each character and no byte-order mark in
// front. "L" becomes 4C 00, so plain ASCII text turns into bytes of which every second one is NUL.
std::string Utf16Bytes(std::u16string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

using EngineFileSafetyTest = LaunchTest;

// Files the system's writer reads wrongly and would write back with keys lost.
TEST_F(EngineFileSafetyTest, AFileTheWriterCannotReadIsLeftAsItIs)
{
    const std::pair<const char*, std::string> files[] = {
        {"UTF-16 without a byte-order mark",
         Utf16Bytes(
             u"[Engine.Engine]\r\nLanguage=int\r\nbUseSound=True\r\n[Engine.Client]\r\nMinDesiredFrameRate=35\r\n")},
        {"NUL bytes in single-byte text",
         std::string("[Engine.Engine]\r\nLanguage=int\r\n\0\0[Engine.Client]\r\nMinDesiredFrameRate=35\r\n", 62)},
    };
    for (const auto& [name, bytes] : files) {
        WriteFileBytes(InstallationEngineFile(), bytes);
        std::filesystem::remove(Binaries() / "game-starts.txt");
        EXPECT_EQ(LaunchWith(1), 0u) << name;
        EXPECT_EQ(ReadFileBytes(InstallationEngineFile()), bytes) << name;
        EXPECT_EQ(FileNames(InstallationEngineFile().parent_path()),
                  std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"})
            << name;
        EXPECT_EQ(EngineLanguage(UserEngineFile()), L"deu") << name;
        EXPECT_EQ(GameStarts().size(), 1u) << name;
    }
}

// A working folder so deep that the installation file's full path has 282 characters.
TEST_F(EngineFileSafetyTest, AnInstallationPathTooLongForTheWriterIsLeftAlone)
{
    const std::wstring tail = L"\\KorvaneRuvelGame\\config\\KorvaneRuvelEngine.ini";
    const auto start = Folder() / L"deep";
    // The tail is 47 characters and the 1 is the separator before the padding. With a start of 60
    // characters the padding is 174, so the root has 60 + 1 + 174 = 235 and the file 235 + 47 =
    // 282. The root has 235 whatever the start, which keeps the working folder, at 237, below the
    // usual limit of 260 while the file lies beyond it.
    const std::size_t padding = 282 - tail.size() - start.wstring().size() - 1;
    const auto root = start / std::wstring(padding, L'd');
    const auto working = root / L"B";
    std::filesystem::create_directories(working);
    std::filesystem::create_directories(root / L"KorvaneRuvelGame" / L"config");
    const std::wstring file = root.wstring() + tail;
    ASSERT_EQ(file.size(), 282u);
    InstallGame(working);
    const std::string before = "[Engine.Engine]\r\nLanguage=int\r\n";
    // The prefix lifts the 260-character limit of the Windows file functions, so the test itself
    // can write and read a file whose plain path is too long.
    WriteFileBytes(L"\\\\?\\" + file, before);

    const auto [launcher, window, list, button] = StartShown(working);
    Select(window, 2);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);

    EXPECT_EQ(ReadFileBytes(L"\\\\?\\" + file), before);
    EXPECT_EQ(GameStarts(working).size(), 1u);
    // Both folders above the file are listed too, so a copy or lock put in the wrong place would
    // show.
    EXPECT_EQ(FileNames(working), (std::vector<std::wstring>{L"KorvaneRuvel.exe", L"game-starts.txt"}));
    EXPECT_EQ(FileNames(root), (std::vector<std::wstring>{L"B", L"KorvaneRuvelGame"}));
    EXPECT_EQ(FileNames(root / L"KorvaneRuvelGame" / L"config"), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"});
    EXPECT_EQ(EngineLanguage(UserEngineFile()), L"fra");
}

// Hidden and system files, as some tools leave them: rewritten, they keep those attributes.
TEST_F(EngineFileSafetyTest, AHiddenOrSystemFileKeepsItsAttributes)
{
    const auto file = InstallationEngineFile();
    for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                                   DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL); // so that it can be written again
        WriteFileBytes(file, "[Engine.Engine]\r\nLanguage=int\r\n[Core.System]\r\nPaths=..\\Content\r\n");
        ASSERT_TRUE(SetFileAttributesW(file.c_str(), attributes));
        ASSERT_EQ(GetFileAttributesW(file.c_str()) & attributes, attributes) << "the file system keeps no attributes";
        std::filesystem::remove(Binaries() / "game-starts.txt");
        EXPECT_EQ(LaunchWith(1), 0u) << attributes;
        EXPECT_EQ(EngineLanguage(file), L"deu") << attributes;
        // Only these two bits are compared, since others, such as the archive bit, may change with
        // a rewrite. Comparing both also catches an attribute gained: a file that was only hidden
        // must not come back as a system file.
        EXPECT_EQ(GetFileAttributesW(file.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), attributes);
        EXPECT_EQ(FileNames(file.parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"}) << attributes;
        EXPECT_EQ(GameStarts().size(), 1u) << attributes;
    }
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The game or a tool holds the file open without letting it be replaced: the move cannot put the
// copy in its place, and the file stays as it was, alone.
TEST_F(EngineFileSafetyTest, AFileHeldOpenAgainstReplacingStaysWhole)
{
    const auto file = InstallationEngineFile();
    const std::string before = "[Engine.Engine]\r\nLanguage=int\r\n";
    WriteFileBytes(file, before);
    {
        // The share mode allows reading and writing but leaves out FILE_SHARE_DELETE, and Windows
        // then refuses to rename another file over this one. The handle has to stay open for the
        // whole launch, hence the inner scope.
        const UniqueFile held(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(LaunchWith(1), 0u);
    }
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(FileNames(file.parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"});
    EXPECT_EQ(EngineLanguage(UserEngineFile()), L"deu");
    EXPECT_EQ(GameStarts().size(), 1u);
}

// Another program holds an engine file across the press, as a sync client or a virus scanner does
// (sharing reading and writing, not deletion), for a moment or for good: the launcher waits for it,
// writes it once it is let go or leaves it as it was, and starts the game either way.
TEST_F(EngineFileSafetyTest, AFileHeldForAMomentIsWrittenOnceItIsLetGo)
{
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool letGo;
    };
    const Case cases[] = {
        {"the per-user file, let go", UserEngineFile(), true},
        {"the installation's file, let go", InstallationEngineFile(), true},
        {"the installation's file, held for good", InstallationEngineFile(), false},
    };
    const std::string before = "[Engine.Engine]\r\nLanguage=int\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(UserEngineFile(), before);
        WriteFileBytes(InstallationEngineFile(), before);
        std::filesystem::remove(Binaries() / "game-starts.txt");
        std::wstring line;
        {
            UniqueFile held(CreateFileW(c.file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held);
            LauncherProcess launcher(Binaries() / "KorvaneLauncher.exe", Binaries(), KillPoint{});
            HWND window = launcher.MainWindow();
            ASSERT_TRUE(window);
            Select(window, 1);
            PressLaunch(window);
            if (c.letGo) {
                // The launcher waits for the file under its folder's lock.
                const auto lock = c.file.parent_path() / "KorvaneLauncher.lock";
                EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(lock); }));
                held.reset();
            }
            EXPECT_EQ(launcher.WaitForExit(), 0u);
            held.reset();
            const std::wstring start = L"KorvaneLauncher: " + c.file.wstring() + L" [Engine.Engine] Language=deu: ";
            for (const std::wstring& text : launcher.DebugOutput())
                if (text.starts_with(start))
                    line = text.substr(start.size());
        }
        for (const auto& file : {UserEngineFile(), InstallationEngineFile()}) {
            EXPECT_EQ(EngineLanguage(file), file == c.file && !c.letGo ? L"int" : L"deu") << file;
            EXPECT_EQ(FileNames(file.parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"}) << file;
        }
        EXPECT_EQ(GameStarts().size(), 1u);
        if (c.letGo)
            EXPECT_TRUE(line == L"written\n" || line.starts_with(L"written after waiting ")) << line;
        else
            EXPECT_TRUE(line.starts_with(L"not written: another program holds it open, still after ")) << line;
    }
}

// A virus scanner opens the copy the moment the launcher has written it, as it reads a file that
// just changed, and so holds it against its rename; it lets the copy go as the launcher tries the
// rename again. The copy takes the file's place, and nothing is left beside it.
TEST_F(EngineFileSafetyTest, ACopyHeldAtItsRenameTakesTheFilesPlaceOnceLetGo)
{
    const std::string before = "[Engine.Engine]\r\nLanguage=int\r\n";
    WriteFileBytes(UserEngineFile(), before);
    WriteFileBytes(InstallationEngineFile(), before);
    const auto copy = UserEngineFile().parent_path() / "KorvaneLauncher.new";
    UniqueFile scanner;
    bool held = false;
    // The per-user file's copy is renamed first; its second rename is the launcher's next try.
    const auto scan = [&](int call) {
        if (call == 1) {
            scanner.reset(CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
            held = static_cast<bool>(scanner);
        } else if (call == 2) {
            scanner.reset();
        }
    };
    const KillPoint renames{"MoveFileExW", 0, scan};
    std::wstring line;
    {
        LauncherProcess launcher(Binaries() / "KorvaneLauncher.exe", Binaries(), renames);
        HWND window = launcher.MainWindow();
        ASSERT_TRUE(window);
        Select(window, 1);
        PressLaunch(window);
        EXPECT_EQ(launcher.WaitForExit(), 0u);
        const std::wstring start =
            L"KorvaneLauncher: " + UserEngineFile().wstring() + L" [Engine.Engine] Language=deu: ";
        for (const std::wstring& text : launcher.DebugOutput())
            if (text.starts_with(start))
                line = text.substr(start.size());
    }
    EXPECT_TRUE(held) << "the copy was not there to hold at its rename";
    for (const auto& file : {UserEngineFile(), InstallationEngineFile()}) {
        EXPECT_EQ(EngineLanguage(file), L"deu") << file;
        EXPECT_EQ(FileNames(file.parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"}) << file;
    }
    EXPECT_TRUE(line.starts_with(L"written after waiting ")) << line;
    EXPECT_EQ(GameStarts().size(), 1u);
}

// An installation whose engine file is a symbolic link into a synced folder, made from the Linux
// side by linked-engine-file.sh: the file it names is updated, and it stays a link.
TEST_F(EngineFileSafetyTest, ALinkedFileIsUpdatedWhereItLiesAndStaysALink)
{
    const char* made = std::getenv("KORVANE_LINKED_INSTALLATION");
    if (!made)
        GTEST_SKIP() << "no linked installation: CTest makes one";
    const auto folder = FromCommandLine(made);
    const auto link = folder / "KorvaneRuvelGame" / "config" / "KorvaneRuvelEngine.ini";
    const auto synced = folder / "Synced" / "KorvaneRuvelEngine.ini";
    const auto working = folder / "Binaries";
    RemoveFolder(working);
    std::filesystem::create_directories(working);
    InstallGame(working);
    const std::string before = "[Engine.Engine]\r\nLanguage=int\r\n[Core.System]\r\nPaths=..\\Content\r\n";
    WriteFileBytes(synced, before);
    // Reading the fresh bytes through the link proves that both paths lead to one file before the
    // launch is judged.
    ASSERT_EQ(ReadFileBytes(link), before) << "the installation's file is no link to the synced one";

    const auto [launcher, window, list, button] = StartShown(working);
    Select(window, 1);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);

    EXPECT_EQ(EngineLanguage(synced), L"deu");
    // The comparison starts at the second section, because the language line before it is meant to
    // change.
    EXPECT_TRUE(KeepsEveryLine(before.substr(before.find("[Core")), ReadFileBytes(synced)));
    // New bytes written to the target must show through the link. Had the launch put a plain file
    // in the link's place, that file would still hold the launch's own bytes.
    WriteFileBytes(synced, "written through");
    EXPECT_EQ(ReadFileBytes(link), "written through") << "the link was replaced by a file";
    EXPECT_EQ(FileNames(link.parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"});
    EXPECT_EQ(FileNames(synced.parent_path()), std::vector<std::wstring>{L"KorvaneRuvelEngine.ini"});
    EXPECT_EQ(GameStarts(working).size(), 1u);
    RemoveFolder(working);
}

// An installation whose config folder is a small disk of its own (see small-disk.sh), filled
// up before each launch: the file must grow, and the old one stays whole.
TEST_F(EngineFileSafetyTest, AFullDiskLeavesTheFileWhole)
{
    const auto disk = SmallDisk();
    if (!disk)
        GTEST_SKIP() << "no small disk: mounting a tmpfs is not allowed here";
    const auto folder = *disk;
    const auto config = folder / "KorvaneRuvelGame" / "config";
    const auto working = folder / "Binaries";
    RemoveFolder(working);
    std::filesystem::create_directories(working);
    InstallGame(working);

    // Exactly two pages, with no "Language" key: the writer needs a third.
    std::string before = "[Engine.Engine]\r\nbUseSound=True\r\n[Core.System]\r\n";
    while (before.size() < 8192 - 2)
        before += 'x';
    before += "\r\n";
    const auto file = config / "KorvaneRuvelEngine.ini";
    const auto filler = config / "filler";
    for (const std::size_t roomLeft : {std::size_t{0}, before.size()}) {
        WriteFileBytes(file, before);
        FillDiskLeaving(filler, roomLeft);
        std::filesystem::remove(working / "game-starts.txt");

        LauncherProcess& launcher = Start(working);
        HWND window = launcher.MainWindow();
        ASSERT_TRUE(window) << roomLeft;
        Select(window, 1);
        PressLaunch(window);
        EXPECT_EQ(launcher.WaitForExit(), 0u) << roomLeft;

        EXPECT_EQ(ReadFileBytes(file), before) << "room left: " << roomLeft;
        EXPECT_EQ(FileNames(config), (std::vector<std::wstring>{L"KorvaneRuvelEngine.ini", L"filler", L"mounted"}))
            << roomLeft;
        EXPECT_EQ(EngineLanguage(UserEngineFile()), L"deu") << roomLeft;
        EXPECT_EQ(GameStarts(working).size(), 1u) << roomLeft;
        RemoveFolder(filler);
    }
    std::filesystem::remove(file);
    RemoveFolder(working);
}

} // namespace
