#pragma once

#include "LauncherProcess.h"
#include "ScratchKey.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <optional>

inline constexpr wchar_t kSettingsKey[] = L"Software\\Korvane";

// An installation in a temporary folder: Binaries\ holds the launcher (its working folder) and,
// when asked, the recording stand-in game; KorvaneRuvelGame\config\ beside it. The launcher's
// registry key is absent while the test runs; what it held before is put back afterwards.
class LauncherTest : public testing::Test {
protected:
    LauncherTest();
    ~LauncherTest() override;

    std::filesystem::path Binaries() const { return folder_.Path() / "Binaries"; }
    std::filesystem::path InstallationEngineFile() const;
    // The settings key, made on first use; stays writable to this test whatever its rights.
    ScratchKey& SettingsKey();
    LauncherProcess& Start();
    void InstallGame();

private:
    TempFolder folder_;
    bool savedKey_ = false;
    std::optional<ScratchKey> key_;
    std::optional<LauncherProcess> launcher_;
};

// The stored value, or nothing when it is missing.
std::optional<ScratchKey::Stored> StoredLanguage();
ScratchKey::Stored RegistryString(std::wstring_view text, DWORD type = REG_SZ);
