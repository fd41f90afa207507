#include "gamepad/VirtualPad.h"

#include "support/LauncherProcess.h"
#include "support/TestPaths.h"

#include <setupapi.h>

extern "C" { // MinGW-w64's HID header declares C functions without saying so
#include <hidsdi.h>
}

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// The virtual pads that the system lists, each by its device path, opened for feeding.
std::vector<std::pair<std::wstring, UniqueFile>> OpenPads()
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
        UniqueFile opened(CreateFileW(detail->DevicePath, GENERIC_READ | GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!opened)
            continue;
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof(attributes);
        if (HidD_GetAttributes(opened.get(), &attributes) && attributes.VendorID == kVendor &&
            attributes.ProductID == kProduct)
            pads.emplace_back(detail->DevicePath, std::move(opened));
    }
    return pads;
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
    const auto isNew = [this](const auto& pad) {
        return std::ranges::find(pads_, pad.first, &decltype(pads_)::value_type::first) == pads_.end();
    };
    if (!WaitUntil([&] {
            auto listed = OpenPads();
            const auto added = std::ranges::find_if(listed, isNew);
            if (added == listed.end())
                return false;
            pads_.push_back(std::move(*added));
            return true;
        }))
        throw std::runtime_error("the virtual pad did not show");
}

// The system takes a removed device's interface away after the removal: until it has, a pad
// that is plugged in would not be told from the one that went.
void VirtualPad::Unplug()
{
    pads_.clear();
    RunInstaller(folder_, L"unplug");
    if (!WaitUntil([] { return OpenPads().empty(); }))
        throw std::runtime_error("the virtual pad is still there once unplugged");
}

void VirtualPad::Send(const PadState& state, std::size_t pad)
{
    BYTE report[] = {2, LOBYTE(state.buttons), HIBYTE(state.buttons), state.hat, state.x, state.y};
    if (!HidD_SetOutputReport(pads_.at(pad).second.get(), report, sizeof(report)))
        throw std::runtime_error("the virtual pad takes no report: error " + std::to_string(GetLastError()));
}

void VirtualPad::Press(WORD buttons, std::size_t pad)
{
    Send({.buttons = buttons}, pad);
    Send({}, pad);
}

void VirtualPad::Tap(BYTE hat, std::size_t pad)
{
    Send({.hat = hat}, pad);
    Send({}, pad);
}
