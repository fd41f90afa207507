#pragma once

#include <windows.h>

// Other programs open an engine file for a moment, a sync client, a virus scanner or the search
// indexer: they share reading and writing but not deletion, and so keep it from being replaced.
// A rewrite tries again for up to 2 s in all, at short steps, before it leaves the file as it is.
class HeldFileWait {
public:
    // Whether to try again after a refusal: only while another program holds the file, and only
    // while the time lasts. Waits a step before it says so.
    bool Again(bool heldByAnotherProgram);

    // How long the rewrite has waited, in milliseconds.
    DWORD Waited() const noexcept { return waited_; }
    // The file was still held when the time had run out.
    bool GaveUp() const noexcept { return gaveUp_; }

private:
    ULONGLONG start_ = 0;
    DWORD waited_ = 0;
    bool gaveUp_ = false;
};
