#pragma once

#include "win32/UniqueHandle.h"
#include "window/PadInput.h"
#include "window/PadLayouts.h"

#include <windows.h>

#include <winternl.h> // NTSTATUS, which the HID headers use

#include <hidusage.h>

#include <hidpi.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <forward_list>
#include <optional>
#include <vector>

// What the game pads' HID reports read as. Each pad's report layout is read on its first report,
// with the HID parser of hid.dll, loaded then; a report equal to the pad's last one is not read
// again.
class TPadReports {
public:
    // Hands take the reading of each report of a RAWHID (its size and count, then the reports)
    // from pad, in turn; none for a pad whose layout cannot be read.
    template <typename Take>
    void Read(HANDLE pad, BYTE* hid, std::size_t size, Take take);
    // Every pad's last report forgotten: the window is no longer in front.
    void ForgetLast()
    {
        for (Layout& known : layouts_)
            known.lastSize = 0;
    }
    void Removed(HANDLE pad)
    {
        layouts_.remove_if([pad](const Layout& known) { return known.pad == pad; });
    }

private:
    struct ValueField {
        USHORT bits;
        LONG minimum, maximum;
    };
    struct Layout {
        HANDLE pad = nullptr;
        std::vector<BYTE> preparsed;
        std::optional<ValueField> hat, stick; // the D-pad, the left stick's vertical axis
        PadButtons buttons;
        // The last report read, unless it was longer than this: a pad may send the same one 250
        // times a second, and the longest pads' reports, over Bluetooth, are 78 bytes.
        std::array<BYTE, 80> last{};
        ULONG lastSize = 0;
        // The parser takes the data by a pointer to change, though it only reads it.
        PHIDP_PREPARSED_DATA Preparsed() const
        {
            return reinterpret_cast<PHIDP_PREPARSED_DATA>(const_cast<BYTE*>(preparsed.data()));
        }
    };
    struct Parser {
        UniqueModule module;
        decltype(&HidP_GetCaps) getCaps = nullptr;
        decltype(&HidP_MaxUsageListLength) maxUsageListLength = nullptr;
        decltype(&HidP_GetValueCaps) getValueCaps = nullptr;
        decltype(&HidP_GetUsages) getUsages = nullptr;
        decltype(&HidP_GetUsageValue) getUsageValue = nullptr;
    };
    static Parser LoadParser(); // a parser without functions where hid.dll cannot be had
    Layout* NewLayout(HANDLE pad);
    Layout* LayoutOf(HANDLE pad)
    {
        for (Layout& known : layouts_)
            if (known.pad == pad)
                return &known;
        return NewLayout(pad);
    }
    PadReading Reading(const Layout& layout, BYTE* report, ULONG size) const;
    std::optional<PadValue> Value(const Layout& layout, USAGE usage, const std::optional<ValueField>& field,
                                  BYTE* report, ULONG size) const;

    std::optional<Parser> parser_;      // loaded on the first report
    std::forward_list<Layout> layouts_; // a few pads at most
};

template <typename Take>
void TPadReports::Read(HANDLE pad, BYTE* hid, std::size_t size, Take take)
{
    constexpr std::size_t kReportsInHid = offsetof(RAWHID, bRawData); // after its size and count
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
        take(Reading(*layout, report, head.dwSizeHid));
    }
}
