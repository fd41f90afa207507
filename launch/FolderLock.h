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
    // Waits a few seconds at most while another launcher holds the lock.
    explicit FolderLock(const std::wstring& folder);

    bool Held() const noexcept { return static_cast<bool>(file_); }
    // Not held because another launcher held it all that time; else the folder refused the file.
    bool Busy() const noexcept { return busy_; }

private:
    UniqueFile file_;
    bool busy_ = false;
};
