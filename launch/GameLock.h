#pragma once

#include "win32/UniqueHandle.h"

#include <string>

// One launcher at a time looks for an installation's running game and starts it, so that a second
// launcher's look sees the game that the first one started. The lock is a mutex of the player's
// session named after the game's file, so that every name of one installation shares it; the
// system frees it when its holder ends or dies, and it leaves no file behind.
class GameLock {
public:
    // The lock of the game at a full path; waits a few seconds at most while another launcher
    // holds it. Where the system gives no mutex, the launch goes on without it, as it did before.
    explicit GameLock(const std::wstring& game);
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    // Not held because another launcher held it all that time.
    bool Busy() const noexcept { return busy_; }

private:
    UniqueKernelHandle mutex_;
    bool held_ = false;
    bool busy_ = false;
};
