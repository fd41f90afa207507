/*
 * Holds what controls share; a click without a handler does nothing.
 */
#include "window/Control.h"

TControl::TControl(const TComponentSettings& settings) : name_(settings.name), tabOrder_(settings.tabOrder) {}

void TControl::Click()
{
    if (OnClick)
        OnClick(*this);
}
