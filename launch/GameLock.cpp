#include "GameLock.h"

#include "DebugLine.h"
#include "FileIdentity.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <optional>

namespace {

// As long as the engine files' lock is waited for: another launcher holds this one for the time
// it takes to write both files and start the game.
constexpr DWORD kLongestWait = 5000;

// FNV-1a over the path's code units in capitals: the file system ignores case.
ULONGLONG HashOfPath(std::wstring path)
{
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    ULONGLONG hash = 14695981039346656037ULL;
    for (const wchar_t unit : path) {
        hash = (hash ^ static_cast<unsigned char>(unit)) * 1099511628211ULL;
        hash = (hash ^ static_cast<unsigned char>(unit >> 8)) * 1099511628211ULL;
    }
    return hash;
}

// "Local\KorvaneLauncher.Game.INDEX" by the game's file, or, where there is no file to name it by,
// "Local\KorvaneLauncher.Path.HASH" by its path. The index alone may be that of another volume's
// file too: two installations then share a lock, which holds one of them up for the moment that
// the other one takes to look and start.
void NameLock(const std::wstring& game, wchar_t (&name)[64])
{
    const std::optional<ULONGLONG> index = IndexOf(game);
    const ULONGLONG value = index ? *index : HashOfPath(game);
    _snwprintf(name, std::size(name), L"Local\\KorvaneLauncher.%ls.%08lX%08lX", index ? L"Game" : L"Path",
               static_cast<unsigned long>(value >> 32), static_cast<unsigned long>(value));
    name[std::size(name) - 1] = L'\0';
}

} // namespace

GameLock::GameLock(const std::wstring& game)
{
    wchar_t name[64];
    NameLock(game, name);
    mutex_.reset(CreateMutexW(nullptr, FALSE, name));
    if (!mutex_) {
        DebugLine(L"%ls: not had, error %lu: the launch goes on without it", name, GetLastError());
        return;
    }
    // An abandoned lock is held all the same: the launcher that held it has died.
    switch (WaitForSingleObject(mutex_.get(), kLongestWait)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        held_ = true;
        break;
    case WAIT_TIMEOUT:
        busy_ = true;
        break;
    default:
        DebugLine(L"%ls: not waited for, error %lu: the launch goes on without it", name, GetLastError());
    }
}

GameLock::~GameLock()
{
    if (held_)
        ReleaseMutex(mutex_.get());
}
