/*
 * Asks Windows for the monitors, the desktop's bounds and the density, and hands them on as the
 * placement code's own types. Monitors passes a list through the enumeration callback, which fills
 * it or leaves an error there to be raised afterwards.
 */
#include "Screen.h"

#include "win32/GdiGuards.h"

#include <exception>
#include <utility>

namespace {

struct MonitorList {
    std::vector<Monitor> monitors;
    std::exception_ptr error;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM parameter) noexcept
{
    auto& list = *reinterpret_cast<MonitorList*>(parameter);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // A monitor that cannot be queried is left out, and the enumeration goes on.
    if (!GetMonitorInfoW(monitor, &info))
        return TRUE;
    try {
        list.monitors.push_back({ToScreenRect(info.rcMonitor), ToScreenRect(info.rcWork)});
        return TRUE;
    } catch (...) {
        // An exception must not pass through the system's enumeration, so it is stored and FALSE
        // ends the walk.
        list.error = std::current_exception();
        return FALSE;
    }
}

} // namespace

ScreenRect ToScreenRect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

std::vector<Monitor> Monitors()
{
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    if (list.error)
        std::rethrow_exception(list.error);
    return std::move(list.monitors);
}

ScreenRect VirtualScreen()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

int ScreenPixelsPerInch()
{
    WindowDc dc(nullptr);
    return GetDeviceCaps(dc.get(), LOGPIXELSY);
}
