#include "RunningProcess.h"

#include "DebugLine.h"
#include "FileIdentity.h"

#include "win32/UniqueHandle.h"

#include <winternl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

bool SameName(std::wstring_view one, std::wstring_view other)
{
    // Names of other lengths differ, caselessly too: the system compares them code unit by code unit.
    return one.size() == other.size() && CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(),
                                                              static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

std::wstring_view FileNameOf(std::wstring_view path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

// A name that may be the game's: its own, or a short name (which has a tilde), since the system
// names a program that was started by its short name so.
bool MayBeNamed(std::wstring_view image, std::wstring_view name)
{
    return SameName(image, name) || image.find(L'~') != std::wstring_view::npos;
}

// The system's list of processes, each entry naming its program's file. The list is asked of
// the system itself: the tool-help snapshot copies it into a section and maps that for every
// entry, three times the cost under Wine. Empty, and said, when the system gives none.
struct ProcessList {
    std::unique_ptr<unsigned char[]> entries;
    ULONG size = 0;
};

ProcessList ListProcesses()
{
    ULONG size = 64 * 1024;
    for (;;) {
        ProcessList list{std::make_unique_for_overwrite<unsigned char[]>(size)};
        const NTSTATUS status =
            NtQuerySystemInformation(SystemProcessInformation, list.entries.get(), size, &list.size);
        if (NT_SUCCESS(status))
            return list;
        if (status != kInfoLengthMismatch) {
            DebugLine(L"the list of processes: not had, status 0x%08lX: no game counts as running",
                      static_cast<unsigned long>(status));
            return {};
        }
        // Processes start between the call that tells the size and the one that fills it.
        size = std::max(size, list.size) + 16 * 1024;
    }
}

// The program of the process; empty when it cannot be opened or its path is longer than any that
// the launcher starts.
std::wstring ProgramOf(DWORD processId)
{
    const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    wchar_t program[MAX_PATH];
    DWORD length = MAX_PATH;
    if (!process || !QueryFullProcessImageNameW(process.get(), 0, program, &length))
        return {};
    return std::wstring(program, length);
}

// The same file by its path, or by its identity where both files can be opened. The game's
// identity is read only where a path differs, and kept once read: a volume's serial number costs
// Wine a call to its mount manager.
bool SameFile(const std::wstring& program, const std::wstring& path, std::optional<FileIdentity>& file)
{
    if (SameName(program, path))
        return true;
    if (!file)
        file = IdentityOf(path);
    return file && IdentityOf(program) == file;
}

} // namespace

std::optional<RunningProcess> FindRunningProcess(const std::wstring& path)
{
    if (path.empty())
        return std::nullopt;
    const std::wstring_view name = FileNameOf(path);
    std::optional<FileIdentity> file;
    const ProcessList list = ListProcesses();
    // Only the processes that may be named as the program is are opened.
    for (ULONG offset = 0; offset + sizeof(SYSTEM_PROCESS_INFORMATION) <= list.size;) {
        const auto& entry = *reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(list.entries.get() + offset);
        const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(entry.UniqueProcessId));
        const std::wstring_view image(entry.ImageName.Buffer, entry.ImageName.Length / sizeof(wchar_t));
        if (MayBeNamed(image, name))
            if (std::wstring program = ProgramOf(id); !program.empty() && SameFile(program, path, file))
                return RunningProcess{id, std::move(program)};
        if (entry.NextEntryOffset == 0)
            break;
        offset += entry.NextEntryOffset;
    }
    return std::nullopt;
}
