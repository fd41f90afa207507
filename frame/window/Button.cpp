#include "window/Button.h"

#include "ChildWindow.h"

#include <commctrl.h>

TButton::TButton(const TComponentSettings& settings, const TControlPlace& place) : TControl(settings)
{
    // BS_NOTIFY: the button tells the form when it takes the focus.
    handle_ =
        CreateChild(WC_BUTTONW, settings.text, BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, place, HeightOf(place.bounds));
}

void TButton::Notified(WORD notification)
{
    if (notification == BN_CLICKED)
        Click();
}
