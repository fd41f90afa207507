#pragma once

#include "HeldFileWait.h"

#include <windows.h>

#include <string>

// The copy of an engine file that a launch rewrites, in the file's folder under a fixed name: the
// folder's lock (FolderLock) keeps it the holder's alone. The copy takes the file's place in one
// rename once it is complete and on disk, so that whatever happens, the file under its name is
// whole, old or new; a copy that a launch which died left behind goes when the next one begins.
class ReplacementCopy {
public:
    // The copy of file, in its folder.
    ReplacementCopy(const std::wstring& folder, const std::wstring& file);
    ~ReplacementCopy(); // unless it has taken the file's place
    ReplacementCopy(const ReplacementCopy&) = delete;
    ReplacementCopy& operator=(const ReplacementCopy&) = delete;

    const std::wstring& Path() const { return path_; }

    // Copies the file that the copy will replace; false when there is no copy. Without it, the
    // copy is of a file that is not there yet.
    bool CopyFromFile();
    // Gives the copy what the file keeps through a rewrite (its attributes, its creation time and
    // the permissions it has of its own) and waits until the copy is on disk; false when the
    // system cannot say that it is.
    bool Seal();
    // Renames the copy over the file, or to the name of a file that was not there, in one step
    // that reaches the disk before it returns; waits while another program holds either of them.
    // False when the rename failed: the file is as it was.
    bool PutInPlace(HeldFileWait& wait);

private:
    std::wstring folder_;
    std::wstring file_;
    std::wstring path_;
    bool replacing_ = false;
};
