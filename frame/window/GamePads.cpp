#include "GamePads.h"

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
    Layout* layout = LayoutOf(raw.header.hDevice);
    if (!layout)
        return {};
    RAWHID& hid = raw.data.hid;
    if (hid.dwSizeHid == 0 || hid.dwCount > (size - kReportsStart) / hid.dwSizeHid)
        return {};
    PadReaction reaction;
    for (DWORD index = 0; index < hid.dwCount; ++index) {
        BYTE* report = hid.bRawData + std::size_t{index} * hid.dwSizeHid;
        // The same report again would come to the same reading.
        if (hid.dwSizeHid == layout->lastSize && std::memcmp(report, layout->last.data(), hid.dwSizeHid) == 0)
            continue;
        const bool kept = hid.dwSizeHid <= layout->last.size();
        layout->lastSize = kept ? hid.dwSizeHid : 0;
        if (kept)
            std::memcpy(layout->last.data(), report, hid.dwSizeHid);
        Merge(reaction, input_.Read(raw.header.hDevice, Reading(*layout, report, hid.dwSizeHid)));
    }
    return reaction;
}

PadReaction TGamePads::Release()
{
    for (const auto& known : layouts_)
        known->lastSize = 0;
    return input_.Release();
}

PadReaction TGamePads::DeviceChanged(WPARAM change, HANDLE pad)
{
    if (change != GIDC_REMOVAL)
        return {};
    std::erase_if(layouts_, [pad](const auto& known) { return known->pad == pad; });
    return input_.Removed(pad);
}

TGamePads::Parser TGamePads::LoadParser()
{
    Parser parser;
    parser.module.reset(LoadLibraryExW(L"hid.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (HMODULE hid = parser.module.get()) {
        parser.getCaps = Export<decltype(parser.getCaps)>(hid, "HidP_GetCaps");
        parser.maxUsageListLength = Export<decltype(parser.maxUsageListLength)>(hid, "HidP_MaxUsageListLength");
        parser.getValueCaps = Export<decltype(parser.getValueCaps)>(hid, "HidP_GetValueCaps");
        parser.getUsages = Export<decltype(parser.getUsages)>(hid, "HidP_GetUsages");
        parser.getUsageValue = Export<decltype(parser.getUsageValue)>(hid, "HidP_GetUsageValue");
    }
    return parser;
}

TGamePads::Layout* TGamePads::LayoutOf(HANDLE pad)
{
    const auto known = std::ranges::find_if(layouts_, [pad](const auto& known) { return known->pad == pad; });
    return known != layouts_.end() ? known->get() : NewLayout(pad);
}

TGamePads::Layout* TGamePads::NewLayout(HANDLE pad)
{
    if (!parser_)
        parser_ = LoadParser();
    if (!parser_->getCaps || !parser_->maxUsageListLength || !parser_->getValueCaps || !parser_->getUsages ||
        !parser_->getUsageValue)
        return nullptr;

    auto layout = std::make_unique<Layout>();
    layout->pad = pad;
    UINT size = 0;
    if (GetRawInputDeviceInfoW(pad, RIDI_PREPARSEDDATA, nullptr, &size) != 0 || size == 0)
        return nullptr;
    layout->preparsed.resize(size);
    if (GetRawInputDeviceInfoW(pad, RIDI_PREPARSEDDATA, layout->preparsed.data(), &size) != size)
        return nullptr;
    const PHIDP_PREPARSED_DATA preparsed = layout->Preparsed();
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
        if (covers(kHat) && !layout->hat)
            layout->hat = field;
        if (covers(kStickY) && !layout->stick)
            layout->stick = field;
        identity.z = identity.z || covers(HID_USAGE_GENERIC_Z);
        identity.rz = identity.rz || covers(HID_USAGE_GENERIC_RZ);
    }
    if (layout->hat) {
        identity.hatMinimum = layout->hat->minimum;
        identity.hatMaximum = layout->hat->maximum;
    }
    identity.buttons = parser_->maxUsageListLength(HidP_Input, kButtons, preparsed);
    layout->buttons = PadButtonsOf(identity);
    return layouts_.emplace_back(std::move(layout)).get();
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
