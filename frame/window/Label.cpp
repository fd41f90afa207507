/*
 * Creates a static control exactly as large as its text on one line, measured in the place's font
 * before the window exists.
 */
#include "window/Label.h"

#include "ChildWindow.h"
#include "win32/GdiGuards.h"

#include <commctrl.h>

namespace {

SIZE TextExtent(HFONT font, const wchar_t* text)
{
    WindowDc dc(nullptr);
    SelectedObject selected(dc.get(), font);
    RECT extent{};
    // DT_NOPREFIX matches the control's SS_NOPREFIX, so that an ampersand is measured as it is
    // drawn.
    DrawTextW(dc.get(), text, -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {extent.right, extent.bottom};
}

} // namespace

TLabel::TLabel(const TComponentSettings& settings, const TControlPlace& place) : TControl(settings)
{
    const SIZE text = TextExtent(place.font, settings.text);
    TControlPlace fitted = place;
    fitted.bounds.right = place.bounds.left + text.cx;
    fitted.bounds.bottom = place.bounds.top + text.cy;
    handle_ = CreateChild(WC_STATICW, settings.text, SS_LEFTNOWORDWRAP | SS_NOPREFIX, fitted, text.cy);
}
