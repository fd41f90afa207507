#include "ReplacementCopy.h"

#include "OpenFile.h"

#include <aclapi.h>
#include <windows.h>

namespace {

// The attributes that a file keeps when the launcher rewrites it; a read-only one is not rewritten.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A file keeps permissions of its own that inherit nothing, as the system's replace would keep
// them; others are left to the folder, since Wine maps permissions that are set back coarser.
// A share that refuses them leaves the copy as it is.
void KeepOwnPermissions(const std::wstring& file, const std::wstring& copy)
{
    const UniqueFile from = OpenExisting(file, READ_CONTROL, 0);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL permissions = nullptr;
    if (!from || GetSecurityInfo(from.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &permissions,
                                 nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    const UniqueLocalMemory owned(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (!GetSecurityDescriptorControl(descriptor, &control, &revision) || !(control & SE_DACL_PROTECTED))
        return;
    if (const UniqueFile to = OpenExisting(copy, WRITE_DAC, 0))
        SetSecurityInfo(to.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, permissions, nullptr);
}

} // namespace

ReplacementCopy::ReplacementCopy(const std::wstring& folder, const std::wstring& file)
    : folder_(folder), file_(file), path_(folder + L"KorvaneLauncher.new")
{
    DeleteFileW(path_.c_str());
}

ReplacementCopy::~ReplacementCopy()
{
    if (!path_.empty())
        DeleteFileW(path_.c_str());
}

bool ReplacementCopy::CopyFromFile()
{
    replacing_ = true;
    return CopyFileW(file_.c_str(), path_.c_str(), TRUE);
}

bool ReplacementCopy::Seal()
{
    WIN32_FILE_ATTRIBUTE_DATA kept{};
    const bool replacing = replacing_ && GetFileAttributesExW(file_.c_str(), GetFileExInfoStandard, &kept);
    if (replacing)
        KeepOwnPermissions(file_, path_);
    const UniqueFile copy = OpenExisting(path_, GENERIC_WRITE, 0);
    if (!copy)
        return false;
    if (replacing) {
        // The profile writer does not keep the attributes everywhere (Wine 10's drops them), and
        // Wine 10 drops them again when a time alone is set: both are given in one call.
        FILE_BASIC_INFO basic{};
        basic.CreationTime.LowPart = kept.ftCreationTime.dwLowDateTime;
        basic.CreationTime.HighPart = static_cast<LONG>(kept.ftCreationTime.dwHighDateTime);
        basic.FileAttributes = kept.dwFileAttributes & kKeptAttributes;
        if (!basic.FileAttributes)
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(copy.get(), FileBasicInfo, &basic, sizeof(basic));
    }
    // Until the copy is flushed, its rename can reach the disk before its bytes do: a machine that
    // died then would come back with an empty file.
    return FlushFileBuffers(copy.get());
}

bool ReplacementCopy::PutInPlace(HeldFileWait& wait)
{
    // Not the system's replace: Wine's moves the file aside before it moves the copy in, and a
    // launcher that looked in between, or one that died there, would find no file at all.
    const DWORD replace = replacing_ ? MOVEFILE_REPLACE_EXISTING : 0;
    // The file was just opened for deletion, so a refusal of access is a hold too: a scanner
    // reading the copy that was just written, or a program that opened the file meanwhile.
    while (!MoveFileExW(path_.c_str(), file_.c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
        const DWORD reason = GetLastError();
        if (!wait.Again(reason == ERROR_SHARING_VIOLATION || reason == ERROR_ACCESS_DENIED))
            return false;
    }
    path_.clear();
    // Windows writes the rename through as asked; Wine puts it on disk when its folder is flushed.
    if (const UniqueFile folder = OpenExisting(folder_, GENERIC_WRITE, FILE_FLAG_BACKUP_SEMANTICS))
        FlushFileBuffers(folder.get());
    return true;
}
