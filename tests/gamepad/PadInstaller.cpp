// Puts the tests' virtual game pad into the prefix as a root-enumerated HID device, or takes it
// out, as a player plugs a pad in and out:
//   pad-installer plug INF MODEL
//                               a new device, driven by the INF's driver, that shows itself as the
//                               pad model of that name (PadModels.cpp): its vendor, product and
//                               report descriptor
//   pad-installer unplug        every such device removed, and the driver's service and file with
//                               the last: the prefix is left as it was
// A program of the prefix's own processor (x86_64): only a 64-bit installer copies the driver.
#include "gamepad/PadModels.h"

#include <windows.h>

#include <initguid.h> // defines the class GUID that devguid.h declares

#include <devguid.h>
#include <newdev.h>
#include <setupapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// What the driver reads when the device starts: its key is there before its driver is.
bool SetIdentity(HDEVINFO set, SP_DEVINFO_DATA& device, const PadModel& model)
{
    const std::vector<BYTE> descriptor = FedDescriptor(model);
    const DWORD vendor = model.vendor, product = model.product;
    const HKEY key = SetupDiCreateDevRegKeyW(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, nullptr, nullptr);
    if (key == INVALID_HANDLE_VALUE)
        return false;
    const bool written = RegSetValueExW(key, L"ReportDescriptor", 0, REG_BINARY, descriptor.data(),
                                        static_cast<DWORD>(descriptor.size())) == ERROR_SUCCESS &&
                         RegSetValueExW(key, L"VendorID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&vendor),
                                        sizeof(vendor)) == ERROR_SUCCESS &&
                         RegSetValueExW(key, L"ProductID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&product),
                                        sizeof(product)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

int Plug(const wchar_t* inf, const PadModel& model)
{
    DeviceList set(SetupDiCreateDeviceInfoList(&GUID_DEVCLASS_HIDCLASS, nullptr));
    if (set.get() == INVALID_HANDLE_VALUE)
        return Failed("a device list");
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof(device);
    if (!SetupDiCreateDeviceInfoW(set.get(), L"HIDClass", &GUID_DEVCLASS_HIDCLASS, nullptr, nullptr, DICD_GENERATE_ID,
                                  &device))
        return Failed("a device");
    if (!SetupDiSetDeviceRegistryPropertyW(set.get(), &device, SPDRP_HARDWAREID,
                                           reinterpret_cast<const BYTE*>(kHardwareId), sizeof(kHardwareId)))
        return Failed("its hardware id");
    if (!SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set.get(), &device))
        return Failed("its registration");
    if (!SetIdentity(set.get(), device, model))
        return Failed("its identity");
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
    if (argc == 4 && std::wcscmp(argv[1], L"plug") == 0) {
        const std::wstring_view name = argv[3];
        if (const PadModel* model = PadFamily(std::string(name.begin(), name.end())))
            return Plug(argv[2], *model);
    }
    if (argc == 2 && std::wcscmp(argv[1], L"unplug") == 0)
        return Unplug();
    std::fputs("usage: pad-installer plug INF MODEL | unplug\n", stderr);
    return 2;
}
