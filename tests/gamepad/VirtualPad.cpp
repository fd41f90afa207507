/*
 * Drives the virtual pad from the test process: runs the installer to add and remove devices,
 * keeps each one open, and feeds it input. Plugging a model in starts the installer, then polls
 * the listed devices until one with an unknown path appears, and stores its handle and parsed
 * descriptor in pads_. Sending turns a state into the raw input report laid out by that descriptor
 * and writes it as an output report, which the driver hands back as input. Failures are thrown as
 * exceptions, except in the destructor.
 */
#include "gamepad/VirtualPad.h"

#include "gamepad/VirtualPadDevices.h"

#include "support/LauncherProcess.h"
#include "support/TestPaths.h"

#include <setupapi.h>

extern "C" { // MinGW-w64's HID header declares C functions without saying so
#include <hidsdi.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

void RunInstaller(const std::filesystem::path& folder, const std::wstring& arguments)
{
    // Not const, since CreateProcessW may write into the command line it is given.
    std::wstring commandLine = L"\"" + (folder / "pad-installer.exe").wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("pad-installer does not start: error " + std::to_string(GetLastError()));
    UniqueKernelHandle process(started.hProcess);
    CloseHandle(started.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    // Starts as a failure, so an exit code that cannot be read counts as one.
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    if (code != 0)
        throw std::runtime_error("pad-installer failed with exit code " + std::to_string(code));
}

// The raw bits of a value in the field that the descriptor gives it.
ULONG Bits(long value, const HIDP_VALUE_CAPS& caps)
{
    // A shift by the full 32 bits would be undefined, hence the separate case. A negative value
    // keeps its low bits: -127 in an 8-bit field becomes 0x81.
    const ULONG mask = caps.BitSize >= 32 ? ~0UL : (1UL << caps.BitSize) - 1;
    return static_cast<ULONG>(value) & mask;
}

std::optional<HIDP_VALUE_CAPS> ValueCaps(USAGE usage, PHIDP_PREPARSED_DATA preparsed)
{
    HIDP_VALUE_CAPS caps{};
    USHORT count = 1;
    if (HidP_GetSpecificValueCaps(HidP_Input, HID_USAGE_PAGE_GENERIC, 0, usage, &caps, &count, preparsed) !=
            HIDP_STATUS_SUCCESS ||
        count == 0)
        return std::nullopt;
    return caps;
}

// Directions count clockwise from the top, so down is half a turn on: in a range of 0 to 7, up is
// 0, down 4 and rest 8; in 1 to 8 they are 1, 5 and 0.
long HatValue(PadWay way, const HIDP_VALUE_CAPS& caps)
{
    const long first = caps.LogicalMin, last = caps.LogicalMax;
    switch (way) {
    case PadWay::Up:
        return first;
    case PadWay::Down:
        return first + (last - first + 1) / 2;
    default:
        return first == 0 ? last + 1 : 0; // outside its range: at rest
    }
}

// Y grows downwards, so up is the lowest value. For 0 to 255 the centre is 128 and Near is 143, a
// sixteenth of the range off centre; for -32768 to 32767 they are 0 and 4095.
long StickValue(PadWay way, const HIDP_VALUE_CAPS& caps)
{
    const long first = caps.LogicalMin, last = caps.LogicalMax;
    const long centre = first + (last - first + 1) / 2;
    switch (way) {
    case PadWay::Up:
        return first;
    case PadWay::Down:
        return last;
    case PadWay::Near:
        return centre + (last - first) / 16;
    default:
        return centre;
    }
}

// The pad's input report for the state, as its own descriptor lays it out.
std::vector<BYTE> InputReport(const VirtualPad::Opened& pad, const PadState& state)
{
    const auto preparsed = static_cast<PHIDP_PREPARSED_DATA>(pad.preparsed.get());
    HIDP_CAPS caps{};
    HidP_GetCaps(preparsed, &caps);
    // The length counts a leading byte for the report number even where the pad's reports have
    // none.
    std::vector<BYTE> report(caps.InputReportByteLength);
    auto* data = reinterpret_cast<PCHAR>(report.data());
    const ULONG size = static_cast<ULONG>(report.size());
    if (HidP_InitializeReportForID(HidP_Input, pad.model.inputReport, preparsed, data, size) != HIDP_STATUS_SUCCESS)
        throw std::runtime_error("the pad's input report cannot be laid out");
    // The descriptor decides whether there is a hat: without that field, state.hat has no effect.
    if (const auto hat = ValueCaps(HID_USAGE_GENERIC_HATSWITCH, preparsed))
        HidP_SetUsageValue(HidP_Input, HID_USAGE_PAGE_GENERIC, 0, HID_USAGE_GENERIC_HATSWITCH,
                           Bits(HatValue(state.hat, *hat), *hat), preparsed, data, size);
    if (const auto stick = ValueCaps(HID_USAGE_GENERIC_Y, preparsed))
        HidP_SetUsageValue(HidP_Input, HID_USAGE_PAGE_GENERIC, 0, HID_USAGE_GENERIC_Y,
                           Bits(StickValue(state.stick, *stick), *stick), preparsed, data, size);
    for (USAGE button : state.buttons) {
        ULONG one = 1;
        if (HidP_SetUsages(HidP_Input, HID_USAGE_PAGE_BUTTON, 0, &button, &one, preparsed, data, size) !=
            HIDP_STATUS_SUCCESS)
            throw std::runtime_error("the pad has no button " + std::to_string(button));
    }
    // A report without a number is read with a zero byte before it, which the pad does not send.
    if (!pad.model.inputReport)
        report.erase(report.begin());
    return report;
}

} // namespace

VirtualPad::VirtualPad(const PadModel& model) : first_(model)
{
    const char* folder = std::getenv("KORVANE_VIRTUAL_PAD");
    if (!folder)
        throw std::runtime_error("KORVANE_VIRTUAL_PAD names no folder");
    folder_ = FromCommandLine(folder);
    // Clears devices that an earlier run left behind, which would otherwise be taken for the new
    // pad.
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
    Plug(first_);
}

void VirtualPad::Plug(const PadModel& model)
{
    // The name goes unquoted and is widened char by char, so it must be ASCII without spaces: the
    // installer accepts exactly three arguments after "plug" is counted.
    RunInstaller(folder_, L"plug \"" + (folder_ / "korvanepad.inf").wstring() + L"\" " +
                              std::wstring(model.name, model.name + std::strlen(model.name)));
    const auto isNew = [this](const auto& pad) {
        return std::ranges::find(pads_, pad.first, &Opened::path) == pads_.end();
    };
    // The device may show only some time after the installer ends. A failed attempt leaves pads_
    // unchanged and the next one lists afresh.
    if (!WaitUntil([&] {
            auto listed = OpenVirtualPads();
            const auto added = std::ranges::find_if(listed, isNew);
            if (added == listed.end())
                return false;
            PHIDP_PREPARSED_DATA preparsed = nullptr;
            if (!HidD_GetPreparsedData(added->second.get(), &preparsed))
                return false;
            pads_.push_back(
                {added->first, std::move(added->second), model, std::shared_ptr<void>(preparsed, [](void* data) {
                     HidD_FreePreparsedData(static_cast<PHIDP_PREPARSED_DATA>(data));
                 })});
            return true;
        }))
        throw std::runtime_error(std::string("the virtual pad did not show as ") + model.name);
}

// The system takes a removed device's interface away after the removal: until it has, a pad
// that is plugged in would not be told from the one that went.
void VirtualPad::Unplug()
{
    // Closes the handles first, since a device still held open may not go away completely.
    pads_.clear();
    RunInstaller(folder_, L"unplug");
    if (!WaitUntil([] { return OpenVirtualPads().empty(); }))
        throw std::runtime_error("the virtual pad is still there once unplugged");
}

void VirtualPad::Send(const PadState& state, std::size_t pad)
{
    const Opened& opened = pads_.at(pad);
    // The first byte is the output report's number. For a pad whose input report is number 1, the
    // bytes are 4B 01 and so on; the driver drops the 4B and delivers the rest.
    std::vector<BYTE> fed{static_cast<BYTE>(opened.model.inputReport ? kFeedReport : 0)};
    const std::vector<BYTE> report = InputReport(opened, state);
    fed.insert(fed.end(), report.begin(), report.end());
    if (!HidD_SetOutputReport(opened.file.get(), fed.data(), static_cast<ULONG>(fed.size())))
        throw std::runtime_error("the virtual pad takes no report: error " + std::to_string(GetLastError()));
}

// The driver queues reports that nobody has read yet, so the press is not overwritten by the
// release that follows at once.
void VirtualPad::Press(USHORT button, std::size_t pad)
{
    Send({.buttons = {button}}, pad);
    Send({}, pad);
}

void VirtualPad::Tap(PadWay hat, std::size_t pad)
{
    Send({.hat = hat}, pad);
    Send({}, pad);
}
