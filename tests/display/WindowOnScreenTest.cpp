// Run by run-display-tests.sh once for each monitor layout and each font and screen density,
// in a Wine prefix and on an X server of that script's own.
#include "support/LauncherFixture.h"
#include "support/ScreenPixels.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

constexpr int kDesignTextHeight = 16;

int ScreenPixelsPerInch()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The window's font as the launcher makes it, in this process.
class WindowFont {
public:
    WindowFont()
        : font_(CreateFontW(MulDiv(-13, ScreenPixelsPerInch(), 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            L"System"))
    {
    }
    ~WindowFont() { DeleteObject(font_); }
    WindowFont(const WindowFont&) = delete;
    WindowFont& operator=(const WindowFont&) = delete;

    int TextHeight() const
    {
        TEXTMETRICW metrics{};
        WithDc([&](HDC dc) { GetTextMetricsW(dc, &metrics); });
        return metrics.tmHeight;
    }
    SIZE Extent(const std::wstring& text) const
    {
        SIZE extent{};
        WithDc([&](HDC dc) { GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent); });
        return extent;
    }

private:
    template <typename Use>
    void WithDc(Use use) const
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, font_);
        use(dc);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
    }
    HFONT font_;
};

bool Overlap(const RECT& a, const RECT& b)
{
    RECT common{};
    return IntersectRect(&common, &a, &b) != FALSE;
}

std::wstring Describe(const RECT& r)
{
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L"x" +
           std::to_wstring(r.bottom - r.top);
}

BOOL CALLBACK AddMonitorRect(HMONITOR, HDC, LPRECT bounds, LPARAM list) noexcept
{
    reinterpret_cast<std::vector<RECT>*>(list)->push_back(*bounds);
    return TRUE;
}

std::vector<RECT> MonitorRects()
{
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitorRect, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

using WindowOnScreen = InstallationTest;

// Every pixel of the window on a monitor; and where the centred place on the whole desktop
// already is, the window exactly there.
void ExpectWhollyOnMonitors(HWND window)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    const std::vector<RECT> monitors = MonitorRects();
    const auto onAMonitor = [&](POINT point) {
        return std::ranges::any_of(monitors, [&](const RECT& monitor) { return PtInRect(&monitor, point) != FALSE; });
    };
    const auto onMonitors = [&](const RECT& rect) {
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                if (!onAMonitor(POINT{x, y}))
                    return false;
        return true;
    };
    EXPECT_TRUE(onMonitors(outer)) << "window at " << testing::PrintToString(Describe(outer));

    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    const LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const LONG top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT centred{std::max(left, GetSystemMetrics(SM_CXVIRTUALSCREEN) / 2 + left - width / 2),
                       std::max(top, GetSystemMetrics(SM_CYVIRTUALSCREEN) / 2 + top - height / 2), 0, 0};
    const RECT there{centred.left, centred.top, centred.left + width, centred.top + height};
    if (onMonitors(there)) {
        EXPECT_EQ(Describe(outer), Describe(there));
    }
    std::printf("window at %ls; centred on the desktop it would be at %ls, %s\n", Describe(outer).c_str(),
                Describe(there).c_str(), onMonitors(there) ? "on monitors" : "partly on no monitor");
}

TEST_F(WindowOnScreen, LiesWhollyOnMonitors)
{
    ExpectWhollyOnMonitors(StartShown().window);
}

// run-display-tests.sh changes the monitors once this test makes the file "box-open" in the
// folder KORVANE_SIGNALS names, and makes "monitors-changed" there when it has.
TEST_F(WindowOnScreen, OpensOnTheMonitorsThatAreThereWhenAnErrorBoxOfItsStartIsDismissed)
{
    const wchar_t* signals = _wgetenv(L"KORVANE_SIGNALS");
    if (!signals)
        GTEST_SKIP() << "run-display-tests.sh changes the monitors for this test";
    const std::filesystem::path folder = std::wstring(L"Z:") + signals;
    SettingsKey(); // a key without the value: it cannot be read, which the launcher reports
    LauncherProcess& launcher = Start();
    HWND box = launcher.ErrorBox();
    ASSERT_TRUE(box);
    const int widthBefore = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    std::ofstream(folder / "box-open").put('\n');
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder / "monitors-changed"); }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return GetSystemMetrics(SM_CXVIRTUALSCREEN) != widthBefore; }))
        << "the monitors did not change";
    EXPECT_TRUE(DismissErrorBox(box));
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    ExpectWhollyOnMonitors(window);
}

