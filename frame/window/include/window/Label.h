#pragma once

#include "window/Control.h"

// As wide and high as its text in its font, as a frame's label is by default: a larger font
// makes it grow rather than wrap or cut its text.
class TLabel : public TControl {
public:
    TLabel(const TComponentSettings& settings, const TControlPlace& place);
    bool NamesItsNeighbour() const noexcept override { return true; }
};
