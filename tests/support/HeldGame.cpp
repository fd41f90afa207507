#include "HeldGame.h"

#include "ProcessList.h"
#include "WaitUntil.h"

#include <stdexcept>

namespace {

// Whether the system's list of processes holds the process by the name of its program.
bool Listed(DWORD processId, const std::filesystem::path& program)
{
    return AnyProcessListed([&](const PROCESSENTRY32W& entry) {
        return entry.th32ProcessID == processId && _wcsicmp(entry.szExeFile, program.filename().c_str()) == 0;
    });
}

} // namespace

HeldGame::HeldGame(const std::filesystem::path& program)
{
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0))
        throw std::runtime_error("cannot make the held game's input");
    const UniqueKernelHandle gameInput(reading);
    input_.reset(writing);
    SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = reading;
    std::wstring commandLine = L"KorvaneRuvel.exe hold";
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        program.parent_path().c_str(), &startup, &started))
        throw std::runtime_error("cannot start the held game");
    CloseHandle(started.hThread);
    process_.reset(started.hProcess);
    id_ = started.dwProcessId;
    const auto named = [&] {
        wchar_t path[MAX_PATH];
        DWORD length = MAX_PATH;
        if (!QueryFullProcessImageNameW(process_.get(), 0, path, &length))
            return false;
        program_.assign(path, length);
        return true;
    };
    // The list names the program's file as the system names it, a short name by its long one.
    if (!WaitUntil([&] { return named() && Listed(id_, program_); }))
        throw std::runtime_error("the system does not list the held game with its program");
}

void HeldGame::LetGo()
{
    input_.reset();
    if (process_ && WaitForSingleObject(process_.get(), Patiently(10000)) == WAIT_TIMEOUT)
        TerminateProcess(process_.get(), 99);
    process_.reset();
}
