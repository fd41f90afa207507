// The CPU time the launcher uses while it waits with a game pad connected and untouched.
#include "PadBenchmarks.h"
#include "ProgramStart.h"

#include <windows.h>

#include <cstdio>
#include <span>
#include <vector>

namespace {

// The game pads and joysticks that the system lists for raw input.
int GamePads()
{
    // Without a buffer the call only stores the number of devices, which sizes the vector.
    UINT count = 0;
    if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0)
        return 0;
    std::vector<RAWINPUTDEVICELIST> devices(count);
    count = GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST));
    int pads = 0;
    // The second call gives UINT(-1) on failure, for instance when a device was added in between
    // and the buffer is too small; no device is then looked at.
    for (const RAWINPUTDEVICELIST& device : std::span(devices).first(count == UINT(-1) ? 0 : count)) {
        RID_DEVICE_INFO info{};
        info.cbSize = sizeof(info);
        UINT size = sizeof(info);
        // Usage page 1 is HID's generic desktop page, where usage 4 is a joystick and 5 a game
        // pad.
        if (device.dwType == RIM_TYPEHID && GetRawInputDeviceInfoW(device.hDevice, RIDI_DEVICEINFO, &info, &size) > 0 &&
            info.hid.usUsagePage == 1 && (info.hid.usUsage == 4 || info.hid.usUsage == 5))
            ++pads;
    }
    return pads;
}

} // namespace

int IdleWithAPad(const std::wstring& launcher)
{
    // Waits for a pad before the launcher starts, looking every 20 ms until the time limit has
    // passed.
    const ULONGLONG deadline = GetTickCount64() + kWindowTimeLimitMs;
    while (GamePads() == 0) {
        if (GetTickCount64() > deadline) {
            std::fwprintf(stderr, L"no game pad is connected\n");
            return 1;
        }
        Sleep(20);
    }
    double idleCpu = 0;
    if (!StartOnce(launcher, FolderOf(launcher), &idleCpu))
        return 1;
    // The share is taken of StartOnce's default wait of 2000 ms: 20 ms of CPU time is 1 % of a
    // core.
    std::printf("CPU time while idle (2 s), %d game pad(s) connected: launcher %.1f ms (%.3f %% of a core)\n",
                GamePads(), idleCpu, idleCpu / 2000.0 * 100.0);
    return 0;
}
