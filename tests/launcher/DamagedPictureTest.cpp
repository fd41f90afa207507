#include "support/LauncherFixture.h"

#include "support/ProgramResources.h"
#include "win32/SystemMessage.h"

#include <string_view>

namespace {

// The launcher's program with its picture's first Huffman table claiming five codes of length
// one, changed in place: the resource keeps its length. The picture is found in the file by its
// first bytes, whatever kind of JPEG it is.
void DamagePicture(const std::filesystem::path& program)
{
    std::string picture;
    {
        const UniqueModule module = LauncherAsData();
        picture = Resource(module.get(), L"IMAGE1", RT_RCDATA);
    }
    std::string bytes = ReadFileBytes(program);
    const auto start = bytes.find(picture.substr(0, 64));
    ASSERT_NE(start, std::string::npos);
    const auto table = bytes.find("\xFF\xC4", start);
    ASSERT_NE(table, std::string::npos);
    bytes[table + 5] = 5;
    WriteFileBytes(program, bytes);
}

// The same with the picture's resource renamed, so that the program does not find it.
void RenamePicture(const std::filesystem::path& program)
{
    std::string bytes = ReadFileBytes(program);
    constexpr std::string_view kName("\x06\0I\0M\0A\0G\0E\0"
                                     "1\0",
                                     14);
    const auto name = bytes.find(kName);
    ASSERT_NE(name, std::string::npos);
    bytes[name + 12] = '2';
    WriteFileBytes(program, bytes);
}

class DamagedPictureTest : public LaunchTest {
protected:
    void ExpectPictureErrorThenAWorkingWindow(const std::wstring& expected);
};

void DamagedPictureTest::ExpectPictureErrorThenAWorkingWindow(const std::wstring& expected)
{
    LauncherProcess& launcher = Start();
    HWND box = launcher.ErrorBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(ErrorBoxMessage(box), expected);
    EXPECT_TRUE(DismissErrorBox(box));

    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    const RECT picture = Control(window, L"TImage").bounds;
    EXPECT_EQ(picture.right - picture.left, 554);
    Select(window, 1);
    PressLaunch(window);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), L"deu");
    EXPECT_EQ(GameStarts().size(), 1u);
}

TEST_F(DamagedPictureTest, APictureThatCannotBeDecodedIsReportedAndTheWindowStillWorks)
{
    DamagePicture(Binaries() / "KorvaneLauncher.exe");
    ExpectPictureErrorThenAWorkingWindow(L"The picture cannot be decoded.");
}

// The box names the system's reason, as for every failed system call.
TEST_F(DamagedPictureTest, AMissingPictureIsReportedWithTheReasonAndTheWindowStillWorks)
{
    RenamePicture(Binaries() / "KorvaneLauncher.exe");
    ExpectPictureErrorThenAWorkingWindow(L"The program's picture is missing: " +
                                         SysErrorMessage(ERROR_RESOURCE_NAME_NOT_FOUND) + L".");
}

// The form reports its picture once it is whole, before its creation handler runs: both boxes
// come before the window, the picture's first.
TEST_F(DamagedPictureTest, ThePicturesErrorComesBeforeTheStoredLanguagesAndBothBeforeTheWindow)
{
    DamagePicture(Binaries() / "KorvaneLauncher.exe");
    SettingsKey(); // a key without the value: it cannot be read
    LauncherProcess& launcher = Start();
    for (const std::wstring& expected :
         {std::wstring(L"The picture cannot be decoded."), SysErrorMessage(ERROR_CANTREAD) + L"."}) {
        HWND box = launcher.ErrorBox();
        ASSERT_TRUE(box) << testing::PrintToString(expected);
        EXPECT_EQ(ErrorBoxMessage(box), expected);
        EXPECT_FALSE(launcher.FindVisibleWindow(L"TMainForm")) << "the box comes before the window";
        EXPECT_TRUE(DismissErrorBox(box));
    }
    EXPECT_TRUE(launcher.MainWindow());
}

} // namespace
