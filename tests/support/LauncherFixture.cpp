#include "LauncherFixture.h"

#include "ProcessList.h"

#include <shlobj.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {

constexpr wchar_t kUserEngineTail[] = L"My Games\\UnrealEngine3\\KorvaneRuvelGame\\Config\\KorvaneRuvelEngine.ini";
// What the tests set aside of the player's, while they run.
const std::wstring kSavedSettingsKey = TestsKeyPath(L"SavedSettings");
// Name of a marker value in the saved key. It tells "the player had no settings" apart from
// "nothing is set aside", which is the absence of the saved key.
constexpr wchar_t kHadNoSettings[] = L"(there was no key)";

std::filesystem::path SetAsideFolder()
{
    return Documents() / "My Games (set aside by the tests)";
}

// The key below HKCU, made when asked; empty when it cannot be had.
UniqueHkey OpenKey(const wchar_t* path, bool create = false)
{
    HKEY key = nullptr;
    const LONG status =
        create ? RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
               : RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
    return UniqueHkey(status == ERROR_SUCCESS ? key : nullptr);
}

bool KeyExists(const wchar_t* path)
{
    return static_cast<bool>(OpenKey(path));
}

// Copies the key at from to a new key at to, when from exists.
bool CopyKey(const wchar_t* from, const wchar_t* to)
{
    const UniqueHkey source = OpenKey(from);
    const UniqueHkey target = source ? OpenKey(to, true) : UniqueHkey();
    return target && RegCopyTreeW(source.get(), nullptr, target.get()) == ERROR_SUCCESS;
}

// The player's settings, as they were before the tests, back in their place.
void PutBackSettings()
{
    // No saved key means that nothing was set aside, so the present settings are left alone.
    if (!KeyExists(kSavedSettingsKey.c_str()))
        return;
    // The tests' settings go first: copying over them would leave behind values that the player
    // never had.
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    if (!StoredValue(OpenKey(kSavedSettingsKey.c_str()).get(), kHadNoSettings))
        CopyKey(kSavedSettingsKey.c_str(), kSettingsKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kSavedSettingsKey.c_str());
    RemoveTestsKeyWhenEmpty();
}

void SetSettingsAside()
{
    // This must come before the copy, or the leftovers of that run would be saved as the player's
    // settings.
    PutBackSettings(); // what a run that did not end set aside
    if (!CopyKey(kSettingsKey, kSavedSettingsKey.c_str())) {
        const UniqueHkey saved = OpenKey(kSavedSettingsKey.c_str(), true);
        RegSetValueExW(saved.get(), kHadNoSettings, 0, REG_SZ, nullptr, 0);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
}

// The player's "My Games" folder, or none, as it was before the tests.
void PutBackMyGames()
{
    const auto setAside = SetAsideFolder();
    // The set-aside folder itself is the sign that something is to be put back; when it holds no
    // "My Games", there was none before.
    if (!std::filesystem::exists(setAside))
        return;
    std::filesystem::remove_all(Documents() / "My Games");
    if (std::filesystem::exists(setAside / "My Games"))
        std::filesystem::rename(setAside / "My Games", Documents() / "My Games");
    std::filesystem::remove_all(setAside);
}

void SetMyGamesAside()
{
    PutBackMyGames(); // what a run that did not end set aside
    std::filesystem::create_directories(SetAsideFolder());
    if (std::filesystem::exists(Documents() / "My Games"))
        std::filesystem::rename(Documents() / "My Games", SetAsideFolder() / "My Games");
}

bool AGameRuns()
{
    return AnyProcessListed(
        [](const PROCESSENTRY32W& process) { return _wcsicmp(process.szExeFile, L"KorvaneRuvel.exe") == 0; });
}

} // namespace

InstallationTest::InstallationTest()
{
    SetSettingsAside();
    std::filesystem::create_directories(Binaries());
    std::filesystem::create_directories(folder_.Path() / "KorvaneRuvelGame" / "config");
    std::filesystem::copy_file(Programs().launcher, Binaries() / "KorvaneLauncher.exe");
}

InstallationTest::~InstallationTest()
{
    // The launcher ends first, so that it can no longer use the key, and the scratch key is let go
    // before the player's settings return to the same path.
    launcher_.reset();
    key_.reset();
    PutBackSettings();
}

std::filesystem::path InstallationTest::InstallationEngineFile() const
{
    return folder_.Path() / "KorvaneRuvelGame" / "config" / "KorvaneRuvelEngine.ini";
}

ScratchKey& InstallationTest::SettingsKey()
{
    // A test that never calls this leaves the key missing, which is the state a first start of the
    // launcher meets.
    if (!key_)
        key_.emplace(kSettingsKey);
    return *key_;
}

LauncherProcess& InstallationTest::Start(const std::filesystem::path& workingFolder)
{
    // One launcher at a time: an earlier one that still runs is terminated here.
    launcher_.reset();
    return launcher_.emplace(Binaries() / "KorvaneLauncher.exe", workingFolder);
}

InstallationTest::Shown InstallationTest::StartShown(const std::filesystem::path& workingFolder)
{
    LauncherProcess& launcher = Start(workingFolder);
    HWND window = launcher.MainWindow();
    if (!window)
        throw std::runtime_error("the launcher showed no window");
    return {launcher, window, List(window), LaunchButton(window)};
}

