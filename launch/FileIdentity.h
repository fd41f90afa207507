#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Which file a path names, whatever the name it is reached by: another drive letter or a junction
// for its folder, a network share, a short name. Two paths of equal identity name one file.
struct FileIdentity {
    DWORD volume;    // the volume's serial number
    ULONGLONG index; // the file's index on the volume
    bool operator==(const FileIdentity&) const = default;
};

// Nothing where the file cannot be opened.
std::optional<FileIdentity> IdentityOf(const std::wstring& path);

// The file's index alone, which tells it from the other files of its volume, at a small part of
// the cost under Wine, which asks its mount manager for the volume's serial number (2 ms a
// launch); nothing where the file cannot be opened.
std::optional<ULONGLONG> IndexOf(const std::wstring& path);
