#pragma once

#include "window/FormDescription.h"
#include "window/JpegImage.h"
#include "window/Placement.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <string>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject& sender)>;

// A child window of a form. The form owns it; the window goes with the form's window.
class TControl : public TObject {
public:
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::wstring& Name() const noexcept { return name_; }
    HWND Handle() const noexcept { return handle_; }
    int TabOrder() const noexcept { return tabOrder_; }
    // Why the control could not load what it shows, for the form to report once it is whole.
    virtual std::exception_ptr LoadFailure() const noexcept { return nullptr; }
    // Whether the notification that the control sent its parent says that it took the focus.
    // A control that takes the focus must send such a notification and answer true for it: the
    // form follows the focus by them, to give it back when the window is active again. A button
    // sends BN_SETFOCUS only with the BS_NOTIFY style; a combo box sends CBN_SETFOCUS.
    virtual bool TookFocus(WORD) const noexcept { return false; }

protected:
    TControl(const TComponentSettings& settings) : name_(settings.name), tabOrder_(settings.tabOrder) {}
    HWND handle_ = nullptr;

private:
    std::wstring name_;
    int tabOrder_;
};

// Where a control stands in its parent, already scaled, and the scale for its other lengths.
struct TControlPlace {
    HINSTANCE instance; // the program's, which owns the control's class and resources
    HWND parent;
    int id;
    RECT bounds;
    HFONT font;
    LayoutScale scale;
};

// As wide and high as its text in its font, as a frame's label is by default: a larger font
// makes it grow rather than wrap or cut its text.
class TLabel : public TControl {
public:
    TLabel(const TComponentSettings& settings, const TControlPlace& place);
};

class TButton : public TControl {
public:
    TButton(const TComponentSettings& settings, const TControlPlace& place);
    bool TookFocus(WORD notification) const noexcept override { return notification == BN_SETFOCUS; }
    TNotifyEvent OnClick;
    void Click();
};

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

// The picture of the program's resources that the settings name, drawn at the control's size
// (see TJPEGImage). A picture that cannot be shown leaves the control empty.
class TImage : public TControl {
public:
    TImage(const TComponentSettings& settings, const TControlPlace& place);
    std::exception_ptr LoadFailure() const noexcept override { return loadFailure_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    void Paint() noexcept;

    TJPEGImage picture_;
    std::exception_ptr loadFailure_;
};
