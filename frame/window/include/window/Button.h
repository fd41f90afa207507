/*
 * Treats Enter as a click and recognises focus by BN_SETFOCUS, which Windows sends only with the
 * BS_NOTIFY style.
 */
#pragma once

#include "window/Control.h"

class TButton : public TControl {
public:
    TButton(const TComponentSettings& settings, const TControlPlace& place);
    bool TookFocus(WORD notification) const noexcept override { return notification == BN_SETFOCUS; }
    void Notified(WORD notification) override;
    void EnterPressed() override { Click(); }
};
