/*
 * Swaps the picture inside the installed launcher, starts that launcher and compares what the
 * screen shows with what the picture should look like. The replacement comes first in each test,
 * because Windows does not let the file of a running program be rewritten. Pictures of the usual
 * size are held against a reference decode, one of another size against a few sample points, and a
 * refused kind against the text of the error box.
 */
#include "support/LauncherFixture.h"

#include "support/DecodedPicture.h"
#include "support/ScreenPixels.h"

#include <algorithm>

namespace {

// The launcher of the installation with its picture replaced, as a modder's resource editor
// replaces it: the resource takes the new picture's bytes and length.
void ReplacePicture(const std::filesystem::path& program, const std::string& jpeg)
{
    // FALSE keeps the program's other resources; TRUE would drop them all.
    HANDLE update = BeginUpdateResourceW(program.c_str(), FALSE);
    ASSERT_TRUE(update) << GetLastError();
    // An entry is replaced only when type, name and language all match; under another language the
    // new picture would be added beside the old one.
    ASSERT_TRUE(UpdateResourceW(update, RT_RCDATA, L"IMAGE1", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                const_cast<char*>(jpeg.data()), static_cast<DWORD>(jpeg.size())));
    // The file is written only here; FALSE means that the update is not discarded.
    ASSERT_TRUE(EndUpdateResourceW(update, FALSE)) << GetLastError();
}

std::string PictureFile(const std::string& name)
{
    return ReadFileBytes(Programs().pictures / name);
}

class ReplacedPictureTest : public InstallationTest, public testing::WithParamInterface<const char*> {};

// A maintainer's tools save the window's picture as 4:2:0, as progressive and so on: the window
// shows each as libjpeg decodes it. The outer columns lie outside the window.
TEST_P(ReplacedPictureTest, ShowsThePictureAsLibjpegDecodesIt)
{
    ASSERT_FALSE(Programs().pictures.empty()) << "no picture folder given";
    const std::string name = GetParam();
    ReplacePicture(Binaries() / "KorvaneLauncher.exe", PictureFile(name + ".jpg"));
    const ReferencePicture reference = ReadNetpbm(Programs().pictures / (name + ".ppm"));
    ASSERT_EQ(reference.width, 554);
    const auto [launcher, window, list, button] = StartShown();
    EXPECT_FALSE(launcher.FindVisibleWindow(L"#32770")) << "the picture was refused";
    HWND image = FindWindowExW(window, nullptr, L"TImage", nullptr);
    ASSERT_TRUE(image);
    // Paints the control at once, so that the comparison does not depend on a paint message still
    // waiting.
    RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    double mean = 0;
    int largest = 0;
    EXPECT_TRUE(ScreenShows(image, {0, 0, reference.width, reference.height},
                            [&](const auto& shown) {
                                double sum = 0;
                                int count = 0;
                                // The sums start again on each call, so the failure text describes
                                // the last pixels compared.
                                largest = 0;
                                for (int y = 0; y < reference.height; ++y)
                                    for (int x = 1; x < reference.width - 1; ++x, ++count) {
                                        const std::size_t at = static_cast<std::size_t>(y) * reference.width + x;
                                        largest = std::max(largest,
                                                           LargestChannelDifference(shown[at], reference.pixels[at]));
                                        sum += ChannelDifferenceSum(shown[at], reference.pixels[at]);
                                    }
                                // Three channels a pixel: at 554 by 225, 552 columns of 225 rows
                                // give 124200 pixels and 372600 differences. Only this mean
                                // decides; the largest difference is just reported.
                                mean = sum / (3.0 * count);
                                return mean <= 1.5;
                            }))
        << "mean difference " << mean << ", largest " << largest;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplacedPictureTest,
                         testing::Values("launcher-cjpeg", "launcher-magick", "launcher-progressive", "launcher-422",
                                         "launcher-restart"),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a test's name,
                             // so launcher-422 becomes launcher_422.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

using ReplacedPictureWindowTest = InstallationTest;

// A picture of another size fills the control, drawn larger: each quarter of the picture, one
// colour, covers that quarter of the control.
TEST_F(ReplacedPictureWindowTest, APictureOfAnotherSizeIsStretchedToTheControl)
{
    ASSERT_FALSE(Programs().pictures.empty()) << "no picture folder given";
    ReplacePicture(Binaries() / "KorvaneLauncher.exe", PictureFile("quarters.jpg"));
    const auto [launcher, window, list, button] = StartShown();
    HWND image = FindWindowExW(window, nullptr, L"TImage", nullptr);
    ASSERT_TRUE(image);
    RECT client{};
    GetClientRect(image, &client);
    EXPECT_EQ(client.right, 554);
    EXPECT_EQ(client.bottom, 225);
    RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The first four points lie at the middle of each quarter: half of 554 is 277, and half of
    // that about 138. The last two lie 20 columns and 10 rows in from opposite corners (553 - 20 =
    // 533, 224 - 10 = 214), so a picture that is not stretched all the way is noticed.
    const struct {
        int x, y;
        std::uint32_t colour;
    } quarters[] = {{138, 56, 0xFF0000},  {415, 56, 0x00FF00}, {138, 168, 0x0000FF},
                    {415, 168, 0xFFFFFF}, {20, 10, 0xFF0000},  {533, 214, 0xFFFFFF}};
    std::string off;
    EXPECT_TRUE(ScreenShows(
        image, client,
        [&](const auto& shown) {
            off.clear();
            for (const auto& quarter : quarters) {
                // Rows follow one another at the client width: point 138, 56 is pixel 56 * 554 +
                // 138 = 31162.
                const int difference = LargestChannelDifference(
                    shown[static_cast<std::size_t>(quarter.y) * client.right + quarter.x], quarter.colour);
                // Leaves room for the small colour errors of JPEG coding.
                if (difference > 8)
                    off.append(" ").append(std::to_string(quarter.x)).append(",").append(std::to_string(quarter.y));
            }
            return off.empty();
        }))
        << "points off:" << off;
}

// Kinds that tools write but the launcher does not show: the box says which, and the window works.
TEST_F(ReplacedPictureWindowTest, AKindItDoesNotShowIsNamedInTheBoxAndTheWindowWorks)
{
    ASSERT_FALSE(Programs().pictures.empty()) << "no picture folder given";
    ReplacePicture(Binaries() / "KorvaneLauncher.exe", PictureFile("refused-arithmetic.jpg"));
    LauncherProcess& launcher = Start();
    HWND box = launcher.ErrorBox();
    ASSERT_TRUE(box);
    // The message has to name the coding, so a general failure text would not pass.
    EXPECT_EQ(ErrorBoxMessage(box), L"The picture is an arithmetic-coded JPEG and cannot be shown.");
    EXPECT_TRUE(DismissErrorBox(box));
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
}

} // namespace
