#pragma once

#include <windows.h>

// Sets one key of one section of an INI file through the system's profile writer. The file is
// replaced, or made, only by a complete copy that holds the new value and is on disk, in one
// rename, so that it is whole whenever the process or the machine dies; it keeps its attributes
// and its own permissions. Launchers rewrite the files of one folder one at a time. A link is
// followed to the file it names, which is updated while the link stays. A file the writer would
// misread, one held open against replacing, or a path too long for the writer, is not touched.
// Gives non-zero when the value was written and zero when it was not; it raises nothing, so a
// caller that goes on either way may drop the result.
int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);

// What became of a write to an INI file, step by step: the value written, or the step that left
// the file alone and why. WriteProfileValue gives its caller only whether it was written.
enum class ProfileWrite {
    Written,
    PathTooLong,        // longer than the writer takes
    NotLookedAt,        // the file exists but its attributes cannot be read (access denied, say)
    LinkNotFollowed,    // the file a link names cannot be opened, or its path is too long
    ReadOnlyOrFolder,   // the writer refuses those
    NoLock,             // the folder takes no file of the launcher's: not there, or not writable
    Busy,               // another launcher held the folder's lock for longer than a launch waits
    HeldOpen,           // another program holds it open against replacing
    NotReadWhole,
    NotText,            // the writer would misread it
    NoCopy,             // no copy could be made beside it
    NoRoom,             // the volume lacks the room that the writer may need
    CopyNotWritten,     // the writer refused the copy
    NotOnDisk,          // the system could not say that the copy was on disk
    NotReplaced,        // the copy could not take the file's place: the file is as it was
};

ProfileWrite WriteProfile(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);
