// Puts the tests' virtual game pad into the prefix as a root-enumerated HID device, or takes it
// out, as a player plugs a pad in and out:
//   pad-installer plug INF      a new device, driven by the INF's driver
//   pad-installer unplug        every such device removed, and the driver's service and file with
//                               the last: the prefix is left as it was
// A program of the prefix's own processor (x86_64): only a 64-bit installer copies the driver.
#include <windows.h>

#include <initguid.h> // defines the class GUID that devguid.h declares

#include <devguid.h>
#include <newdev.h>
#include <setupapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

namespace {

constexpr wchar_t kHardwareId[] = L"root\\korvanepad\0"; // a list: ends with an empty entry
constexpr wchar_t kService[] = L"korvanepad";

class DeviceList {
public:
    explicit DeviceList(HDEVINFO set) : set_(set) {}
    ~DeviceList()
    {
        if (set_ != INVALID_HANDLE_VALUE)
            SetupDiDestroyDeviceInfoList(set_);
    }
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;
    HDEVINFO get() const { return set_; }

private:
    HDEVINFO set_;
};

int Failed(const char* step)
{
    std::fprintf(stderr, "pad-installer: %s failed: error %lu\n", step, GetLastError());
    return 1;
}

int Plug(const wchar_t* inf)
{
    DeviceList set(SetupDiCreateDeviceInfoList(&GUID_DEVCLASS_HIDCLASS, nullptr));
    if (set.get() == INVALID_HANDLE_VALUE)
        return Failed("a device list");
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!SetupDiCreateDeviceInfoW(set.get(), L"HIDClass", &GUID_DEVCLASS_HIDCLASS, nullptr, nullptr,
                                  DICD_GENERATE_ID, &device))
        return Failed("a device");
    if (!SetupDiSetDeviceRegistryPropertyW(set.get(), &device, SPDRP_HARDWAREID,
                                           reinterpret_cast<const BYTE*>(kHardwareId), sizeof(kHardwareId)))
        return Failed("its hardware id");
    if (!SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set.get(), &device))
        return Failed("its registration");
    BOOL reboot = FALSE;
    if (!UpdateDriverForPlugAndPlayDevicesW(nullptr, kHardwareId, inf, INSTALLFLAG_FORCE, &reboot))
        return Failed("its driver");
    return 0;
}

using UniqueService = std::unique_ptr<SC_HANDLE__, decltype(&CloseServiceHandle)>;

// The service that the INF added, stopped and deleted, and the driver's file that it copied.
int RemoveDriver()
{
    const UniqueService manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS), &CloseServiceHandle);
    if (!manager)
        return Failed("the service manager");
    const UniqueService service(OpenServiceW(manager.get(), kService, SERVICE_STOP | DELETE), &CloseServiceHandle);
    if (service) {
        SERVICE_STATUS status{};
        ControlService(service.get(), SERVICE_CONTROL_STOP, &status); // fails where it is stopped already
        if (!DeleteService(service.get()))
            return Failed("the service's removal");
    } else if (GetLastError() != ERROR_SERVICE_DOES_NOT_EXIST) {
        return Failed("the service");
    }
    wchar_t system[MAX_PATH]{};
    if (!GetSystemDirectoryW(system, MAX_PATH))
        return Failed("the system folder");
    const std::wstring driver = std::wstring(system) + L"\\drivers\\korvanepad.sys";
    if (!DeleteFileW(driver.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        return Failed("the driver's removal");
    return 0;
}

int Unplug()
{
    DeviceList set(SetupDiGetClassDevsW(&GUID_DEVCLASS_HIDCLASS, nullptr, nullptr, 0));
    if (set.get() == INVALID_HANDLE_VALUE)
        return Failed("the device list");
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set.get(), index, &device); ++index) {
        wchar_t ids[256]{};
        if (!SetupDiGetDeviceRegistryPropertyW(set.get(), &device, SPDRP_HARDWAREID, nullptr,
                                               reinterpret_cast<BYTE*>(ids), sizeof(ids) - sizeof(wchar_t), nullptr))
            continue;
        if (_wcsicmp(ids, kHardwareId) == 0 && !SetupDiCallClassInstaller(DIF_REMOVE, set.get(), &device))
            return Failed("the removal");
    }
    return RemoveDriver();
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"plug") == 0)
        return Plug(argv[2]);
    if (argc == 2 && std::wcscmp(argv[1], L"unplug") == 0)
        return Unplug();
    std::fputs("usage: pad-installer plug INF | unplug\n", stderr);
    return 2;
}
