#pragma once

#include "window/FormDescription.h"
#include "window/Placement.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject& sender)>;

// Where a control stands in its parent, already scaled, and the scale for its other lengths.
struct TControlPlace {
    HINSTANCE instance; // the program's, which owns the control's class and resources
    HWND parent;
    int id;
    RECT bounds;
    HFONT font;
    LayoutScale scale;
};

// A child window of a form. The form owns it; the window goes with the form's window. The form
// forwards to it what its window tells the form.
class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::wstring& Name() const noexcept { return name_; }
    HWND Handle() const noexcept { return handle_; }
    int TabOrder() const noexcept { return tabOrder_; }

    TNotifyEvent OnClick;
    void Click();

    // Why the control could not load what it shows, for the form to report once it is whole.
    virtual std::exception_ptr LoadFailure() const noexcept { return nullptr; }
    // The form follows the focus by these notifications, to give it back when the window is
    // active again: a control that takes the focus must send one.
    virtual bool TookFocus(WORD) const noexcept { return false; }
    // A notification that the control's window sent the form (WM_COMMAND).
    virtual void Notified(WORD) {}
    // Enter, while the control has the focus.
    virtual void EnterPressed() {}
    // Whether it is a label that names the control beside it (FormControl::label).
    virtual bool NamesItsNeighbour() const noexcept { return false; }

protected:
    explicit TControl(const TComponentSettings& settings);
    HWND handle_ = nullptr;

private:
    std::wstring name_;
    int tabOrder_;
};

// What a line of a form description names as its component's class.
template <typename Control>
std::unique_ptr<TControl> MakeControl(const TComponentSettings& settings, const TControlPlace& place)
{
    return std::make_unique<Control>(settings, place);
}
