#include "launch/ProfileFile.h"

#include "DebugLine.h"
#include "FolderLock.h"
#include "FullPath.h"
#include "HeldFileWait.h"
#include "OpenFile.h"
#include "ReplacementCopy.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

// Room the system's writer may need on the volume beyond the copy it rewrites: it does not
// report a write that the disk cut short, so it is never started without that room.
constexpr ULONGLONG kRoomToGrow = 64 * 1024;

// The path of the file itself where the path names a link to it, so that the file is updated and
// the link stays; empty when the file cannot be opened or that path is too long for the writer.
std::wstring FinalPathOf(const std::wstring& path)
{
    const UniqueFile file = OpenExisting(path, 0, FILE_FLAG_BACKUP_SEMANTICS);
    wchar_t target[MAX_PATH + 8]; // room for the "\\?\UNC\" that the system puts first
    const DWORD length = file ? GetFinalPathNameByHandleW(file.get(), target, static_cast<DWORD>(std::size(target)),
                                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)
                              : 0;
    if (length == 0 || length >= std::size(target))
        return {};
    std::wstring_view name(target, length);
    // "\\?\UNC\server\share" is "\\server\share": the prefix's "C" becomes the name's first "\".
    const bool shared = name.starts_with(L"\\\\?\\UNC\\");
    if (shared)
        name.remove_prefix(6);
    else if (name.starts_with(L"\\\\?\\"))
        name.remove_prefix(4);
    if (name.size() >= MAX_PATH)
        return {};
    // Built whole: assigning, inserting and prepending reach std::wstring's _M_replace, whose cold
    // half GCC 13 and later link from the run time's own object, with all its other members.
    std::wstring resolved(name);
    if (shared)
        resolved[0] = L'\\';
    return resolved;
}

// A file that another program holds open against deletion can be neither replaced nor moved over.
// Only a sharing violation is another program's hold: a refusal of access is the file's own.
bool CanBeReplaced(const std::wstring& path, HeldFileWait& wait)
{
    while (!OpenExisting(path, DELETE, 0))
        if (!wait.Again(GetLastError() == ERROR_SHARING_VIOLATION))
            return false;
    return true;
}

// The file's bytes; false when it cannot be read whole.
bool ReadWhole(const std::wstring& path, std::string& bytes)
{
    const UniqueFile file = OpenExisting(path, GENERIC_READ, FILE_ATTRIBUTE_NORMAL);
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF)
        return false;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    return ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
}

// The writer takes a file with a byte-order mark as Unicode and any other as single-byte text,
// in which a NUL ends the line: UTF-16 without a mark would lose every other key.
bool WriterReadsAsText(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xEF\xBB\xBF") ||
           bytes.find('\0') == std::string_view::npos;
}

bool HasRoomToGrow(const std::wstring& folder)
{
    ULARGE_INTEGER available{};
    return GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) && available.QuadPart >= kRoomToGrow;
}

// Why an existing file is left alone, if it is.
std::optional<ProfileWrite> Refusal(const std::wstring& file, HeldFileWait& wait)
{
    if (!CanBeReplaced(file, wait))
        return ProfileWrite::HeldOpen;
    std::string bytes;
    if (!ReadWhole(file, bytes))
        return ProfileWrite::NotReadWhole;
    if (!WriterReadsAsText(bytes))
        return ProfileWrite::NotText;
    return std::nullopt;
}

