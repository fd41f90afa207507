#pragma once

#include "KillPoint.h"
#include "WaitUntil.h"

#include "win32/UniqueHandle.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// The real launcher, started in a working folder and watched from outside like a player would.
class LauncherProcess {
public:
    LauncherProcess(const std::filesystem::path& program, const std::filesystem::path& workingFolder);
    // The launcher run under a debugger of this process, which ends it at the kill point and
    // keeps what it writes as debug output.
    LauncherProcess(const std::filesystem::path& program, const std::filesystem::path& workingFolder, KillPoint killAt);
    ~LauncherProcess(); // ends a launcher that a failed test left running
    LauncherProcess(const LauncherProcess&) = delete;
    LauncherProcess& operator=(const LauncherProcess&) = delete;

    // The main window once it is visible and the launcher waits for input.
    HWND MainWindow();
    // The error box, once it is shown.
    HWND ErrorBox();
    // A visible top-level window of the launcher of the given class, or nullptr.
    HWND FindVisibleWindow(const wchar_t* windowClass) const;
    // The exit code, once the launcher has ended; STILL_ACTIVE when it does not within the time.
    DWORD WaitForExit(DWORD milliseconds = 10000);
    bool Running() const;
    HANDLE Handle() const { return process_.get(); }
    // Once the launcher has ended: whether it was ended at its kill point. Raises what kept the
    // debugger from running it.
    bool EndedAtKillPoint();
    // Once a debugged launcher has ended: the texts of its debug output, in order.
    std::vector<std::wstring> DebugOutput();

private:
    UniqueKernelHandle process_;
    DWORD processId_ = 0;
    std::thread debugger_;
    bool killed_ = false;
    std::string debuggerFailure_;
    std::vector<std::wstring> debugOutput_; // the debugger's own until it is joined
};

struct ControlInfo {
    std::wstring windowClass;
    std::wstring text;
    RECT bounds; // in the parent's client coordinates
};
ControlInfo Control(HWND parent, const wchar_t* windowClass);
std::wstring WindowText(HWND window);
HWND FocusOf(HWND window);
// Whether the focus in window's thread is on control or a window inside it (a ComboBoxEx's field).
bool FocusIsIn(HWND window, HWND control);
// The message that an error box shows.
std::wstring ErrorBoxMessage(HWND box);
// Presses the error box's OK button as a click does; gives whether the box has gone.
bool DismissErrorBox(HWND box);
// The texts of a ComboBoxEx's entries, read through memory lent in the launcher's own process.
std::vector<std::wstring> ComboBoxExItems(HWND combo);
int ComboBoxExSelection(HWND combo);