// Every length of the layout follows the text height; the label shows all its text on one line;
// the strip's controls overlap nothing; the opened list shows all six entries.
TEST_F(WindowOnScreen, LayoutFollowsTheTextHeight)
{
    const WindowFont font;
    const int measured = font.TextHeight();
    const auto scale = [&](int length) { return MulDiv(length, measured, kDesignTextHeight); };
    const auto place = [&](int left, int top, int width, int height) {
        return RECT{scale(left), scale(top), scale(left) + scale(width), scale(top) + scale(height)};
    };

    const auto [launcher, window, listWindow, buttonWindow] = StartShown();
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, scale(552));
    EXPECT_EQ(client.bottom, scale(268));

    const ControlInfo label = Control(window, L"Static");
    const RECT picture = Control(window, L"TImage").bounds;
    const RECT list = Control(window, L"ComboBoxEx32").bounds;
    const RECT button = Control(window, L"Button").bounds;
    EXPECT_EQ(Describe(picture), Describe(place(-1, 0, 554, 225)));
    EXPECT_EQ(Describe(list), Describe(place(126, 231, 145, 25)));
    EXPECT_EQ(Describe(button), Describe(place(469, 231, 75, 25)));

    const SIZE text = font.Extent(label.text);
    EXPECT_EQ(label.text, L"Select Language:");
    // Where the text would reach under the list, the label starts just so much further left.
    EXPECT_TRUE(label.bounds.left == scale(8) ||
                (label.bounds.left >= 0 && label.bounds.left < scale(8) && label.bounds.right == list.left))
        << testing::PrintToString(Describe(label.bounds));
    EXPECT_EQ(label.bounds.top, scale(231));
    EXPECT_GE(label.bounds.right - label.bounds.left, text.cx) << "the text does not fit on one line";
    EXPECT_GE(label.bounds.bottom - label.bounds.top, text.cy);
    const std::array<std::pair<const char*, RECT>, 4> controls{
        {{"label", label.bounds}, {"picture", picture}, {"list", list}, {"button", button}}};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The picture is wider than the window by design; the others lie inside it.
        const RECT& inside = controls[i].second;
        EXPECT_TRUE(i == 1 || (inside.left >= 0 && inside.top >= 0 && inside.right <= client.right &&
                               inside.bottom <= client.bottom))
            << controls[i].first << " leaves the window";
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
                << controls[i].first << " and " << controls[j].first;
    }

    HWND combo = reinterpret_cast<HWND>(SendMessageW(listWindow, CBEM_GETCOMBOCONTROL, 0, 0));
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND opened = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (opened = launcher.FindVisibleWindow(L"ComboLBox")) != nullptr; }, 3000));
    RECT shown{};
    GetClientRect(opened, &shown);
    const auto itemHeight = SendMessageW(opened, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_EQ(SendMessageW(opened, LB_GETCOUNT, 0, 0), 6);
    EXPECT_GE(shown.bottom, 6 * itemHeight) << "item height " << itemHeight;
    EXPECT_FALSE(GetWindowLongW(opened, GWL_STYLE) & WS_VSCROLL) << "a scroll bar";
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);

    std::printf(
        "text height %d: client %ldx%ld, label %ls (text %ldx%ld), list %ls, button %ls, open list %ld of %ld px\n",
        measured, client.right, client.bottom, Describe(label.bounds).c_str(), text.cx, text.cy, Describe(list).c_str(),
        Describe(button).c_str(), shown.bottom, 6 * static_cast<long>(itemHeight));
}