// The outcome in words, as the debug output gives it.
const wchar_t* ProfileWriteText(ProfileWrite outcome) noexcept
{
    switch (outcome) {
    case ProfileWrite::Written:
        return L"written";
    case ProfileWrite::PathTooLong:
        return L"its path is too long";
    case ProfileWrite::NotLookedAt:
        return L"it cannot be looked at";
    case ProfileWrite::LinkNotFollowed:
        return L"the link's file cannot be opened";
    case ProfileWrite::ReadOnlyOrFolder:
        return L"it is read-only or a folder";
    case ProfileWrite::NoLock:
        return L"its folder takes no file";
    case ProfileWrite::Busy:
        return L"another launcher held its folder";
    case ProfileWrite::HeldOpen:
        return L"another program holds it open";
    case ProfileWrite::NotReadWhole:
        return L"it cannot be read";
    case ProfileWrite::NotText:
        return L"it is not text that the writer reads";
    case ProfileWrite::NoCopy:
        return L"no copy could be made beside it";
    case ProfileWrite::NoRoom:
        return L"its disk is full";
    case ProfileWrite::CopyNotWritten:
        return L"its copy was refused";
    case ProfileWrite::NotOnDisk:
        return L"its copy did not reach the disk";
    case ProfileWrite::NotReplaced:
        return L"its copy could not replace it";
    }
    return L"unknown";
}

// The write to a file named by its full path, empty where the path is too long for the writer.
ProfileWrite WriteNamed(const std::wstring& named, const wchar_t* section, const wchar_t* key, const wchar_t* value,
                        HeldFileWait& wait)
{
    // Longer paths make the writer create a file under a name of its own making.
    if (named.empty())
        return ProfileWrite::PathTooLong;
    std::wstring file = named;
    if (GetFileAttributesW(named.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // Only a file that is not there is new, with nothing to lose; one that cannot be looked at is left alone.
        const DWORD reason = GetLastError();
        if (reason != ERROR_FILE_NOT_FOUND && reason != ERROR_PATH_NOT_FOUND)
            return ProfileWrite::NotLookedAt;
    } else {
        file = FinalPathOf(named);
        const DWORD attributes = file.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(file.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return ProfileWrite::LinkNotFollowed;
        // The writer refuses read-only files and folders too.
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
            return ProfileWrite::ReadOnlyOrFolder;
    }
    const std::wstring folder = file.substr(0, file.find_last_of(L'\\') + 1);
    const FolderLock lock(folder);
    if (!lock.Held())
        return lock.Busy() ? ProfileWrite::Busy : ProfileWrite::NoLock;
    // Under the lock the file is as another launcher left it: whole, and there if it was made meanwhile.
    const bool exists = GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (const auto refusal = exists ? Refusal(file, wait) : std::nullopt)
        return *refusal;
    // The writer empties the file before it writes it again: it works on a copy, which takes the
    // file's place only once it is complete and on disk.
    ReplacementCopy copy(folder, file);
    if (exists && !copy.CopyFromFile())
        return ProfileWrite::NoCopy;
    if (!HasRoomToGrow(folder))
        return ProfileWrite::NoRoom;
    if (!WritePrivateProfileStringW(section, key, value, copy.Path().c_str()))
        return ProfileWrite::CopyNotWritten;
    if (!copy.Seal())
        return ProfileWrite::NotOnDisk;
    if (copy.PutInPlace(wait))
        return ProfileWrite::Written;
    return wait.GaveUp() ? ProfileWrite::HeldOpen : ProfileWrite::NotReplaced;
}

} // namespace

ProfileWrite WriteProfile(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    HeldFileWait wait;
    return WriteNamed(FullPathOf(path), section, key, value, wait);
}

int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    const std::wstring named = FullPathOf(path);
    HeldFileWait wait;
    const ProfileWrite outcome = WriteNamed(named, section, key, value, wait);
    const bool written = outcome == ProfileWrite::Written;
    const wchar_t* name = named.empty() ? path : named.c_str();
    if (wait.Waited() == 0)
        DebugLine(L"%ls [%ls] %ls=%ls: %ls%ls", name, section, key, value, written ? L"" : L"not written: ",
                  ProfileWriteText(outcome));
    else if (written)
        DebugLine(L"%ls [%ls] %ls=%ls: written after waiting %lu ms for another program that held it", name, section,
                  key, value, wait.Waited());
    else
        DebugLine(L"%ls [%ls] %ls=%ls: not written: %ls, still after %lu ms", name, section, key, value,
                  ProfileWriteText(outcome), wait.Waited());
    return written;
}
