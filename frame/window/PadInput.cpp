/*
 * Turns pad values into directions, and successive readings into steps, presses and timer
 * requests. Read compares a pad's reading with its previous one, so that a held button acts once,
 * while Tick repeats the direction held on the one pad in repeating_. The caller runs the timer as
 * each reaction's timer and stopTimer ask.
 */
#include "window/PadInput.h"

#include <algorithm>

PadValue PadValueOf(unsigned long bits, unsigned bitSize, long minimum, long maximum)
{
    if (bitSize == 0 || bitSize >= 32)
        return {static_cast<long>(bits), minimum, maximum};
    const unsigned long mask = (1UL << bitSize) - 1;
    bits &= mask;
    // An inverted range is taken as unsigned: 8 bits with 0 to -1 become 0 to 255.
    if (maximum < minimum)
        return {static_cast<long>(bits), 0, static_cast<long>(mask)};
    if (minimum >= 0)
        return {static_cast<long>(bits), minimum, maximum};
    const unsigned long sign = 1UL << (bitSize - 1);
    // Extends the sign: for 8 bits, 255 ^ 128 is 127, less 128 is -1.
    return {static_cast<long>(bits ^ sign) - static_cast<long>(sign), minimum, maximum};
}

int HatDirection(PadValue hat)
{
    if (hat.value < hat.minimum || hat.value > hat.maximum)
        return 0;
    // Eight positions from up, clockwise: up, up-right ... up-left.
    const long position = (hat.value - hat.minimum) * 8 / (hat.maximum - hat.minimum + 1);
    // A hat of 0 to 3 gives positions 0, 2, 4 and 6, so the same tests serve it.
    if (position == 0 || position == 1 || position == 7)
        return -1;
    if (position >= 3 && position <= 5)
        return 1;
    return 0;
}

int StickDirection(PadValue stick)
{
    // Doubled, so that the centre of a range of an even number of values is exact.
    const long long offset = 2LL * stick.value - stick.minimum - stick.maximum;
    const long long half = static_cast<long long>(stick.maximum) - stick.minimum;
    // The stick must pass half the way to its end: in 0 to 255, 63 is up, 64 to 191 rest, and 192
    // is down.
    if (2 * offset < -half)
        return -1;
    if (2 * offset > half)
        return 1;
    return 0;
}

PadReading& PadInput::HeldBy(Pad pad)
{
    const auto known = std::ranges::find(held_, pad, &std::pair<Pad, PadReading>::first);
    return known != held_.end() ? known->second : held_.emplace_back(pad, PadReading{}).second;
}

PadReaction PadInput::Read(Pad pad, PadReading reading)
{
    PadReading& held = HeldBy(pad);
    const PadReading before = std::exchange(held, reading);
    PadReaction reaction;
    reaction.confirm = reading.confirm && !before.confirm;
    reaction.press = reaction.confirm || (reading.start && !before.start);
    if (reading.direction == before.direction)
        return reaction;
    if (reading.direction != 0) {
        reaction.step = reading.direction;
        reaction.timer = kPadFirstRepeat;
        // The latest pad to change direction takes the repeat over from any other.
        repeating_ = pad;
        firstRepeat_ = true;
    } else if (repeating_ == pad) {
        repeating_.reset();
        reaction.stopTimer = true;
    }
    return reaction;
}

PadReaction PadInput::Removed(Pad pad)
{
    std::erase_if(held_, [pad](const auto& held) { return held.first == pad; });
    PadReaction reaction;
    if (repeating_ == pad) {
        repeating_.reset();
        reaction.stopTimer = true;
    }
    return reaction;
}

PadReaction PadInput::Tick()
{
    PadReaction reaction;
    // A tick may still be queued after the timer was stopped; it must not step.
    if (!repeating_) {
        reaction.stopTimer = true;
        return reaction;
    }
    reaction.step = HeldBy(*repeating_).direction;
    if (firstRepeat_) {
        firstRepeat_ = false;
        reaction.timer = kPadRepeat;
    }
    return reaction;
}

PadReaction PadInput::Release()
{
    // With nothing remembered, a button still down at the next Read counts as newly pressed.
    held_.clear();
    PadReaction reaction;
    reaction.stopTimer = repeating_.has_value();
    repeating_.reset();
    return reaction;
}
