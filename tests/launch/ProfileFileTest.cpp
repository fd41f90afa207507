// The engine-file writer in this process, with what earlier launches and other programs leave in
// the file's folder.
#include "launch/ProfileFile.h"

#include "support/FileBytes.h"
#include "support/SmallDisk.h"
#include "support/TestPaths.h"
#include "support/WaitUntil.h"
#include "win32/UniqueHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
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
UniqueFile HoldLock(const fs::path& folder)
{
    return UniqueFile(CreateFileW((folder / "KorvaneLauncher.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
}

struct Case {
    const char* name;
    const char* before;                         // the engine file's bytes; nullptr: no file
    std::function<void(const fs::path&)> leave; // what else lies in the folder
    ProfileWrite outcome;
    std::string after;              // the engine file's bytes afterwards
    std::vector<std::string> names; // the folder's files afterwards
};

const Case kCases[] = {
    {"a file", kOld.c_str(), [](const fs::path&) {}, ProfileWrite::Written, kNew, {"Engine.ini"}},
    {"no file yet",
     nullptr,
     [](const fs::path&) {},
     ProfileWrite::Written,
     "[Engine.Engine]\r\nLanguage=deu\r\n",
     {"Engine.ini"}},
    // A launch that died after it had made its copy.
    {"an earlier launch's copy",
     kOld.c_str(),
     [](const fs::path& folder) { WriteFileBytes(folder / "KorvaneLauncher.new", "[Engine.Engine]\r\nLang"); },
     ProfileWrite::Written,
     kNew,
     {"Engine.ini"}},
    // The machine died while a launcher held the lock, so nothing removed it.
    {"an earlier launch's lock",
     kOld.c_str(),
     [](const fs::path& folder) { WriteFileBytes(folder / "KorvaneLauncher.lock", ""); },
     ProfileWrite::Written,
     kNew,
     {"Engine.ini"}},
    // Files of the player's and of other programs, with the names that temporary files take.
    {"other files",
     kOld.c_str(),
     [](const fs::path& folder) {
         WriteFileBytes(folder / "notes.tmp", "mine");
         WriteFileBytes(folder / "ini1A2B.tmp", "another program's");
         WriteFileBytes(folder / "Engine.ini.new", "a tool's");
     },
     ProfileWrite::Written,
     kNew,
     {"Engine.ini", "Engine.ini.new", "ini1A2B.tmp", "notes.tmp"}},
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
        const UniqueFile held = HoldLock(folder.Path());
        ASSERT_TRUE(held);
        EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), ProfileWrite::Busy);
    }
    EXPECT_EQ(ReadFileBytes(file), kOld);
    EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"Engine.ini"});
    EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), ProfileWrite::Written);
    EXPECT_EQ(ReadFileBytes(file), kNew);
}

// Another program holds the file for a moment, as a sync client or a virus scanner does: it shares
// reading and writing, not deletion. The writer waits for it under the folder's lock, and writes
// the file once it is let go.
TEST(WriteProfile, WaitsForAProgramThatHoldsTheFileForAMoment)
{
    const TempFolder folder;
    const fs::path file = folder.Path() / "Engine.ini";
    WriteFileBytes(file, kOld);
    UniqueFile held(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr));
    ASSERT_TRUE(held);
    std::thread program([&] {
        WaitUntil([&] { return fs::exists(folder.Path() / "KorvaneLauncher.lock"); });
        held.reset();
    });
    EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), ProfileWrite::Written);
    program.join();
    EXPECT_EQ(ReadFileBytes(file), kNew);
    EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"Engine.ini"});
}

// What a file that the writer leaves alone is laid out as: the path to write, and a handle that
// another program keeps open meanwhile.
struct LaidOut {
    fs::path file;
    UniqueFile held;
};

struct Refused {
    const char* name;
    std::function<std::optional<LaidOut>(const fs::path& folder)> layOut; // nothing: not here
    ProfileWrite outcome;
};

std::optional<LaidOut> NameOnly(const fs::path& file)
{
    return LaidOut{file, {}};
}

LaidOut FileWith(const fs::path& file, const std::string& bytes)
{
    WriteFileBytes(file, bytes);
    return {file, {}};
}

