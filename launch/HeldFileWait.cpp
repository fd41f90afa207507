#include "HeldFileWait.h"

namespace {

// Sync clients and scanners hold a file for tens of milliseconds, seldom for a second; the game
// starts no more than 2 s later for each file that stays held.
constexpr ULONGLONG kLongestWait = 2000;
constexpr DWORD kStep = 50;

} // namespace

bool HeldFileWait::Again(bool heldByAnotherProgram)
{
    if (!heldByAnotherProgram)
        return false;
    const ULONGLONG now = GetTickCount64();
    if (start_ == 0)
        start_ = now;
    if (now - start_ >= kLongestWait) {
        gaveUp_ = true;
        return false;
    }
    Sleep(kStep);
    waited_ = static_cast<DWORD>(GetTickCount64() - start_);
    return true;
}
