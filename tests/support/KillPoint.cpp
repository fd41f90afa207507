#include "KillPoint.h"

#include "win32/UniqueHandle.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// The one-byte x86 int3 instruction; being one byte long, it fits over the start of any
// instruction.
constexpr BYTE kBreakpoint = 0xCC;
// With this EFLAGS bit set, the processor raises a single-step exception after the next
// instruction.
constexpr DWORD kTrapFlag = 0x100;
constexpr DWORD kKilledExitCode = 137;

// Where a function lies in the debuggee: where it lies here, since system DLLs load at the same
// address in every process of a session (checked: the debuggee holds the same code there).
BYTE* FunctionAddress(const char* function)
{
    auto* address = reinterpret_cast<BYTE*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), function));
    if (!address)
        throw std::runtime_error(std::string("kernel32 has no ") + function);
    return address;
}

void WriteByte(HANDLE process, BYTE* address, BYTE value)
{
    if (!WriteProcessMemory(process, address, &value, 1, nullptr))
        throw std::runtime_error("cannot write the debuggee's code");
    // Without the flush a processor could still run the old byte.
    FlushInstructionCache(process, address, 1);
}

// Resumes the thread at the function's entry with the original byte back, for one instruction.
void StepOverBreakpoint(DWORD threadId, BYTE* address)
{
    const UniqueKernelHandle thread(OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, threadId));
    CONTEXT context{};
    // The control registers are enough: they include the instruction pointer and the flags.
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(thread.get(), &context);
#ifdef _WIN64
    // The breakpoint has already run, leaving the pointer one byte past the entry; it goes back so
    // that the restored instruction runs whole.
    context.Rip = reinterpret_cast<DWORD64>(address);
#else
    context.Eip = reinterpret_cast<DWORD>(address);
#endif
    context.EFlags |= kTrapFlag;
    SetThreadContext(thread.get(), &context);
}

// What OutputDebugString handed the debugger, read from the debuggee.
std::wstring DebugText(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& output)
{
    const std::size_t length = output.nDebugStringLength;
    if (output.fUnicode) {
        std::wstring text(length, L'\0');
        ReadProcessMemory(process, output.lpDebugStringData, text.data(), length * sizeof(wchar_t), nullptr);
        // Cuts at the first null; when there is none, find gives npos and the whole text stays.
        return text.substr(0, text.find(L'\0'));
    }
    std::string narrow(length, '\0');
    ReadProcessMemory(process, output.lpDebugStringData, narrow.data(), length, nullptr);
    narrow.resize(std::min(narrow.find('\0'), length));
    // The code page conversion yields no more wide characters than there were bytes, so this room
    // is enough, and the resize then trims it to the count written.
    std::wstring text(narrow.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), text.data(),
                                    static_cast<int>(text.size())));
    return text;
}

// The debug loop: ends the launcher as it enters the function for the nth time, or runs what the
// test does meanwhile at each time.
bool DebugUntilKilled(HANDLE process, KillPoint at, const std::function<void(std::wstring text)>& heard)
{
    BYTE* const target = at.function ? FunctionAddress(at.function) : nullptr;
    BYTE original = 0;
    bool armed = false;
    bool stepping = false;
    bool killed = false;
    int calls = 0;
    for (;;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, INFINITE))
            throw std::runtime_error("the debug loop lost the launcher");
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT: {
            const EXCEPTION_RECORD& exception = event.u.Exception.ExceptionRecord;
            if (exception.ExceptionCode == EXCEPTION_BREAKPOINT && !armed && !target) {
                armed = true;
            } else if (exception.ExceptionCode == EXCEPTION_BREAKPOINT && !armed) {
                // The loader's own breakpoint: the program's DLLs are in place.
                BYTE here[16], there[16];
                ReadProcessMemory(process, target, there, sizeof(there), nullptr);
                std::memcpy(here, target, sizeof(here));
                if (std::memcmp(here, there, sizeof(here)) != 0)
                    throw std::runtime_error("kernel32 lies elsewhere in the launcher");
                original = there[0];
                WriteByte(process, target, kBreakpoint);
                armed = true;
            } else if (exception.ExceptionCode == EXCEPTION_BREAKPOINT && exception.ExceptionAddress == target) {
                ++calls;
                if (at.meanwhile)
                    at.meanwhile(calls);
                if (!at.meanwhile && calls == at.call) {
                    TerminateProcess(process, kKilledExitCode);
                    killed = true;
                } else {
                    WriteByte(process, target, original);
                    StepOverBreakpoint(event.dwThreadId, target);
                    stepping = true;
                }
            } else if (exception.ExceptionCode == EXCEPTION_SINGLE_STEP && stepping) {
                WriteByte(process, target, kBreakpoint);
                stepping = false;
            } else {
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        }
        case OUTPUT_DEBUG_STRING_EVENT:
            if (heard)
                heard(DebugText(process, event.u.DebugString));
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
            return killed;
        default:
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
}

} // namespace

bool RunUntilKilled(const std::filesystem::path& program, const std::filesystem::path& workingFolder, KillPoint at,
                    const std::function<void(HANDLE process, DWORD id)>& started,
                    const std::function<void(std::wstring text)>& heard)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created{};
    // The flag leaves out child processes: whatever the launcher starts runs without a debugger.
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                        workingFolder.c_str(), &startup, &created))
        throw std::runtime_error("cannot start the launcher under the debugger");
    const UniqueKernelHandle process(created.hProcess);
    const UniqueKernelHandle mainThread(created.hThread);
    // The new process is held until its first debug event is continued, so the callback runs
    // before any of the program's code.
    started(created.hProcess, created.dwProcessId);

    try {
        return DebugUntilKilled(process.get(), at, heard);
    } catch (...) {
        // Ended before detaching, so that a launcher with a breakpoint in its code does not run on
        // without a debugger.
        TerminateProcess(process.get(), kKilledExitCode);
        DebugActiveProcessStop(created.dwProcessId);
        throw;
    }
}
