// Which buttons of each pad confirm and start, from what raw input tells of the pad.
#include "window/PadLayouts.h"

#include <gtest/gtest.h>

namespace {

// The Xbox-style pad of the XInput drivers: ten buttons, Z for both triggers, a hat of 1 to 8.
constexpr PadIdentity XInputStyle(unsigned short vendor, unsigned short product)
{
    // Ten buttons, Z without a second trigger axis and a hat of 1 to 8 mark the driver only
    // together. Two cases below change one of these marks each and expect another layout.
    return {vendor, product, 10, true, false, 1, 8};
}

// Buttons count from 1, and 0 means that the pad has none for that use. The driver's shape
// outranks vendor and product: 0x054C with 0x05C4 gives {1, 8} in that shape, but {2, 10} with 14
// buttons and its own descriptor. An unknown maker's pad with ten buttons or more gets start on 10
// and no confirm, while an unlisted product of Sony, Microsoft or Nintendo gets neither, however
// many buttons it has.
TEST(PadLayouts, EachFamilyConfirmsAndStartsWithItsOwnButtons)
{
    const struct {
        const char* what;
        PadIdentity pad;
        PadButtons expected;
    } cases[] = {
        {"an Xbox 360 pad behind the XInput driver", XInputStyle(0x045E, 0x028E), {1, 8}},
        {"a DualShock 4 that Wine 8 maps through SDL: the driver's layout, whatever the maker",
         XInputStyle(0x054C, 0x05C4),
         {1, 8}},
        {"an unknown maker's pad behind the XInput driver", XInputStyle(0x1234, 0x5678), {1, 8}},
        {"Steam's virtual pad on Wine's SDL bus", {0x28DE, 0x11FF, 20, true, true, 1, 8}, {1, 8}},
        {"a DualShock 4 with its own descriptor", {0x054C, 0x09CC, 14, true, true, 0, 7}, {2, 10}},
        {"the first DualShock 4", {0x054C, 0x05C4, 14, true, true, 0, 7}, {2, 10}},
        {"the DualShock 4's wireless adapter", {0x054C, 0x0BA0, 14, true, true, 0, 7}, {2, 10}},
        {"a DualSense", {0x054C, 0x0CE6, 15, true, true, 0, 7}, {2, 10}},
        {"a DualSense Edge", {0x054C, 0x0DF2, 15, true, true, 0, 7}, {2, 10}},
        {"an Xbox Series pad over Bluetooth", {0x045E, 0x0B13, 15, true, true, 1, 8}, {1, 12}},
        {"a Switch Pro pad", {0x057E, 0x2009, 16, true, true, 0, 7}, {2, 10}},
        {"a generic USB pad: start only", {0x0079, 0x0011, 10, false, false, 0, -1}, {0, 10}},
        {"a generic pad with more buttons: start only", {0x046D, 0xC216, 12, true, true, 0, 7}, {0, 10}},
        {"a generic pad with fewer than ten buttons: neither", {0x0079, 0x0006, 8, false, false, 0, 7}, {}},
        {"another Sony pad: not guessed", {0x054C, 0x0268, 19, true, true, 0, -1}, {}},
        {"another Microsoft pad with its own descriptor: not guessed", {0x045E, 0x02FD, 16, true, true, 1, 8}, {}},
        {"another Nintendo pad: not guessed", {0x057E, 0x2006, 16, false, false, 0, 7}, {}},
        {"ten buttons and Z, but both triggers' axes: not the driver's",
         {0x1234, 0x5678, 10, true, true, 1, 8},
         {0, 10}},
        {"ten buttons and Z, but a hat of 0 to 7: not the driver's", {0x045E, 0x0B13, 10, true, false, 0, 7}, {1, 12}},
        {"a product number of 0 is no product of a line", {0x054C, 0x0000, 14, true, true, 0, 7}, {}},
    };
    for (const auto& c : cases) {
        // Needs nothing but the identity, so the cases are independent and may stand in any order.
        const PadButtons buttons = PadButtonsOf(c.pad);
        EXPECT_EQ(buttons.confirm, c.expected.confirm) << c.what;
        EXPECT_EQ(buttons.start, c.expected.start) << c.what;
    }
}

} // namespace
