#include "GamePads.h"

#include "win32/SystemFunction.h"
#include "window/RawInputBlocks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>

namespace {

constexpr USAGE kDesktop = HID_USAGE_PAGE_GENERIC;
constexpr USAGE kButtons = HID_USAGE_PAGE_BUTTON;
constexpr USAGE kHat = HID_USAGE_GENERIC_HATSWITCH;
constexpr USAGE kStickY = HID_USAGE_GENERIC_Y;
// Where a pad's reports start in its input: a pad's input is shorter than RAWINPUT, whose union is
// as long as a mouse's.
constexpr std::size_t kHidStart = offsetof(RAWINPUT, data.hid.bRawData);
constexpr std::size_t kReportsInHid = offsetof(RAWHID, bRawData); // after its size and count
// The longest input read, in bytes: a few reports of the longest pads' (78 bytes over Bluetooth).
constexpr std::size_t kLongestInput = 1024;
// How long a report has waited when the window was busy, in ms: one tick of the system's clock.
constexpr DWORD kLate = 16;
// RAWINPUTHEADER as a 64-bit program has it, with an 8-byte handle and wParam.
constexpr std::size_t kWideHeader = 24;
// Blocks follow each other on 4 bytes or on 8: walked on 4, those on 8 are found too.
constexpr std::size_t kBlockAlignment = 4;

} // namespace

TGamePads::TGamePads(HWND window)
{
    // Without RIDEV_INPUTSINK: a pad's reports come only while the program is in front. A system
    // that refuses leaves the window to the keyboard and the mouse, as it was.
    const RAWINPUTDEVICE devices[] = {{kDesktop, HID_USAGE_GENERIC_GAMEPAD, RIDEV_DEVNOTIFY, window},
                                      {kDesktop, HID_USAGE_GENERIC_JOYSTICK, RIDEV_DEVNOTIFY, window}};
    RegisterRawInputDevices(devices, std::size(devices), sizeof(devices[0]));
}

TGamePads::~TGamePads()
{
    const RAWINPUTDEVICE devices[] = {{kDesktop, HID_USAGE_GENERIC_GAMEPAD, RIDEV_REMOVE, nullptr},
                                      {kDesktop, HID_USAGE_GENERIC_JOYSTICK, RIDEV_REMOVE, nullptr}};
    RegisterRawInputDevices(devices, std::size(devices), sizeof(devices[0]));
}

std::span<const PadReaction> TGamePads::Input(HRAWINPUT input)
{
    reactions_.clear();
    alignas(8) BYTE data[kLongestInput];
    UINT size = sizeof(data);
    size = GetRawInputData(input, RID_INPUT, data, &size, sizeof(RAWINPUTHEADER));
    if (size == static_cast<UINT>(-1) || size < kHidStart)
        return {};
    const auto& header = *reinterpret_cast<const RAWINPUTHEADER*>(data);
    if (header.dwType == RIM_TYPEHID)
        Reports(header.hDevice, data + sizeof(RAWINPUTHEADER), size - sizeof(RAWINPUTHEADER));
    // A report that waited means the window was busy: those queued behind it are taken together.
    if (GetTickCount() - static_cast<DWORD>(GetMessageTime()) >= kLate)
        Queued();
    return reactions_;
}

void TGamePads::Queued()
{
    // A 32-bit program on 64-bit Windows is given the 64-bit blocks, with their wider header.
    BOOL wow64 = FALSE;
    const bool wide = sizeof(void*) == 4 && IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
    const std::size_t headerSize = wide ? kWideHeader : sizeof(RAWINPUTHEADER);
    alignas(8) BYTE blocks[2 * kLongestInput];
    UINT count;
    for (UINT size = sizeof(blocks);
         (count = GetRawInputBuffer(reinterpret_cast<RAWINPUT*>(blocks), &size, sizeof(RAWINPUTHEADER))) != 0 &&
         count != static_cast<UINT>(-1);
         size = sizeof(blocks)) {
        RawInputBlocks walk(blocks, count, headerSize, kBlockAlignment);
        while (const std::optional<RawInputBlock> block = walk.Next()) {
            if (block->type != RIM_TYPEHID)
                continue;
            RAWINPUTHEADER header; // in the wider one, the handle's lower half stands where its own does
            std::memcpy(&header, blocks + block->offset, sizeof(header));
            Reports(header.hDevice, blocks + block->dataOffset, block->dataSize);
        }
    }
}

void TGamePads::Reports(HANDLE pad, BYTE* hid, std::size_t size)
{
    Layout* layout = LayoutOf(pad);
    RAWHID head;
    if (!layout || size < kReportsInHid)
        return;
    std::memcpy(&head, hid, kReportsInHid);
    BYTE* reports = hid + kReportsInHid;
    size -= kReportsInHid;
    if (head.dwSizeHid == 0 || head.dwCount > size / head.dwSizeHid)
        return;
    for (DWORD index = 0; index < head.dwCount; ++index) {
        BYTE* report = reports + std::size_t{index} * head.dwSizeHid;
        // The same report again would come to the same reading.
        if (head.dwSizeHid == layout->lastSize && std::memcmp(report, layout->last.data(), head.dwSizeHid) == 0)
            continue;
        const bool kept = head.dwSizeHid <= layout->last.size();
        layout->lastSize = kept ? head.dwSizeHid : 0;
        if (kept)
            std::memcpy(layout->last.data(), report, head.dwSizeHid);
        reactions_.push_back(input_.Read(pad, Reading(*layout, report, head.dwSizeHid)));
    }
}

PadReaction TGamePads::Release()
{
    for (Layout& known : layouts_)
        known.lastSize = 0;
    return input_.Release();
}

