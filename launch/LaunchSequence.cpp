#include "launch/LaunchSequence.h"

#include "DebugLine.h"
#include "FullPath.h"
#include "GameLock.h"
#include "GameProcess.h"
#include "RunningProcess.h"
#include "ShellFolder.h"
#include "launch/ProfileFile.h"

#include "settings/LanguageSetting.h"
#include "settings/RegistryValueAccess.h"
#include "win32/Exception.h"
#include "win32/SystemMessage.h"

#include <shlobj.h>

namespace {

constexpr wchar_t kUserEngineFileTail[] =
    L"\\My Games\\UnrealEngine3\\KorvaneRuvelGame\\Config\\KorvaneRuvelEngine.ini";
constexpr wchar_t kInstallationEngineFile[] = L"..\\KorvaneRuvelGame\\config\\KorvaneRuvelEngine.ini";
constexpr wchar_t kEngineSection[] = L"Engine.Engine";
constexpr wchar_t kLanguageKey[] = L"Language";
constexpr wchar_t kGameExecutable[] = L"KorvaneRuvel.exe";
constexpr wchar_t kGameRunning[] = L"KorvaneRuvel.exe is already running. Close the game, then press Launch again.";
constexpr wchar_t kGameStarting[] =
    L"Another launcher is starting KorvaneRuvel.exe. Wait for the game, or press Launch again in a moment.";

} // namespace

void LaunchGame(const std::wstring& code)
{
    // A second game would share the first one's files, and the first writes its own language
    // back as it ends: the player's choice would be lost. The lock, held until the game has
    // started, keeps two launchers pressed at once from both finding no game.
    const std::wstring path = FullPathOf(kGameExecutable);
    const GameLock lock(path);
    if (lock.Busy()) {
        DebugLine(L"%ls: another launcher held the lock for 5 s: nothing stored or written", kGameExecutable);
        throw Exception(kGameStarting);
    }
    if (const std::optional<RunningProcess> game = FindRunningProcess(path)) {
        DebugLine(L"%ls: already running as process %lu, %ls: nothing stored or written", kGameExecutable, game->id,
                  game->program.c_str());
        throw Exception(kGameRunning);
    }
    WriteRegistryValue(HKEY_CURRENT_USER, kLanguageKeyPath, kLanguageValueName, RegistryDataKind::String, code);
    DebugLine(L"HKEY_CURRENT_USER%ls %ls=%ls: stored", kLanguageKeyPath, kLanguageValueName, code.c_str());

    // Without a Documents folder there is no per-user file to write: the tail alone would name a
    // file at the root of the current drive that belongs to nobody.
    const std::wstring documents = GetShellFolderPath(CSIDL_PERSONAL);
    if (!documents.empty())
        WriteProfileValue((documents + kUserEngineFileTail).c_str(), kEngineSection, kLanguageKey, code.c_str());
    else
        DebugLine(L"the per-user engine file: not written: there is no Documents folder");
    WriteProfileValue(kInstallationEngineFile, kEngineSection, kLanguageKey, code.c_str());

    const DWORD reason = StartGameProcess(kGameExecutable);
    if (reason == ERROR_SUCCESS) {
        DebugLine(L"%ls: started", kGameExecutable);
        return;
    }
    const std::wstring failure =
        FailureText(std::wstring(L"Could not start ") + kGameExecutable, reason, kGameExecutable);
    DebugLine(L"%ls", failure.c_str());
    throw Exception(failure);
}
