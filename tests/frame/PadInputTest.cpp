// What a game pad's readings come to, apart from any device or window.
#include "window/PadInput.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A negative minimum makes the bits signed: 0xF in 4 bits is 15 - 16 = -1. A maximum below the
// minimum, as in 0 to -1, is replaced by the full range of the bit size, here 0 to 255, so 0xC0
// stays 192. Bits beyond the size are dropped first: 0x1C0 in 8 bits is 0xC0.
TEST(PadDirections, AValueIsReadInItsLogicalRange)
{
    const struct {
        const char* what;
        unsigned long bits;
        unsigned bitSize;
        long minimum, maximum;
        PadValue expected;
    } cases[] = {
        {"an unsigned byte", 0xC0, 8, 0, 255, {0xC0, 0, 255}},
        {"a signed 16-bit value below zero", 0x8000, 16, -32768, 32767, {-32768, -32768, 32767}},
        {"a signed 16-bit value above zero", 0x7FFF, 16, -32768, 32767, {32767, -32768, 32767}},
        {"a signed 4-bit value", 0xF, 4, -8, 7, {-1, -8, 7}},
        {"255 written as 0xFF, read as -1: the byte's own range", 0xC0, 8, 0, -1, {0xC0, 0, 255}},
        {"bits above the value's own are left out", 0x1C0, 8, 0, 255, {0xC0, 0, 255}},
        {"a 32-bit value is its bits", 0x7FFFFFFF, 32, 0, 0x7FFFFFFF, {0x7FFFFFFF, 0, 0x7FFFFFFF}},
    };
    for (const auto& c : cases) {
        const PadValue value = PadValueOf(c.bits, c.bitSize, c.minimum, c.maximum);
        EXPECT_EQ(value.value, c.expected.value) << c.what;
        EXPECT_EQ(value.minimum, c.expected.minimum) << c.what;
        EXPECT_EQ(value.maximum, c.expected.maximum) << c.what;
    }
}

// Places count clockwise from the minimum, so 5 in 1..8 is the same place as 4 in 0..7: down. The
// width of the range matters as well: 2 is down among the four places of 0..3, but right among the
// eight of 0..7.
TEST(PadDirections, TheHatPointsUpOrDownFromItsThreeUpperOrLowerPlacesAndRestsOutsideItsRange)
{
    const struct {
        PadValue hat;
        int expected;
    } cases[] = {
        {{0, 0, 7}, -1}, {{1, 0, 7}, -1}, {{7, 0, 7}, -1}, // up, up-right, up-left
        {{2, 0, 7}, 0},  {{6, 0, 7}, 0},                   // right, left
        {{3, 0, 7}, 1},  {{4, 0, 7}, 1},  {{5, 0, 7}, 1},  // down-right, down, down-left
        {{8, 0, 7}, 0},  {{15, 0, 7}, 0}, {{-1, 0, 7}, 0}, // at rest
        {{1, 1, 8}, -1}, {{5, 1, 8}, 1},  {{0, 1, 8}, 0},  // an Xbox pad's range: 1 is up, 0 at rest
        {{2, 0, 3}, 1},  {{1, 0, 3}, 0},                   // four places: up, right, down, left
    };
    for (const auto& c : cases)
        EXPECT_EQ(HatDirection(c.hat), c.expected) << c.hat.value << " in " << c.hat.minimum << ".." << c.hat.maximum;
}