PadReaction TGamePads::DeviceChanged(WPARAM change, HANDLE pad)
{
    if (change != GIDC_REMOVAL)
        return {};
    layouts_.remove_if([pad](const Layout& known) { return known.pad == pad; });
    return input_.Removed(pad);
}

TGamePads::Parser TGamePads::LoadParser()
{
    Parser parser;
    parser.module.reset(LoadLibraryExW(L"hid.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (HMODULE hid = parser.module.get()) {
        parser.getCaps = KORVANE_SYSTEM_FUNCTION(hid, HidP_GetCaps);
        parser.maxUsageListLength = KORVANE_SYSTEM_FUNCTION(hid, HidP_MaxUsageListLength);
        parser.getValueCaps = KORVANE_SYSTEM_FUNCTION(hid, HidP_GetValueCaps);
        parser.getUsages = KORVANE_SYSTEM_FUNCTION(hid, HidP_GetUsages);
        parser.getUsageValue = KORVANE_SYSTEM_FUNCTION(hid, HidP_GetUsageValue);
    }
    return parser;
}

TGamePads::Layout* TGamePads::LayoutOf(HANDLE pad)
{
    for (Layout& known : layouts_)
        if (known.pad == pad)
            return &known;
    return NewLayout(pad);
}

TGamePads::Layout* TGamePads::NewLayout(HANDLE pad)
{
    if (!parser_)
        parser_ = LoadParser();
    if (!parser_->getCaps || !parser_->maxUsageListLength || !parser_->getValueCaps || !parser_->getUsages ||
        !parser_->getUsageValue)
        return nullptr;

    Layout layout;
    layout.pad = pad;
    UINT size = 0;
    if (GetRawInputDeviceInfoW(pad, RIDI_PREPARSEDDATA, nullptr, &size) != 0 || size == 0)
        return nullptr;
    layout.preparsed.resize(size);
    if (GetRawInputDeviceInfoW(pad, RIDI_PREPARSEDDATA, layout.preparsed.data(), &size) != size)
        return nullptr;
    const PHIDP_PREPARSED_DATA preparsed = layout.Preparsed();
    HIDP_CAPS caps{};
    if (parser_->getCaps(preparsed, &caps) != HIDP_STATUS_SUCCESS)
        return nullptr;
    std::vector<HIDP_VALUE_CAPS> values(caps.NumberInputValueCaps);
    USHORT count = caps.NumberInputValueCaps;
    if (count && parser_->getValueCaps(HidP_Input, values.data(), &count, preparsed) != HIDP_STATUS_SUCCESS)
        count = 0;
    PadIdentity identity;
    RID_DEVICE_INFO info{};
    info.cbSize = sizeof(info);
    UINT infoSize = sizeof(info);
    if (GetRawInputDeviceInfoW(pad, RIDI_DEVICEINFO, &info, &infoSize) > 0 && info.dwType == RIM_TYPEHID) {
        identity.vendor = static_cast<unsigned short>(info.hid.dwVendorId);
        identity.product = static_cast<unsigned short>(info.hid.dwProductId);
    }
    for (const HIDP_VALUE_CAPS& value : std::span(values).first(count)) {
        if (value.UsagePage != kDesktop)
            continue;
        const auto covers = [&value](USAGE usage) {
            return value.IsRange ? value.Range.UsageMin <= usage && usage <= value.Range.UsageMax
                                 : value.NotRange.Usage == usage;
        };
        const ValueField field{value.BitSize, value.LogicalMin, value.LogicalMax};
        if (covers(kHat) && !layout.hat)
            layout.hat = field;
        if (covers(kStickY) && !layout.stick)
            layout.stick = field;
        identity.z = identity.z || covers(HID_USAGE_GENERIC_Z);
        identity.rz = identity.rz || covers(HID_USAGE_GENERIC_RZ);
    }
    if (layout.hat) {
        identity.hatMinimum = layout.hat->minimum;
        identity.hatMaximum = layout.hat->maximum;
    }
    identity.buttons = parser_->maxUsageListLength(HidP_Input, kButtons, preparsed);
    layout.buttons = PadButtonsOf(identity);
    layouts_.push_front(std::move(layout));
    return &layouts_.front();
}

std::optional<PadValue> TGamePads::Value(const Layout& layout, USAGE usage,
                                         const std::optional<ValueField>& field, BYTE* report, ULONG size) const
{
    if (!field)
        return std::nullopt;
    ULONG bits = 0;
    if (parser_->getUsageValue(HidP_Input, kDesktop, 0, usage, &bits, layout.Preparsed(),
                               reinterpret_cast<PCHAR>(report), size) != HIDP_STATUS_SUCCESS)
        return std::nullopt;
    return PadValueOf(bits, field->bits, field->minimum, field->maximum);
}

PadReading TGamePads::Reading(const Layout& layout, BYTE* report, ULONG size) const
{
    PadReading reading;
    std::array<USAGE, 32> pressed{};
    ULONG count = pressed.size();
    if (parser_->getUsages(HidP_Input, kButtons, 0, pressed.data(), &count, layout.Preparsed(),
                           reinterpret_cast<PCHAR>(report), size) == HIDP_STATUS_SUCCESS) {
        const auto down = std::span(pressed).first(count);
        const auto isDown = [&down](USAGE button) { return button && std::ranges::count(down, button) != 0; };
        reading.confirm = isDown(layout.buttons.confirm);
        reading.start = isDown(layout.buttons.start);
    }
    if (const auto hat = Value(layout, kHat, layout.hat, report, size))
        reading.direction = HatDirection(*hat);
    if (reading.direction == 0)
        if (const auto stick = Value(layout, kStickY, layout.stick, report, size))
            reading.direction = StickDirection(*stick);
    return reading;
}
