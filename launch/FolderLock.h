#pragma once

#include "win32/UniqueHandle.h"

#include <string>

// One launcher at a time rewrites the engine files of a folder, so that the copy it works on can
// have a fixed name that is known to be the launcher's own. The lock is a hidden file that its
// holder alone opens and that the system removes when the holder closes it or dies.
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
