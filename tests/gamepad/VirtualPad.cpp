#include "gamepad/VirtualPad.h"

#include "support/LauncherProcess.h"
#include "support/TestPaths.h"

#include <setupapi.h>

extern "C" { // MinGW-w64's HID header declares C functions without saying so
#include <hidsdi.h>
}

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr USHORT kVendor = 0x1209, kProduct = 0x4B50;

void RunInstaller(const std::filesystem::path& folder, const std::wstring& arguments)
{
    std::wstring commandLine = L"\"" + (folder / "pad-installer.exe").wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("pad-installer does not start: error " + std::to_string(GetLastError()));
    UniqueKernelHandle process(started.hProcess);
    CloseHandle(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    if (code != 0)
        throw std::runtime_error("pad-installer " + std::string(arguments.begin(), arguments.end()) + " failed");
}

// The pad's HID device, opened for feeding, once the system lists it.
UniqueKernelHandle OpenPad()
{
    GUID hid;
    HidD_GetHidGuid(&hid);
    HDEVINFO set = SetupDiGetClassDevsW(&hid, nullptr, nullptr, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return {};
    UniqueKernelHandle found;
    SP_DEVICE_INTERFACE_DATA device{};
    device.cbSize = sizeof(device);
    for (DWORD index = 0; !found && SetupDiEnumDeviceInterfaces(set, nullptr, &hid, index, &device); ++index) {
        alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_W) BYTE buffer[1024];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
        detail->cbSize = sizeof(*detail);
        if (!SetupDiGetDeviceInterfaceDetailW(set, &device, detail, sizeof(buffer), nullptr, nullptr))
            continue;
        UniqueKernelHandle opened(CreateFileW(detail->DevicePath, GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (opened.get() == INVALID_HANDLE_VALUE) {
            opened.release();
            continue;
        }
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof(attributes);
        if (HidD_GetAttributes(opened.get(), &attributes) && attributes.VendorID == kVendor &&
            attributes.ProductID == kProduct)
            found = std::move(opened);
    }
    SetupDiDestroyDeviceInfoList(set);
    return found;
}

} // namespace

VirtualPad::VirtualPad()
{
    const char* folder = std::getenv("KORVANE_VIRTUAL_PAD");
    if (!folder)
        throw std::runtime_error("KORVANE_VIRTUAL_PAD names no folder");
    folder_ = FromCommandLine(folder);
    Unplug();
    Plug();
}

VirtualPad::~VirtualPad()
{
    try {
        Unplug();
    } catch (const std::exception&) {
        // The next test's pad takes it out.
    }
}

void VirtualPad::Plug()
{
    RunInstaller(folder_, L"plug \"" + (folder_ / "korvanepad.inf").wstring() + L"\"");
    if (!WaitUntil([this] { return static_cast<bool>(device_ = OpenPad()); }))
        throw std::runtime_error("the virtual pad did not show");
}

// The system takes a removed device's interface away after the removal: until it has, a pad
// that is plugged in would not be told from the one that went.
void VirtualPad::Unplug()
{
    device_.reset();
    RunInstaller(folder_, L"unplug");
    if (!WaitUntil([] { return !OpenPad(); }))
        throw std::runtime_error("the virtual pad is still there once unplugged");
}

void VirtualPad::Send(const PadState& state)
{
    BYTE report[] = {2, LOBYTE(state.buttons), HIBYTE(state.buttons), state.hat, state.x, state.y};
    if (!HidD_SetOutputReport(device_.get(), report, sizeof(report)))
        throw std::runtime_error("the virtual pad takes no report: error " + std::to_string(GetLastError()));
}

void VirtualPad::Press(WORD buttons)
{
    Send({.buttons = buttons});
    Send({});
}

void VirtualPad::Tap(BYTE hat)
{
    Send({.hat = hat});
    Send({});
}