void InstallationTest::InstallGame(const std::filesystem::path& folder)
{
    std::filesystem::copy_file(Programs().game, folder / "KorvaneRuvel.exe");
}

std::vector<std::string> InstallationTest::GameStarts(const std::filesystem::path& folder)
{
    // A game that a launcher started before it ended has written its start once it has ended too.
    WaitUntil([] { return !AGameRuns(); });
    // A missing file reads as empty text, so a game that never started gives an empty list.
    return Lines(ReadFileBytes(folder / "game-starts.txt"));
}

LaunchTest::LaunchTest()
{
    InstallGame();
    // Set aside before the Config folder is made, so that the new folder is the tests' own and not
    // inside the player's.
    SetMyGamesAside();
    std::filesystem::create_directories(UserEngineFile().parent_path());
}

LaunchTest::~LaunchTest()
{
    PutBackMyGames();
}

std::filesystem::path LaunchTest::UserEngineFile()
{
    return Documents() / kUserEngineTail;
}

DWORD LaunchTest::LaunchWith(int position)
{
    LauncherProcess& launcher = Start();
    HWND window = launcher.MainWindow();
    if (!window)
        return STILL_ACTIVE;
    Select(window, position);
    PressLaunch(window);
    return launcher.WaitForExit();
}

void LaunchTest::ExpectLaunched(const wchar_t* language)
{
    EXPECT_EQ(StoredLanguage(), RegistryString(language));
    EXPECT_EQ(EngineLanguage(UserEngineFile()), language);
    EXPECT_EQ(EngineLanguage(InstallationEngineFile()), language);
    EXPECT_EQ(GameStarts().size(), 1u);
}

void LaunchTest::ExpectLaunched(LauncherProcess& launcher, const wchar_t* language)
{
    // Waits for the end first: the registry and the files are compared only after the launcher has
    // finished with them.
    EXPECT_EQ(launcher.WaitForExit(), 0u);
    ExpectLaunched(language);
}

std::filesystem::path Documents()
{
    // Stays an empty path if the folder cannot be found, as the buffer starts zeroed.
    wchar_t path[MAX_PATH + 1] = {};
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

HWND List(HWND window)
{
    return FindWindowExW(window, nullptr, L"ComboBoxEx32", nullptr);
}

HWND LaunchButton(HWND window)
{
    return FindWindowExW(window, nullptr, L"Button", nullptr);
}

void Select(HWND window, int position)
{
    // Sent, not posted, so the selection is in place before a following PressLaunch. CB_SETCURSEL
    // does not raise the CBN_SELCHANGE notification that a user's choice would.
    SendMessageW(List(window), CB_SETCURSEL, position, 0);
}

void PressLaunch(HWND window)
{
    // Posted, so the test goes on at once; a sent click would block for as long as the launcher
    // handles it, such as while a message box is open.
    PostMessageW(LaunchButton(window), BM_CLICK, 0, 0);
}

std::pair<HWND, HWND> PressAtOnce(LauncherProcess& first, int firstPosition, LauncherProcess& second,
                                  int secondPosition)
{
    HWND one = first.MainWindow();
    HWND two = second.MainWindow();
    if (!one || !two)
        throw std::runtime_error("a launcher showed no window");
    Select(one, firstPosition);
    Select(two, secondPosition);
    PressLaunch(one);
    PressLaunch(two);
    return {one, two};
}

std::vector<std::wstring> FileNames(const std::filesystem::path& folder)
{
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    // Directory iteration has no fixed order, so the names are sorted to be comparable. Subfolders
    // are listed too.
    std::ranges::sort(names);
    return names;
}

std::wstring EngineLanguage(const std::filesystem::path& file)
{
    wchar_t value[64] = {};
    GetPrivateProfileStringW(L"Engine.Engine", L"Language", L"(none)", value, 64, file.c_str());
    return value;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // The text "a\r\n\r\nb" gives "a" and "b": the lone carriage return counts as a blank line,
    // and the one after "a" is cut off.
    for (std::string line; std::getline(stream, line);)
        if (!line.empty() && line != "\r")
            lines.push_back(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
    return lines;
}

bool KeepsEveryLine(const std::string& before, const std::string& after)
{
    const auto kept = Lines(before);
    const auto now = Lines(after);
    auto at = now.begin();
    for (const auto& line : kept) {
        at = std::find(at, now.end(), line);
        if (at == now.end())
            return false;
        // Moving past the match makes repeated lines need a match each. Lines a, b, a are not kept
        // in a, x, b: the search for the second a starts after b and finds nothing.
        ++at;
    }
    return true;
}

std::wstring GameLockName(const std::filesystem::path& game)
{
    const UniqueFile file(CreateFileW(game.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info))
        throw std::runtime_error("cannot read the identity of " + game.string());
    wchar_t name[64];
    swprintf(name, 64, L"Local\\KorvaneLauncher.Game.%08lX%08lX", info.nFileIndexHigh, info.nFileIndexLow);
    return name;
}

std::optional<ScratchKey::Stored> StoredLanguage()
{
    const UniqueHkey key = OpenKey(kSettingsKey);
    if (!key)
        return std::nullopt;
    return StoredValue(key.get(), L"LangCurrent");
}

// Builds a value in the form StoredLanguage gives, so that the two can be compared directly, type
// included.
ScratchKey::Stored RegistryString(std::wstring_view text, DWORD type)
{
    return {type, Utf16Bytes(text)};
}
