#include "ReplacementCopy.h"

#include "OpenFile.h"

#include <aclapi.h>
#include <windows.h>

#include <cstring>

namespace {

// The attributes that a file keeps when the launcher rewrites it; a read-only one is not rewritten.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

struct Permissions {
    UniqueLocalMemory descriptor;
    PACL list = nullptr;
    bool ownOnly = false; // inherits nothing from its folder
};

Permissions PermissionsOf(HANDLE file)
{
    Permissions permissions;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &permissions.list, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return {};
    permissions.descriptor.reset(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    permissions.ownOnly = GetSecurityDescriptorControl(descriptor, &control, &revision) && (control & SE_DACL_PROTECTED);
    return permissions;
}

bool SameList(const ACL* one, const ACL* other)
{
    if (!one || !other)
        return one == other;
    return one->AclSize == other->AclSize && std::memcmp(one, other, one->AclSize) == 0;
}

// A copy has the permissions that its folder passes on; a file that was given others keeps them,
// as the system's replace keeps them. Where the copy's already match, nothing is set: Wine makes
// the permissions of its files from their Unix modes and would map them back coarser. Failing
// that, the copy stays as it is, as the replace ignores such errors on shares that refuse them.
void KeepPermissions(const std::wstring& file, const std::wstring& copy)
{
    const UniqueKernelHandle from = OpenExisting(file, READ_CONTROL, 0);
    const UniqueKernelHandle to = OpenExisting(copy, READ_CONTROL | WRITE_DAC, 0);
    if (!from || !to)
        return;
    const Permissions wanted = PermissionsOf(from.get());
    const Permissions had = PermissionsOf(to.get());
    if (!wanted.descriptor || !had.descriptor || (SameList(wanted.list, had.list) && wanted.ownOnly == had.ownOnly))
        return;
    SetSecurityInfo(to.get(), SE_FILE_OBJECT,
                    DACL_SECURITY_INFORMATION |
                        (wanted.ownOnly ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION),
                    nullptr, nullptr, wanted.list, nullptr);
}


} // namespace

ReplacementCopy::ReplacementCopy(const std::wstring& folder) : folder_(folder), path_(folder + L"KorvaneLauncher.new")
{
    DeleteFileW(path_.c_str());
}

ReplacementCopy::~ReplacementCopy()
{
    if (!path_.empty())
        DeleteFileW(path_.c_str());
}

bool ReplacementCopy::CopyOf(const std::wstring& file)
{
    replaced_ = file;
    return CopyFileW(file.c_str(), path_.c_str(), TRUE);
}

bool ReplacementCopy::Seal()
{
    WIN32_FILE_ATTRIBUTE_DATA kept{};
    const bool replacing = !replaced_.empty() && GetFileAttributesExW(replaced_.c_str(), GetFileExInfoStandard, &kept);
    if (replacing)
        KeepPermissions(replaced_, path_);
    const UniqueKernelHandle copy = OpenExisting(path_, GENERIC_WRITE, 0);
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

bool ReplacementCopy::PutInPlace(const std::wstring& file)
{
    // Not the system's replace: Wine's moves the file aside before it moves the copy in, and a
    // launcher that looked in between, or one that died there, would find no file at all.
    const DWORD replace = replaced_.empty() ? 0 : MOVEFILE_REPLACE_EXISTING;
    if (!MoveFileExW(path_.c_str(), file.c_str(), replace | MOVEFILE_WRITE_THROUGH))
        return false;
    path_.clear();
    // Windows writes the rename through as asked; Wine puts it on disk when its folder is flushed.
    if (const UniqueKernelHandle folder = OpenExisting(folder_, GENERIC_WRITE, FILE_FLAG_BACKUP_SEMANTICS))
        FlushFileBuffers(folder.get());
    return true;
}
