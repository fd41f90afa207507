#include "RunningProcess.h"

#include "win32/UniqueHandle.h"

#include <tlhelp32.h>

#include <string_view>

namespace {

bool SameName(std::wstring_view one, std::wstring_view other)
{
    return CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(), static_cast<int>(other.size()),
                                TRUE) == CSTR_EQUAL;
}

std::wstring_view FileNameOf(std::wstring_view path)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

// The program of the process, empty when it cannot be opened or its path is longer than any
// that the launcher starts.
std::wstring ProgramOf(DWORD processId)
{
    const UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (!process || !QueryFullProcessImageNameW(process.get(), 0, path, &length))
        return {};
    return std::wstring(path, length);
}

} // namespace

std::optional<RunningProcess> FindRunningProcess(const std::wstring& program)
{
    if (program.empty())
        return std::nullopt;
    const std::wstring_view name = FileNameOf(program);
    // The snapshot names each process's file alone: only those of the program's name are opened.
    const UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = snapshot && Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (!SameName(entry.szExeFile, name))
            continue;
        std::wstring running = ProgramOf(entry.th32ProcessID);
        if (SameName(running, program))
            return RunningProcess{entry.th32ProcessID, std::move(running)};
    }
    return std::nullopt;
}
