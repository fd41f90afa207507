#include "GamePads.h"

#include "window/RawInputBlocks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>

namespace {

constexpr USAGE kDesktop = HID_USAGE_PAGE_GENERIC;
// Where a pad's reports start in its input: a pad's input is shorter than RAWINPUT, whose union is
// as long as a mouse's.
constexpr std::size_t kHidStart = offsetof(RAWINPUT, data.hid.bRawData);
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
    reports_.Read(pad, hid, size, [&](const PadReading& reading) { reactions_.push_back(input_.Read(pad, reading)); });
}

PadReaction TGamePads::Release()
{
    reports_.ForgetLast();
    return input_.Release();
}

PadReaction TGamePads::DeviceChanged(WPARAM change, HANDLE pad)
{
    if (change != GIDC_REMOVAL)
        return {};
    reports_.Removed(pad);
    return input_.Removed(pad);
}
