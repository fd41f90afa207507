#pragma once

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <filesystem>
#include <string>

// The recording stand-in game at a path, started by the test as a player's earlier launch would
// have started it, and running until the test lets it go. Should the test die, the game's
// standard input ends with it, and so does the game.
class HeldGame {
public:
    // Once the system lists the game's process with its program.
    explicit HeldGame(const std::filesystem::path& program);
    ~HeldGame() { LetGo(); }
    HeldGame(const HeldGame&) = delete;
    HeldGame& operator=(const HeldGame&) = delete;

    DWORD Id() const { return id_; }
    // The game's program, as the system names it to whoever asks.
    const std::wstring& Program() const { return program_; }
    // Closes the game's input, which ends it, and waits for its end; ends it outright where it
    // has not ended within 10 s.
    void LetGo();

private:
    UniqueKernelHandle process_;
    UniqueKernelHandle input_; // the writing end of the game's standard input
    DWORD id_ = 0;
    std::wstring program_;
};
