#include "LauncherFixture.h"

namespace {

constexpr wchar_t kSavedSettingsKey[] = L"Software\\KorvaneTests\\SavedSettings";

// Copies the key at from to a new key at to, when from exists.
bool CopyKey(const wchar_t* from, const wchar_t* to)
{
    HKEY source = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, from, 0, KEY_READ, &source) != ERROR_SUCCESS)
        return false;
    UniqueHkey ownedSource(source);
    HKEY target = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, to, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr) != ERROR_SUCCESS)
        return false;
    UniqueHkey ownedTarget(target);
    return RegCopyTreeW(source, nullptr, target) == ERROR_SUCCESS;
}

} // namespace

LauncherTest::LauncherTest()
{
    RegDeleteTreeW(HKEY_CURRENT_USER, kSavedSettingsKey);
    savedKey_ = CopyKey(kSettingsKey, kSavedSettingsKey);
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    std::filesystem::create_directories(Binaries());
    std::filesystem::create_directories(folder_.Path() / "KorvaneRuvelGame" / "config");
    std::filesystem::copy_file(Programs().launcher, Binaries() / "KorvaneLauncher.exe");
}

LauncherTest::~LauncherTest()
{
    launcher_.reset();
    key_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    if (savedKey_ && CopyKey(kSavedSettingsKey, kSettingsKey))
        RegDeleteTreeW(HKEY_CURRENT_USER, kSavedSettingsKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\KorvaneTests");
}

std::filesystem::path LauncherTest::InstallationEngineFile() const
{
    return folder_.Path() / "KorvaneRuvelGame" / "config" / "KorvaneRuvelEngine.ini";
}

ScratchKey& LauncherTest::SettingsKey()
{
    if (!key_)
        key_.emplace(kSettingsKey);
    return *key_;
}

LauncherProcess& LauncherTest::Start()
{
    launcher_.reset();
    return launcher_.emplace(Binaries() / "KorvaneLauncher.exe", Binaries());
}

void LauncherTest::InstallGame()
{
    std::filesystem::copy_file(Programs().game, Binaries() / "KorvaneRuvel.exe");
}

std::optional<ScratchKey::Stored> StoredLanguage()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    const UniqueHkey owned(key);
    return StoredValue(key, L"LangCurrent");
}

ScratchKey::Stored RegistryString(std::wstring_view text, DWORD type)
{
    return {type, Utf16Bytes(text)};
}
