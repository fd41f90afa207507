#include "FileIdentity.h"

#include "OpenFile.h"

#include <winternl.h>

namespace {

// FileInternalInformation, which winternl.h does not name.
constexpr auto kInternalInformation = static_cast<FILE_INFORMATION_CLASS>(6);

// Reading the attributes keeps nobody from the file, a running program included.
UniqueFile OpenToIdentify(const std::wstring& path)
{
    return OpenExisting(path, FILE_READ_ATTRIBUTES, 0);
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::wstring& path)
{
    const UniqueFile file = OpenToIdentify(path);
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<ULONGLONG> IndexOf(const std::wstring& path)
{
    const UniqueFile file = OpenToIdentify(path);
    IO_STATUS_BLOCK status;
    LARGE_INTEGER index;
    if (!file || !NT_SUCCESS(NtQueryInformationFile(file.get(), &status, &index, sizeof(index), kInternalInformation)))
        return std::nullopt;
    return static_cast<ULONGLONG>(index.QuadPart);
}
