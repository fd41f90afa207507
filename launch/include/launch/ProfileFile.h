#pragma once

#include <windows.h>

// Sets one key of one section of an INI file, as WriteProfile does, and leaves a debug line that
// says what came of it. Gives non-zero when the value was written; raises nothing.
int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);

// What became of a write to an INI file: the value written, or why the file was left alone.
enum class ProfileWrite {
    Written,
    PathTooLong,      // longer than the writer takes
    NotLookedAt,      // the file exists but its attributes cannot be read (access denied, say)
    LinkNotFollowed,  // the file a link names cannot be opened, or its path is too long
    ReadOnlyOrFolder, // the writer refuses those
    NoLock,           // the folder takes no file of the launcher's: not there, or not writable
    Busy,             // another launcher held the folder's lock for longer than a launch waits
    HeldOpen,         // another program held it open against replacing for longer than the writer waits
    NotReadWhole,
    NotText,        // the writer would misread it
    NoCopy,         // no copy could be made beside it
    NoRoom,         // the volume lacks the room that the writer may need
    CopyNotWritten, // the writer refused the copy
    NotOnDisk,      // the system could not say that the copy was on disk
    NotReplaced,    // the copy could not take the file's place: the file is as it was
};

// The file changes only in one rename of a complete copy that is on disk, so it is whole whenever
// the process or the machine dies. A link is followed to its file; a file that the system's writer
// would misread or could not replace is left alone. While another program holds the file or its
// copy against replacing, the writer waits for it up to 2 s.
ProfileWrite WriteProfile(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);
