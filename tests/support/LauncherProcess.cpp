#include "LauncherProcess.h"

#include <commctrl.h>

#include <stdexcept>

LauncherProcess::LauncherProcess(const std::filesystem::path& program, const std::filesystem::path& workingFolder)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, workingFolder.c_str(), &startup,
                        &process))
        throw std::runtime_error("cannot start the launcher");
    CloseHandle(process.hThread);
    process_.reset(process.hProcess);
    processId_ = process.dwProcessId;
}

// Only the thread that started a debuggee receives its debug events: it runs for the launcher's life.
LauncherProcess::LauncherProcess(const std::filesystem::path& program, const std::filesystem::path& workingFolder,
                                 KillPoint killAt)
{
    const UniqueKernelHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    debugger_ = std::thread([&, killAt, program, workingFolder, event = started.get()] {
        // The event is signalled once: the constructor closes it when it has been.
        bool signalled = false;
        try {
            killed_ = RunUntilKilled(
                program, workingFolder, killAt,
                [&](HANDLE process, DWORD id) {
                    HANDLE own = nullptr;
                    DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &own, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS);
                    process_.reset(own);
                    processId_ = id;
                    signalled = SetEvent(event);
                },
                [this](std::wstring text) { debugOutput_.push_back(std::move(text)); });
        } catch (const std::exception& failure) {
            debuggerFailure_ = failure.what();
        }
        if (!signalled)
            SetEvent(event);
    });
    WaitForSingleObject(started.get(), INFINITE);
    if (!process_) {
        debugger_.join();
        throw std::runtime_error(debuggerFailure_);
    }
}

LauncherProcess::~LauncherProcess()
{
    // Ending the launcher also ends the debug loop, without which the join below would not return.
    if (Running()) {
        TerminateProcess(process_.get(), 99);
        WaitForSingleObject(process_.get(), 5000);
    }
    if (debugger_.joinable())
        debugger_.join();
}

bool LauncherProcess::Running() const
{
    // A process handle is signalled once the process has ended, so a wait of zero length only
    // asks.
    return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

bool LauncherProcess::EndedAtKillPoint()
{
    // Blocks until the launcher has ended. After the join the thread's fields can be read without
    // a lock.
    if (debugger_.joinable())
        debugger_.join();
    if (!debuggerFailure_.empty())
        throw std::runtime_error(debuggerFailure_);
    return killed_;
}

std::vector<std::wstring> LauncherProcess::DebugOutput()
{
    // Called for its join and for raising a debugger failure; the answer itself is not needed.
    EndedAtKillPoint();
    return debugOutput_;
}

namespace {

struct WindowSearch {
    DWORD processId;
    const wchar_t* windowClass;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) noexcept
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == search.processId && IsWindowVisible(window) && wcscmp(name, search.windowClass) == 0) {
        search.found = window;
        // Stops the enumeration, so the first match in the z-order is the one kept.
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND LauncherProcess::FindVisibleWindow(const wchar_t* windowClass) const
{
    WindowSearch search{processId_, windowClass, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND LauncherProcess::MainWindow()
{
    HWND window = nullptr;
    // Gives up early when the launcher ends; the result is then null unless a window was found.
    WaitUntil([&] { return (window = FindVisibleWindow(L"TMainForm")) != nullptr || !Running(); });
    WaitForInputIdle(process_.get(), 5000);
    return window;
}

HWND LauncherProcess::ErrorBox()
{
    HWND box = nullptr;
    // "#32770" is the system's window class for dialogs, message boxes included.
    WaitUntil([&] { return (box = FindVisibleWindow(L"#32770")) != nullptr || !Running(); });
    WaitForInputIdle(process_.get(), 5000);
    return box;
}

DWORD LauncherProcess::WaitForExit(DWORD milliseconds)
{
    WaitForSingleObject(process_.get(), Patiently(milliseconds));
    // If the time runs out, the caller gets STILL_ACTIVE in place of an exit code.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// Looks at direct children only and takes the first of the class; with none, the result is an
// empty ControlInfo.
ControlInfo Control(HWND parent, const wchar_t* windowClass)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        if (wcscmp(name, windowClass) != 0)
            continue;
        RECT bounds{};
        GetWindowRect(child, &bounds);
        // Turns the screen rectangle into the parent's client coordinates, so the result does not
        // depend on where the window stands.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
        return {name, WindowText(child), bounds};
    }
    return {};
}

HWND FocusOf(HWND window)
{
    // GetFocus sees only the calling thread's windows; this asks the thread that owns the window.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

bool FocusIsIn(HWND window, HWND control)
{
    HWND focus = FocusOf(window);
    // A composite control such as ComboBoxEx gives the focus to a child window, so descendants
    // count as well.
    return focus == control || IsChild(control, focus);
}

std::wstring ErrorBoxMessage(HWND box)
{
    return WindowText(GetDlgItem(box, 0xFFFF)); // the message box's static text
}

bool DismissErrorBox(HWND box)
{
    // Posted, so that the test does not wait inside the box's own message handling; the box is
    // gone once its handle is no longer a window.
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindow(box); });
}

std::vector<std::wstring> ComboBoxExItems(HWND combo)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(combo, &processId);
    UniqueKernelHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    constexpr int kRoom = 256;
    auto* remote =
        static_cast<BYTE*>(VirtualAllocEx(process.get(), nullptr, sizeof(COMBOBOXEXITEMW) + kRoom * sizeof(wchar_t),
                                          MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::vector<std::wstring> items;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(item));
        item.cchTextMax = kRoom;
        WriteProcessMemory(process.get(), remote, &item, sizeof(item), nullptr);
        SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote));
        wchar_t text[kRoom] = {};
        ReadProcessMemory(process.get(), remote + sizeof(item), text, sizeof(text) - sizeof(wchar_t), nullptr);
        items.emplace_back(text);
    }
    VirtualFreeEx(process.get(), remote, 0, MEM_RELEASE);
    return items;
}

int ComboBoxExSelection(HWND combo)
{
    // CB_ERR, which is -1, when nothing is selected.
    return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}
