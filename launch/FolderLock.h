#pragma once

#include "win32/UniqueHandle.h"

#include <string>

// Only one launcher at a time rewrites the engine files of a folder, so that the copy it works on
// can have a fixed name: two launchers never write one copy, and a copy that a launch which died
// left behind is known to be the launcher's own. The lock is a hidden file beside the engine file
// that its holder alone can open; the system removes it when the holder closes it or dies, and
// where the whole machine died first, the next launch takes the file over.
class FolderLock {
public:
    enum class State { Held, Busy, Refused };

    // Waits a few seconds at most while another launcher holds the lock.
    explicit FolderLock(const std::wstring& folder);

    State Taken() const { return state_; }

private:
    UniqueKernelHandle file_;
    State state_ = State::Refused;
};