// A disk with that many bytes left, holding the file.
std::optional<LaidOut> FullDisk(std::size_t roomLeft)
{
    const auto disk = SmallDisk();
    if (!disk)
        return std::nullopt;
    const fs::path config = *disk / "KorvaneRuvelGame" / "config";
    LaidOut laid = FileWith(config / "Engine.ini", kOld);
    FillDiskLeaving(config / "filler", roomLeft);
    return laid;
}

const Refused kRefused[] = {
    {"read-only",
     [](const fs::path& folder) -> std::optional<LaidOut> {
         LaidOut laid = FileWith(folder / "Engine.ini", kOld);
         SetFileAttributesW(laid.file.c_str(), FILE_ATTRIBUTE_READONLY);
         return laid;
     },
     ProfileWrite::ReadOnlyOrFolder},
    {"a folder",
     [](const fs::path& folder) -> std::optional<LaidOut> {
         fs::create_directory(folder / "Engine.ini");
         return LaidOut{folder / "Engine.ini", {}};
     },
     ProfileWrite::ReadOnlyOrFolder},
    {"held open against replacing",
     [](const fs::path& folder) -> std::optional<LaidOut> {
         LaidOut laid = FileWith(folder / "Engine.ini", kOld);
         laid.held.reset(CreateFileW(laid.file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
         return laid;
     },
     ProfileWrite::HeldOpen},
    {"UTF-16 without a mark",
     [](const fs::path& folder) -> std::optional<LaidOut> {
         const std::u16string text = u"[Engine.Engine]\r\nLanguage=int\r\n";
         return FileWith(folder / "Engine.ini", {reinterpret_cast<const char*>(text.data()), text.size() * 2});
     },
     ProfileWrite::NotText},
    {"NUL bytes",
     [](const fs::path& folder) -> std::optional<LaidOut> {
         return FileWith(folder / "Engine.ini", std::string("[Engine.Engine]\r\nLanguage=int\0\r\n", 31));
     },
     ProfileWrite::NotText},
    {"a path too long for the writer",
     [](const fs::path& folder) { return NameOnly(folder / std::string(260, 'd') / "Engine.ini"); },
     ProfileWrite::PathTooLong},
    {"a name the system refuses to look at", [](const fs::path& folder) { return NameOnly(folder / "Engine?.ini"); },
     ProfileWrite::NotLookedAt},
    {"a full disk", [](const fs::path&) { return FullDisk(0); }, ProfileWrite::NoCopy},
    {"a disk with room for the copy alone", [](const fs::path&) { return FullDisk(kOld.size()); },
     ProfileWrite::NoRoom},
};

// Each file that the writer leaves alone, with its reason: the file keeps its bytes, and nothing
// of the writer's is left beside it.
TEST(WriteProfile, LeavesAFileItWouldHarmAsItWasAndSaysWhy)
{
    for (const Refused& test : kRefused) {
        SCOPED_TRACE(test.name);
        const TempFolder folder;
        std::optional<LaidOut> laid = test.layOut(folder.Path());
        if (!laid) {
            std::cout << "not here: " << test.name << "\n";
            continue;
        }
        const fs::path place = laid->file.parent_path();
        const bool isFile = fs::is_regular_file(laid->file);
        const std::string before = ReadFileBytes(laid->file);
        const auto names = fs::exists(place) ? FileNames(place) : std::vector<std::string>{};

        EXPECT_EQ(WriteProfile(laid->file.c_str(), L"Engine.Engine", L"Language", L"deu"), test.outcome);
        if (isFile) {
            EXPECT_EQ(ReadFileBytes(laid->file), before);
        }
        EXPECT_EQ(fs::exists(place) ? FileNames(place) : std::vector<std::string>{}, names);

        laid->held.reset();
        if (isFile)
            SetFileAttributesW(laid->file.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (fs::exists(place / "filler")) {
            fs::remove_all(place / "filler");
            fs::remove(laid->file);
        }
    }
}

TEST(WriteProfile, MakesNoFolder)
{
    const TempFolder folder;
    const fs::path file = folder.Path() / "Config" / "Engine.ini";
    EXPECT_EQ(WriteProfile(file.c_str(), L"Engine.Engine", L"Language", L"deu"), ProfileWrite::NoLock);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

} // namespace
