#pragma once

#include "LauncherProcess.h"
#include "ScratchKey.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr wchar_t kSettingsKey[] = L"Software\\Korvane";

// An installation in a temporary folder: Binaries\ holds the launcher (its working folder) and,
// when asked, the recording stand-in game; KorvaneRuvelGame\config\ beside it. The launcher's
// registry key is absent while the test runs; what it held before is put back afterwards, or at
// the start of the next run when this one did not end.
class InstallationTest : public testing::Test {
protected:
    InstallationTest();
    ~InstallationTest() override;

    std::filesystem::path Folder() const { return folder_.Path(); }
    std::filesystem::path Binaries() const { return Folder() / "Binaries"; }
    std::filesystem::path InstallationEngineFile() const;
    // The settings key, made on first use; stays writable to this test whatever its rights.
    ScratchKey& SettingsKey();
    LauncherProcess& Start() { return Start(Binaries()); }
    // The launcher of this installation, started in another working folder.
    LauncherProcess& Start(const std::filesystem::path& workingFolder);

    // The started launcher once its main window shows, with the window's list and button.
    struct Shown {
        LauncherProcess& launcher;
        HWND window;
        HWND list;
        HWND button;
    };
    // Starts the launcher and waits for its window; when none shows, the test fails with an
    // exception that says so.
    Shown StartShown() { return StartShown(Binaries()); }
    Shown StartShown(const std::filesystem::path& workingFolder);
    void InstallGame() { InstallGame(Binaries()); }
    void InstallGame(const std::filesystem::path& folder);

    // The game's starts, one line each: its working folder and its command line, once the
    // launchers have ended. The launcher does not wait for the game: this waits for the games.
    std::vector<std::string> GameStarts() const { return GameStarts(Binaries()); }
    static std::vector<std::string> GameStarts(const std::filesystem::path& folder);

private:
    TempFolder folder_;
    std::optional<ScratchKey> key_;
    std::optional<LauncherProcess> launcher_;
};

// InstallationTest with the stand-in game and an empty per-user Config folder; the user's own
// "My Games" folder is set aside meanwhile, and put back like the settings.
class LaunchTest : public InstallationTest {
protected:
    LaunchTest();
    ~LaunchTest() override;

    static std::filesystem::path UserEngineFile();

    // Starts the launcher, selects position and presses "Launch"; gives the exit code.
    DWORD LaunchWith(int position);

    // The language stored, written to both engine files, and the game started once.
    void ExpectLaunched(const wchar_t* language);
    // The same, once the launcher has ended by itself with exit code 0.
    void ExpectLaunched(LauncherProcess& launcher, const wchar_t* language);
};

std::filesystem::path Documents();
HWND List(HWND window);
HWND LaunchButton(HWND window);
void Select(HWND window, int position);
void PressLaunch(HWND window);

// Selects a position in each launcher's window once it shows and presses "Launch" in both at the
// same moment; gives the two windows.
std::pair<HWND, HWND> PressAtOnce(LauncherProcess& first, int firstPosition, LauncherProcess& second,
                                  int secondPosition);

// The names of the files in a folder, in order.
std::vector<std::wstring> FileNames(const std::filesystem::path& folder);
// The language that an engine file holds, "(none)" when it holds none.
std::wstring EngineLanguage(const std::filesystem::path& file);
// The text's lines without their line ends, blank lines left out.
std::vector<std::string> Lines(const std::string& text);
// True when every line of before stands in after, in the same order.
bool KeepsEveryLine(const std::string& before, const std::string& after);

// The name of the lock that a launcher holds from its look for the game until the game has
// started: named after the game's file index, so that every name of one installation shares it.
std::wstring GameLockName(const std::filesystem::path& game);

// The stored value, or nothing when it is missing.
std::optional<ScratchKey::Stored> StoredLanguage();
ScratchKey::Stored RegistryString(std::wstring_view text, DWORD type = REG_SZ);