// The limits follow from the range. In 0..255 the centre is 127.5 and half the way is 63.75, so up
// ends at 63.75 and down begins at 191.25: 63 and 192 count, 64 and 191 do not. In the signed
// range half the way is 16383.75, which -16000 does not reach.
TEST(PadDirections, TheStickCountsBeyondHalfItsWayFromTheCentreEitherWay)
{
    const struct {
        PadValue stick;
        int expected;
    } cases[] = {
        {{0, 0, 255}, -1},
        {{63, 0, 255}, -1},
        {{64, 0, 255}, 0},
        {{128, 0, 255}, 0},
        {{191, 0, 255}, 0},
        {{192, 0, 255}, 1},
        {{255, 0, 255}, 1},
        {{-32768, -32768, 32767}, -1},
        {{-16000, -32768, 32767}, 0},
        {{0, -32768, 32767}, 0},
        {{20000, -32768, 32767}, 1},
        {{65535, 0, 65535}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StickDirection(c.stick), c.expected)
            << c.stick.value << " in " << c.stick.minimum << ".." << c.stick.maximum;
}

// Only the addresses count: two elements of one array are sure to differ, so they can stand for
// two pads. The values are never read.
const int kPads[2]{};
const PadInput::Pad kFirst = &kPads[0], kSecond = &kPads[1];

// No new interval, which is not the same as stopTimer: after the first repeat has set kPadRepeat,
// later ticks expect this value and the timer runs on.
constexpr std::nullopt_t kNoTimer = std::nullopt;

// Compares member by member with EXPECT, so one run shows every member that differs, each labelled
// with the row's text.
void ExpectReaction(const PadReaction& reaction, const PadReaction& expected, const char* what)
{
    EXPECT_EQ(reaction.step, expected.step) << what;
    EXPECT_EQ(reaction.press, expected.press) << what;
    EXPECT_EQ(reaction.timer, expected.timer) << what;
    EXPECT_EQ(reaction.stopTimer, expected.stopTimer) << what;
    EXPECT_EQ(reaction.confirm, expected.confirm) << what;
}

// The rows are one story told to one PadInput, so each expectation rests on the rows before it.
// The repeat belongs to the pad that stepped last: once the second pad's up has taken it over,
// letting the first go changes nothing, and only unplugging the second stops the timer. A row
// added or moved in the middle can change what the later ones must expect.
TEST(PadInput, StepsAndPressesAsTheyAreTakenUpAndRepeatsTheLastHeldDirection)
{
    enum class Event { Read, Tick, Removed, Release };
    const struct Row {
        const char* what;
        Event event;
        // Used by Read and Removed only. Tick rows name a pad just to fill the column: the tick
        // after the second pad's up names the first, yet steps up.
        PadInput::Pad pad;
        PadReading reading;
        // Members left out at the end take PadReaction's defaults, so {} expects no step, press,
        // confirmation or change to the timer.
        PadReaction expected;
    } rows[] = {
        {"down steps at once, and the repeat waits", Event::Read, kFirst, {1}, {1, false, kPadFirstRepeat, false}},
        {"held, the same report again does nothing", Event::Read, kFirst, {1}, {}},
        {"the first repeat, then the faster ones", Event::Tick, kFirst, {}, {1, false, kPadRepeat, false}},
        {"a repeat", Event::Tick, kFirst, {}, {1, false, kNoTimer, false}},
        {"confirm taken up while down is held presses and confirms",
         Event::Read,
         kFirst,
         {1, true},
         {0, true, kNoTimer, false, true}},
        {"confirm still held does neither again", Event::Read, kFirst, {1, true}, {}},
        {"start taken up beside it presses, but confirms nothing",
         Event::Read,
         kFirst,
         {1, true, true},
         {0, true, kNoTimer, false, false}},
        {"both let go: nothing", Event::Read, kFirst, {1}, {}},
        {"another pad's up takes the repeat over", Event::Read, kSecond, {-1}, {-1, false, kPadFirstRepeat, false}},
        {"the first pad let go leaves the other's repeat", Event::Read, kFirst, {0}, {}},
        {"it repeats up", Event::Tick, kFirst, {}, {-1, false, kPadRepeat, false}},
        {"the repeating pad unplugged stops it", Event::Removed, kSecond, {}, {0, false, kNoTimer, true}},
        {"a late tick stops the timer too", Event::Tick, kFirst, {}, {0, false, kNoTimer, true}},
        {"straight from up to down steps down", Event::Read, kFirst, {-1}, {-1, false, kPadFirstRepeat, false}},
        {"and down again", Event::Read, kFirst, {1}, {1, false, kPadFirstRepeat, false}},
        {"the window left behind lets every pad go", Event::Release, nullptr, {}, {0, false, kNoTimer, true}},
        {"down held as the window comes back steps", Event::Read, kFirst, {1}, {1, false, kPadFirstRepeat, false}},
        {"let go, the repeat stops", Event::Read, kFirst, {0}, {0, false, kNoTimer, true}},
        {"start alone presses", Event::Read, kFirst, {0, false, true}, {0, true, kNoTimer, false}},
        {"nothing held: letting go stops nothing", Event::Release, nullptr, {}, {}},
    };
    // Made once, outside the loop, because the held direction, the buttons and the repeat must
    // carry over from row to row.
    PadInput input;
    for (const Row& row : rows) {
        switch (row.event) {
        case Event::Read:
            ExpectReaction(input.Read(row.pad, row.reading), row.expected, row.what);
            break;
        case Event::Tick:
            ExpectReaction(input.Tick(), row.expected, row.what);
            break;
        case Event::Removed:
            ExpectReaction(input.Removed(row.pad), row.expected, row.what);
            break;
        case Event::Release:
            ExpectReaction(input.Release(), row.expected, row.what);
            break;
        }
    }
}

} // namespace
