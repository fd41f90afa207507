#include "gamepad/VirtualPadDevices.h"

#include <setupapi.h>

extern "C" { // MinGW-w64's HID header declares C functions without saying so
#include <hidsdi.h>
}

#include <memory>
#include <string_view>

namespace {

// A virtual pad is a root device of the HID class, which only the installer makes: its HID
// device's path names no vendor, as every pad's of a bus does.
bool IsVirtualPad(std::wstring_view path)
{
    constexpr std::wstring_view kRootDevice = L"\\\\?\\hid#hidclass#";
    return path.size() > kRootDevice.size() && _wcsnicmp(path.data(), kRootDevice.data(), kRootDevice.size()) == 0;
}

} // namespace

std::vector<std::pair<std::wstring, UniqueFile>> OpenVirtualPads()
{
    std::vector<std::pair<std::wstring, UniqueFile>> pads;
    GUID hid;
    HidD_GetHidGuid(&hid);
    HDEVINFO listed = SetupDiGetClassDevsW(&hid, nullptr, nullptr, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
    if (listed == INVALID_HANDLE_VALUE)
        return pads;
    const std::unique_ptr<void, decltype(&SetupDiDestroyDeviceInfoList)> owned(listed, &SetupDiDestroyDeviceInfoList);
    HDEVINFO set = owned.get();
    SP_DEVICE_INTERFACE_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hid, index, &device); ++index) {
        alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_W) BYTE buffer[1024];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
        detail->cbSize = sizeof(*detail);
        if (!SetupDiGetDeviceInterfaceDetailW(set, &device, detail, sizeof(buffer), nullptr, nullptr))
            continue;
        if (!IsVirtualPad(detail->DevicePath))
            continue;
        UniqueFile opened(CreateFileW(detail->DevicePath, GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (opened)
            pads.emplace_back(detail->DevicePath, std::move(opened));
    }
    return pads;
}