// On a small work area: the whole window on it, every control whole inside the client area and
// "Launch" where a click reaches it. Where the layout at the text height fits, exactly that
// layout; elsewhere the largest that fits, down to 0.7 of the design size.
TEST_F(WindowOnScreen, FitsTheWorkArea)
{
    const int measured = WindowFont().TextHeight();
    const auto [launcher, window, list, button] = StartShown();
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    const LONG frameWidth = outer.right - outer.left - client.right;
    const LONG frameHeight = outer.bottom - outer.top - client.bottom;
    const auto layout = [&](int length) { return MulDiv(length, measured, kDesignTextHeight); };
    const bool layoutFits =
        layout(552) + frameWidth <= work.right - work.left && layout(268) + frameHeight <= work.bottom - work.top;

    EXPECT_TRUE(outer.left >= work.left && outer.top >= work.top && outer.right <= work.right &&
                outer.bottom <= work.bottom)
        << "window at " << testing::PrintToString(Describe(outer)) << ", work area "
        << testing::PrintToString(Describe(work));
    if (layoutFits) {
        EXPECT_EQ(client.right, layout(552));
        EXPECT_EQ(client.bottom, layout(268));
    } else {
        EXPECT_LT(client.right, layout(552));
        EXPECT_GE(client.right, 386) << "below 0.7 of the design size";
        EXPECT_GE(client.bottom, 188) << "below 0.7 of the design size";
    }
    for (const wchar_t* control : {L"Static", L"ComboBoxEx32", L"Button"}) {
        const RECT bounds = Control(window, control).bounds;
        EXPECT_TRUE(bounds.left >= 0 && bounds.top >= 0 && bounds.right <= client.right &&
                    bounds.bottom <= client.bottom)
            << testing::PrintToString(std::wstring(control)) << " at " << testing::PrintToString(Describe(bounds));
    }
    // The label, as wide as its text, ends before the list: the text fits the smaller layout.
    EXPECT_LE(Control(window, L"Static").bounds.right, Control(window, L"ComboBoxEx32").bounds.left);
    RECT launch{};
    GetWindowRect(button, &launch);
    EXPECT_EQ(WindowFromPoint({(launch.left + launch.right) / 2, (launch.top + launch.bottom) / 2}), button)
        << "a click on Launch does not reach it";

    std::printf("window at %ls in the work area %ls, client %ldx%ld%s, text height %d\n", Describe(outer).c_str(),
                Describe(work).c_str(), client.right, client.bottom, layoutFits ? " (as laid out)" : " (fitted)",
                measured);
}

// A colour of the user's scheme as the registry holds it ("R G B"), or none.
std::optional<COLORREF> SchemeColour(const wchar_t* name)
{
    wchar_t text[32]{};
    DWORD size = sizeof(text);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Colors", name, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    int red = 0, green = 0, blue = 0;
    if (swscanf(text, L"%d %d %d", &red, &green, &blue) != 3)
        return std::nullopt;
    return RGB(red, green, blue);
}

// Run with a high-contrast scheme in the registry: the strip around the controls and the label
// take its colours, and the picture, which lies behind no text, stays as it is.
TEST_F(WindowOnScreen, TakesTheSystemColours)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    ASSERT_EQ(SchemeColour(L"ButtonFace"), face) << "the scheme in the registry is not in force";
    ASSERT_EQ(SchemeColour(L"WindowText"), text) << "the scheme in the registry is not in force";

    const auto [launcher, window, list, button] = StartShown();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(window, &client);
    const RECT picture = Control(window, L"TImage").bounds;
    const RECT strip = Control(window, L"ComboBoxEx32").bounds;
    const RECT launch = Control(window, L"Button").bounds;
    const RECT label = Control(window, L"Static").bounds;
    int off = 0, inText = 0, inFace = 0, other = 0, pictureInFace = 0, pictureSampled = 0;
    const bool shown = ScreenShows(window, client, [&](const std::vector<std::uint32_t>& pixels) {
        // In the window's client coordinates, as a COLORREF.
        const auto at = [&](int x, int y) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * client.right + x];
            return RGB(pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF);
        };
        off = inText = inFace = other = pictureInFace = pictureSampled = 0;
        for (int x = 0; x < client.right; x += 4)
            off += at(x, (picture.bottom + strip.top) / 2) != face;
        for (int x = 0; x < client.right; x += 4)
            off += at(x, client.bottom - 2) != face;
        for (int x = strip.right + 2; x < launch.left - 2; x += 2)
            off += at(x, (strip.top + strip.bottom) / 2) != face;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right; ++x) {
                const COLORREF pixel = at(x, y);
                (pixel == text ? inText : pixel == face ? inFace : other) += 1;
            }
        for (int y = picture.top; y < picture.bottom; y += 9)
            for (int x = picture.left + 2; x < picture.right - 2; x += 9, ++pictureSampled)
                pictureInFace += at(x, y) == face;
        return off == 0 && inText > 50 && inFace > inText && other == 0 && pictureInFace < pictureSampled / 20;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(off, 0) << "points of the strip not in the scheme's button face";
    EXPECT_GT(inText, 50) << "the label's text is not in the scheme's window text";
    EXPECT_GT(inFace, inText) << "the label's ground is not the scheme's button face";
    EXPECT_EQ(other, 0) << "pixels of the label in neither colour";
    EXPECT_LT(pictureInFace, pictureSampled / 20) << "the picture is not shown";
    std::printf("button face %06lx, window text %06lx: label %d text and %d ground pixels\n", face, text, inText,
                inFace);
}

} // namespace
