/*
 * Reads what is built into the launcher: its icon, manifest and picture come from the program
 * loaded as data, its version texts from the system's version calls on the file. The three
 * resource tests share a fixture that holds the loaded module, and each asserts that the module
 * loaded before it asks for a resource. The contents are compared with literal values, so a change
 * of icon size, manifest or picture encoding fails here.
 */
#include "support/ProgramResources.h"
#include "support/TestPaths.h"

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>

namespace {

#pragma pack(push, 2)
// Packed to two bytes, an entry takes 14 bytes and the first one starts at offset 6, as the
// resource stores them. Natural alignment of the DWORD would move it to offset 8.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitsPerPixel;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

class ProgramResources : public testing::Test {
protected:
    ProgramResources() : module_(LauncherAsData()) {}
    UniqueModule module_;
};

TEST_F(ProgramResources, IconIsOneImageOf64PixelsWithAlpha)
{
    ASSERT_TRUE(module_);
    const std::string_view group = Resource(module_.get(), L"MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(IconGroup));
    const auto& icon = *reinterpret_cast<const IconGroup*>(group.data());
    EXPECT_EQ(icon.count, 1);
    EXPECT_EQ(icon.entries[0].width, 64);
    EXPECT_EQ(icon.entries[0].height, 64);
    EXPECT_EQ(icon.entries[0].bitsPerPixel, 32);
    // A 40-byte header, 16384 bytes of 32-bit pixels and a 512-byte mask of one bit a pixel: 16936
    // bytes.
    EXPECT_EQ(icon.entries[0].bytes, 40u + 64 * 64 * 4 + 64 * 64 / 8);
}

TEST_F(ProgramResources, ManifestAsksForVisualStylesAndTheInvokersRights)
{
    ASSERT_TRUE(module_);
    const std::string_view manifest = Resource(module_.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    for (std::string_view part :
         {R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")", R"(publicKeyToken="6595b64144ccf1df")",
          R"(level="asInvoker" uiAccess="false")", R"(assemblyIdentity type="win32")"})
        EXPECT_NE(manifest.find(part), std::string_view::npos) << part;
    EXPECT_EQ(manifest.find("dpiAware"), std::string_view::npos);
}

TEST_F(ProgramResources, PictureIsABaselineJfifOf554By225WithoutSubsampling)
{
    ASSERT_TRUE(module_);
    const std::string_view jpeg = Resource(module_.get(), L"IMAGE1", RT_RCDATA);
    ASSERT_GT(jpeg.size(), 20u);
    EXPECT_EQ(jpeg.substr(0, 4), std::string_view("\xFF\xD8\xFF\xE0", 4));
    EXPECT_EQ(jpeg.substr(6, 5), std::string_view("JFIF\0", 5));
    EXPECT_EQ(jpeg.substr(11, 7), std::string_view("\x01\x00\x01\x00\x60\x00\x60", 7)) << "1.00, 96 x 96 dpi";
    EXPECT_EQ(jpeg.substr(18, 2), std::string_view("\x00\x00", 2)) << "no thumbnail";
    const size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string_view::npos);
    // The marker and the segment length take four bytes. Then come 8 bits a sample, height 0x00E1
    // = 225, width 0x022A = 554 and three components, each with sampling 0x11, which means none is
    // subsampled.
    EXPECT_EQ(jpeg.substr(frame + 4, 15),
              std::string_view("\x08\x00\xE1\x02\x2A\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 15));
    EXPECT_EQ(jpeg.find("\xFF\xC2"), std::string_view::npos);
}

TEST(ProgramVersion, NamesTheLauncher)
{
    const std::wstring file = Programs().launcher.wstring();
    DWORD ignored = 0;
    std::string info(GetFileVersionInfoSizeW(file.c_str(), &ignored), '\0');
    ASSERT_FALSE(info.empty());
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(info.size()), info.data()));
    for (const wchar_t* field :
         {L"\\StringFileInfo\\040904B0\\FileDescription", L"\\StringFileInfo\\040904B0\\ProductName"}) {
        // Will point into info, so it is good only as long as that buffer.
        wchar_t* text = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), field, reinterpret_cast<void**>(&text), &length)) << field;
        EXPECT_EQ(std::wstring(text), L"Korvane : Launcher");
    }
}

} // namespace
