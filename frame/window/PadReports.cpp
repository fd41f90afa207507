#include "PadReports.h"

#include "win32/SystemFunction.h"

#include <algorithm>
#include <span>

namespace {

constexpr USAGE kDesktop = HID_USAGE_PAGE_GENERIC;
constexpr USAGE kButtons = HID_USAGE_PAGE_BUTTON;
constexpr USAGE kHat = HID_USAGE_GENERIC_HATSWITCH;
constexpr USAGE kStickY = HID_USAGE_GENERIC_Y;

} // namespace

TPadReports::Parser TPadReports::LoadParser()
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

TPadReports::Layout* TPadReports::NewLayout(HANDLE pad)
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

std::optional<PadValue> TPadReports::Value(const Layout& layout, USAGE usage, const std::optional<ValueField>& field,
                                           BYTE* report, ULONG size) const
{
    if (!field)
        return std::nullopt;
    ULONG bits = 0;
    if (parser_->getUsageValue(HidP_Input, kDesktop, 0, usage, &bits, layout.Preparsed(),
                               reinterpret_cast<PCHAR>(report), size) != HIDP_STATUS_SUCCESS)
        return std::nullopt;
    return PadValueOf(bits, field->bits, field->minimum, field->maximum);
}

PadReading TPadReports::Reading(const Layout& layout, BYTE* report, ULONG size) const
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
