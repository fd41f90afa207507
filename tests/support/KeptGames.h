#pragma once

#include "win32/UniqueHandle.h"

// While one lives, every recording game that a launcher of this test starts keeps running after
// it has recorded its start, as a real game does, until the test lets them go or ends.
class KeptGames {
public:
    KeptGames();
    ~KeptGames() { LetGo(); }
    KeptGames(const KeptGames&) = delete;
    KeptGames& operator=(const KeptGames&) = delete;

    // The games end; launchers started after it start games that end by themselves.
    void LetGo();

private:
    UniqueKernelHandle released_;
};
