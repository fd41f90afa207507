/*
 * Starts the launcher on differently prepared registry settings and checks the language it selects
 * and what it leaves stored. Each row of the table prepares the key, then names the expected list
 * position, the value afterwards and the error box, if one is due. The order in the test matters:
 * the key is filled before the start, a box is dismissed before the main window is awaited, and
 * the stored value is read before the window is closed.
 */
#include "support/LauncherFixture.h"
#include "win32/SystemMessage.h"

#include <functional>

namespace {

using Stored = std::optional<ScratchKey::Stored>;

struct StoredState {
    const char* name;
    // Takes the settings key, so a function that does nothing still differs from an empty one: the
    // key is there but holds no value.
    std::function<void(ScratchKey& key)> store; // empty: no key at all
    int shown;                                  // list position shown once the window opens
    Stored after;                               // "LangCurrent" once the launcher has started
    DWORD error = 0;                            // the system message the error box shows, if any
};

// At namespace scope because the table's lambda captures nothing and needs an address to pass.
const DWORD kOne = 1;

// Codes match exactly: "DEU" and " deu" select position 0 like an unknown code, yet stay stored as
// they are. Only a missing key and an empty string end up as "int". An integer is no error,
// whereas a missing value or a multi-string brings up the box and is left alone. The multi-string
// is 10 bytes: three letters and two NULs of two bytes each.
const StoredState kStates[] = {
    {"NoKey", nullptr, 0, RegistryString(L"int")},
    {"German", [](ScratchKey& k) { k.SetString(L"LangCurrent", L"deu"); }, 1, RegistryString(L"deu")},
    {"English", [](ScratchKey& k) { k.SetString(L"LangCurrent", L"int"); }, 0, RegistryString(L"int")},
    {"Japanese", [](ScratchKey& k) { k.SetString(L"LangCurrent", L"jpn"); }, 5, RegistryString(L"jpn")},
    {"CapitalLetters", [](ScratchKey& k) { k.SetString(L"LangCurrent", L"DEU"); }, 0, RegistryString(L"DEU")},
    {"LeadingBlank", [](ScratchKey& k) { k.SetString(L"LangCurrent", L" deu"); }, 0, RegistryString(L" deu")},
    {"Integer", [](ScratchKey& k) { k.Set(L"LangCurrent", REG_DWORD, &kOne, 4); }, 0,
     ScratchKey::Stored{REG_DWORD, {1, 0, 0, 0}}},
    {"ExpandableString", [](ScratchKey& k) { k.SetString(L"LangCurrent", L"deu", REG_EXPAND_SZ); }, 1,
     RegistryString(L"deu", REG_EXPAND_SZ)},
    {"EmptyString", [](ScratchKey& k) { k.SetString(L"LangCurrent", L""); }, 0, RegistryString(L"int")},
    {"ValueMissing", [](ScratchKey&) {}, 0, std::nullopt, ERROR_CANTREAD},
    {"MultiString", [](ScratchKey& k) { k.Set(L"LangCurrent", REG_MULTI_SZ, L"deu\0\0", 10); }, 0,
     ScratchKey::Stored{REG_MULTI_SZ, {'d', 0, 'e', 0, 'u', 0, 0, 0, 0, 0}}, ERROR_CANTREAD},
    {"ReadOnlyKeyKeepsItsCode",
     [](ScratchKey& k) {
         k.SetString(L"LangCurrent", L"fra");
         k.MakeReadOnly();
     },
     2, RegistryString(L"fra")},
};

class StartupSelectionTest : public InstallationTest, public testing::WithParamInterface<StoredState> {};

TEST_P(StartupSelectionTest, ShowsTheStoredLanguage)
{
    const StoredState& state = GetParam();
    // Calling an empty std::function would throw; skipping it also leaves SettingsKey() uncalled,
    // as the row without a key needs.
    if (state.store)
        state.store(SettingsKey());
    LauncherProcess& launcher = Start();

    if (state.error) {
        HWND box = launcher.ErrorBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(WindowText(box), L"Korvane : Launcher");
        // SysErrorMessage strips the closing full stop, so the box's text has one added.
        EXPECT_EQ(ErrorBoxMessage(box), SysErrorMessage(state.error) + L".");
        EXPECT_TRUE(GetDlgItem(box, IDOK));
        // OK is the only choice offered; there is no way to cancel the start.
        EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
        EXPECT_FALSE(launcher.FindVisibleWindow(L"TMainForm")) << "the box comes before the window";
        EXPECT_TRUE(DismissErrorBox(box));
    }
    HWND window = launcher.MainWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(launcher.FindVisibleWindow(L"#32770"));
    EXPECT_EQ(ComboBoxExSelection(FindWindowExW(window, nullptr, L"ComboBoxEx32", nullptr)), state.shown);
    // Read while the launcher still runs, so the value is the one from startup and not from
    // closing.
    EXPECT_EQ(StoredLanguage(), state.after);

    // Posting returns at once; WaitForExit then waits for the launcher to end and gives its exit
    // code.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(launcher.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(States, StartupSelectionTest, testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
