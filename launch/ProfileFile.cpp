#include "ProfileFile.h"

#include "frame/UniqueHandle.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace {

// Room the system's writer may need on the volume beyond the copy it rewrites: it does not
// report a write that the disk cut short, so it is never started without that room.
constexpr ULONGLONG kRoomToGrow = 64 * 1024;

std::wstring FullPathOf(const wchar_t* path)
{
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::wstring(full, length) : std::wstring();
}

// The file's bytes; false when it cannot be read whole.
bool ReadWhole(const std::wstring& path, std::string& bytes)
{
    HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const UniqueKernelHandle file(opened == INVALID_HANDLE_VALUE ? nullptr : opened);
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

// A file beside the one to update, removed again unless it has taken that file's place.
class Copy {
public:
    explicit Copy(const std::wstring& folder)
    {
        wchar_t name[MAX_PATH];
        if (GetTempFileNameW(folder.c_str(), L"ini", 0, name))
            path_ = name;
    }
    ~Copy()
    {
        if (!path_.empty())
            DeleteFileW(path_.c_str());
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    const std::wstring& Path() const { return path_; }
    bool Replace(const std::wstring& target)
    {
        if (!MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        path_.clear();
        return true;
    }

private:
    std::wstring path_;
};

} // namespace

int WriteProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value)
{
    // Longer paths make the writer create a file under a name of its own making.
    const std::wstring file = FullPathOf(path);
    if (file.empty())
        return 0;
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) // a new file: nothing to lose
        return WritePrivateProfileStringW(section, key, value, file.c_str());
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) // the writer refuses these too
        return 0;

    std::string bytes;
    if (!ReadWhole(file, bytes) || !WriterReadsAsText(bytes))
        return 0;
    // The writer empties the file before it writes it again: it works on a copy, which replaces
    // the file in one step only once it is complete.
    const std::wstring folder = file.substr(0, file.find_last_of(L'\\') + 1);
    Copy copy(folder);
    if (copy.Path().empty() || !CopyFileW(file.c_str(), copy.Path().c_str(), FALSE) || !HasRoomToGrow(folder) ||
        !WritePrivateProfileStringW(section, key, value, copy.Path().c_str()))
        return 0;
    return copy.Replace(file);
}
