#include "KeptGames.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

constexpr wchar_t kKeptBy[] = L"KORVANE_GAMES_KEPT_BY";

} // namespace

// The launchers take the test's environment, and the games the launchers'.
KeptGames::KeptGames()
{
    const std::wstring test = std::to_wstring(GetCurrentProcessId());
    released_.reset(CreateEventW(nullptr, TRUE, FALSE, (L"Local\\KorvaneTests.GamesLetGo." + test).c_str()));
    if (!released_ || !SetEnvironmentVariableW(kKeptBy, test.c_str()))
        throw std::runtime_error("cannot keep the games running");
}

void KeptGames::LetGo()
{
    SetEnvironmentVariableW(kKeptBy, nullptr);
    if (released_)
        SetEvent(released_.get());
    released_.reset();
}
