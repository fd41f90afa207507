// The engine-file writer in this process, with what earlier launches and other programs leave in
// the file's folder.
#include "launch/ProfileFile.h"

#include "support/FileBytes.h"
#include "support/TestPaths.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kOld = "[Engine.Engine]\r\nLanguage=int\r\n[Core.System]\r\nPaths=..\\Content\r\n";
const std::string kNew = "[Engine.Engine]\r\nLanguage=deu\r\n[Core.System]\r\nPaths=..\\Content\r\n";

std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// Opens the folder's lock as a launcher that is writing holds it.
UniqueKernelHandle HoldLock(const fs::path& folder)
{
    return UniqueKernelHandle(CreateFileW((folder / "KorvaneLauncher.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                          nullptr));
}

struct Case {
    const char* name;
    const char* before;                          // the engine file's bytes; nullptr: no file
    std::function<void(const fs::path&)> leave; // what else lies in the folder
    ProfileWrite outcome;
    std::string after;                          // the engine file's bytes afterwards
    std::vector<std::string> names;             // the folder's files afterwards
};

const Case kCases[] = {
    {"a file", kOld.c_str(), [](const fs::path&) {}, ProfileWrite::Written, kNew, {"Engine.ini"}},
    {"no file yet", nullptr, [](const fs::path&) {}, ProfileWrite::Written, "[Engine.Engine]\r\nLanguage=deu\r\n",
     {"Engine.ini"}},
    // A launch that died after it had made its copy.
    {"an earlier launch's copy", kOld.c_str(),
     [](const fs::path& folder) { WriteFileBytes(folder / "KorvaneLauncher.new", "[Engine.Engine]\r\nLang"); },
     ProfileWrite::Written, kNew, {"Engine.ini"}},
    // The machine died while a launcher held the lock, so nothing removed it.
    {"an earlier launch's lock", kOld.c_str(),
     [](const fs::path& folder) { WriteFileBytes(folder / "KorvaneLauncher.lock", ""); }, ProfileWrite::Written, kNew,
     {"Engine.ini"}},
    // Files of the player's and of other programs, with the names that temporary files take.
    {"other files", kOld.c_str(),
     [](const fs::path& folder) {
         WriteFileBytes(folder / "notes.tmp", "mine");
         WriteFileBytes(folder / "ini1A2B.tmp", "another program's");
         WriteFileBytes(folder / "Engine.ini.new", "a tool's");
     },
     ProfileWrite::Written, kNew, {"Engine.ini", "Engine.ini.new", "ini1A2B.tmp", "notes.tmp"}},
};

TEST(WriteProfile, WritesTheFileWholeAndLeavesOnlyWhatIsNotItsOwn)
{
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        const TempFolder folder;
        const fs::path file = folder.Path() / "Engine.ini";
        if (test.before)
            WriteFileBytes(file, test.before);
        test.leave(folder.Path());

        EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), test.outcome);
        EXPECT_EQ(ReadFileBytes(file), test.after);
        EXPECT_EQ(FileNames(folder.Path()), test.names);
    }
}

// Another launcher that keeps the lock longer than a launch waits: the file stays as it was.
TEST(WriteProfile, LeavesTheFileToTheLauncherThatHoldsTheLock)
{
    const TempFolder folder;
    const fs::path file = folder.Path() / "Engine.ini";
    WriteFileBytes(file, kOld);
    {
        const UniqueKernelHandle held = HoldLock(folder.Path());
        ASSERT_TRUE(held);
        EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), ProfileWrite::Busy);
    }
    EXPECT_EQ(ReadFileBytes(file), kOld);
    EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"Engine.ini"});
    EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), ProfileWrite::Written);
    EXPECT_EQ(ReadFileBytes(file), kNew);
}

TEST(WriteProfile, MakesNoFolder)
{
    const TempFolder folder;
    const fs::path file = folder.Path() / "Config" / "Engine.ini";
    EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), ProfileWrite::NoLock);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

} // namespace
