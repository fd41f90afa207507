#include "GamePads.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace {

constexpr USAGE kDesktop = HID_USAGE_PAGE_GENERIC;
constexpr USAGE kButtons = HID_USAGE_PAGE_BUTTON;
constexpr USAGE kHat = HID_USAGE_GENERIC_HATSWITCH;
constexpr USAGE kStickY = HID_USAGE_GENERIC_Y;
// The buttons' numbers on an Xbox-style pad, as its HID reports give them.
constexpr USAGE kButtonA = 1;
constexpr USAGE kButtonStart = 8;

template <typename Function>
Function Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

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

PadReaction TGamePads::Input(HRAWINPUT input)
{
    UINT size = 0;
    // A pad's input is shorter than RAWINPUT, whose union is as long as a mouse's.
    constexpr std::size_t kReportsStart = offsetof(RAWINPUT, data.hid.bRawData);
    if (GetRawInputData(input, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 || size < kReportsStart)
        return {};
    // As long as a whole RAWINPUT at least, through which the data is read.
    buffer_.resize(std::max<std::size_t>(size, sizeof(RAWINPUT)));
    if (GetRawInputData(input, RID_INPUT, buffer_.data(), &size, sizeof(RAWINPUTHEADER)) != size)
        return {};
    auto& raw = *reinterpret_cast<RAWINPUT*>(buffer_.data());
    if (raw.header.dwType != RIM_TYPEHID)
        return {};
    const Layout* layout = LayoutOf(raw.header.hDevice);
    if (!layout)
        return {};
    RAWHID& hid = raw.data.hid;
    if (hid.dwSizeHid == 0 || hid.dwCount > (size - kReportsStart) / hid.dwSizeHid)
        return {};
    PadReaction reaction;
    for (DWORD index = 0; index < hid.dwCount; ++index)
        Merge(reaction, input_.Read(raw.header.hDevice,
                                    Reading(*layout, hid.bRawData + std::size_t{index} * hid.dwSizeHid, hid.dwSizeHid)));
    return reaction;
}

PadReaction TGamePads::DeviceChanged(WPARAM change, HANDLE pad)
{
    if (change != GIDC_REMOVAL)
        return {};
    std::erase_if(layouts_, [pad](const auto& known) { return known.first == pad; });
    return input_.Removed(pad);
}

TGamePads::Parser TGamePads::LoadParser()
{
    Parser parser;
    parser.module.reset(LoadLibraryExW(L"hid.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (HMODULE hid = parser.module.get()) {
        parser.getCaps = Export<decltype(parser.getCaps)>(hid, "HidP_GetCaps");
        parser.getValueCaps = Export<decltype(parser.getValueCaps)>(hid, "HidP_GetValueCaps");
        parser.getUsages = Export<decltype(parser.getUsages)>(hid, "HidP_GetUsages");
        parser.getUsageValue = Export<decltype(parser.getUsageValue)>(hid, "HidP_GetUsageValue");
    }
    return parser;
}

const TGamePads::Layout* TGamePads::LayoutOf(HANDLE pad)
{
    if (const auto known = std::ranges::find(layouts_, pad, &std::pair<HANDLE, Layout>::first);
        known != layouts_.end())
        return &known->second;
    if (!parser_)
        parser_ = LoadParser();
    if (!parser_->getCaps || !parser_->getValueCaps || !parser_->getUsages || !parser_->getUsageValue)
        return nullptr;

    Layout layout;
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
    for (const HIDP_VALUE_CAPS& value : std::span(values).first(count)) {
        if (value.UsagePage != kDesktop)
            continue;
        const auto covers = [&value](USAGE usage) {
            return value.IsRange ? value.Range.UsageMin <= usage && usage <= value.Range.UsageMax
                                 : value.NotRange.Usage == usage;
        };
        if (covers(kHat) && !layout.hat)
            layout.hat = value;
        if (covers(kStickY) && !layout.stick)
            layout.stick = value;
    }
    return &layouts_.emplace_back(pad, std::move(layout)).second;
}

std::optional<PadValue> TGamePads::Value(const Layout& layout, USAGE usage,
                                         const std::optional<HIDP_VALUE_CAPS>& caps, BYTE* report, ULONG size) const
{
    if (!caps)
        return std::nullopt;
    ULONG bits = 0;
    if (parser_->getUsageValue(HidP_Input, kDesktop, 0, usage, &bits, layout.Preparsed(),
                               reinterpret_cast<PCHAR>(report), size) != HIDP_STATUS_SUCCESS)
        return std::nullopt;
    return PadValueOf(bits, caps->BitSize, caps->LogicalMin, caps->LogicalMax);
}

PadReading TGamePads::Reading(const Layout& layout, BYTE* report, ULONG size) const
{
    PadReading reading;
    std::array<USAGE, 32> pressed{};
    ULONG count = pressed.size();
    if (parser_->getUsages(HidP_Input, kButtons, 0, pressed.data(), &count, layout.Preparsed(),
                           reinterpret_cast<PCHAR>(report), size) == HIDP_STATUS_SUCCESS) {
        const auto down = std::span(pressed).first(count);
        reading.pressed = std::ranges::find(down, kButtonA) != down.end() ||
                          std::ranges::find(down, kButtonStart) != down.end();
    }
    if (const auto hat = Value(layout, kHat, layout.hat, report, size))
        reading.direction = HatDirection(*hat);
    if (reading.direction == 0)
        if (const auto stick = Value(layout, kStickY, layout.stick, report, size))
            reading.direction = StickDirection(*stick);
    return reading;
}
