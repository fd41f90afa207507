#pragma once

#include <windows.h>

#include <string>

// Sets one key of one section of an INI file through the system's profile writer. An existing
// file is replaced only by a complete copy that holds the new value, and keeps its attributes;
// a link is followed to the file it names, which is updated while the link stays. A file the
// writer would misread, one held open against replacing, or a path too long for the writer, is
// not touched.
// Gives non-zero when the value was written and zero when it was not; it raises nothing, so a
// caller that goes on either way may drop the result.
int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);

// What became of a write to an INI file, step by step: the value written, or the step that left
// the file alone and why. WriteProfileValue gives its caller only whether it was written.
enum class ProfileWrite {
    Written,
    PathTooLong,        // longer than the writer takes
    NotLookedAt,        // the file exists but its attributes cannot be read (access denied, say)
    NewFileRefused,     // there was no file, and the writer could not make one
    LinkNotFollowed,    // the file a link names cannot be opened, or its path is too long
    ReadOnlyOrFolder,   // the writer refuses those
    HeldOpen,           // another program holds it open against replacing
    NotReadWhole,
    NotText,            // the writer would misread it
    NoCopy,             // no copy could be made beside it
    NoRoom,             // the volume lacks the room that the writer may need
    CopyNotWritten,     // the writer refused the copy
    NotReplaced,        // the copy could not take the file's place: the file is as it was
    OnlyTheCopyLeft,    // the replace removed the file: the copy beside it, which holds the new value, is kept
};

ProfileWrite WriteProfile(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value);

// The two ways of putting a complete copy in a file's place: the system's replace, which keeps
// the file's security and creation time, and a move over the file in one step where that fails.
// Each gives true when it succeeded.
struct FileReplacement {
    bool (*replace)(const std::wstring& target, const std::wstring& copy);
    bool (*move)(const std::wstring& copy, const std::wstring& target);
};
extern const FileReplacement kSystemReplacement;

// Puts the copy in the file's place and gives the file back the attributes it keeps. Three
// outcomes: the file whole with the new value (Written), the file whole as it was and the copy
// removed (NotReplaced), or, where a replace failed after it had removed the file, no file under
// its name and the copy kept beside it, as all there is (OnlyTheCopyLeft).
ProfileWrite PutCopyInPlace(const std::wstring& target, const std::wstring& copy, DWORD attributes,
                            const FileReplacement& replacement = kSystemReplacement);
