#pragma once

#include "window/Control.h"

class TComboBoxEx : public TControl {
public:
    TComboBoxEx(const TComponentSettings& settings, const TControlPlace& place);
    bool TookFocus(WORD notification) const noexcept override { return notification == CBN_SETFOCUS; }
    // The selected position, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // One entry up (-1) or down (+1), as the arrow keys go, no further than the first or the last.
    void Step(int by);
};
