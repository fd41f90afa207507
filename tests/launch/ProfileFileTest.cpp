// The engine-file writer's replace step in this process, where its failures can be made to happen.
#include "launch/ProfileFile.h"

#include "support/FileBytes.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

bool Refuse(const std::wstring&, const std::wstring&)
{
    return false;
}

// As a replace that fails once it has removed the file.
bool RemoveThenFail(const std::wstring& target, const std::wstring&)
{
    DeleteFileW(target.c_str());
    return false;
}

struct Case {
    const char* name;
    FileReplacement replacement;
    ProfileWrite outcome;
    const char* fileHolds; // nullptr: no file under its name
    bool copyKept;
};

const Case kCases[] = {
    {"the system's replace", kSystemReplacement, ProfileWrite::Written, "new", false},
    {"the move, where the replace fails", {Refuse, kSystemReplacement.move}, ProfileWrite::Written, "new", false},
    {"neither", {Refuse, Refuse}, ProfileWrite::NotReplaced, "old", false},
    {"a replace that removed the file, then no move", {RemoveThenFail, Refuse}, ProfileWrite::OnlyTheCopyLeft, nullptr, true},
};

TEST(PutCopyInPlace, LeavesTheFileNewOrOldOrOnlyTheCopy)
{
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        const TempFolder folder;
        const std::filesystem::path file = folder.Path() / "Engine.ini";
        const std::filesystem::path copy = folder.Path() / "ini1.tmp";
        WriteFileBytes(file, "old");
        WriteFileBytes(copy, "new");
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);

        EXPECT_EQ(PutCopyInPlace(file.wstring(), copy.wstring(), FILE_ATTRIBUTE_HIDDEN, test.replacement), test.outcome);
        if (test.fileHolds) {
            EXPECT_EQ(ReadFileBytes(file), test.fileHolds);
            EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "the file stays hidden";
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        EXPECT_EQ(std::filesystem::exists(copy), test.copyKept);
        if (test.copyKept) {
            EXPECT_EQ(ReadFileBytes(copy), "new");
        }
    }
}

} // namespace
