#pragma once

#include "win32/GdiGuards.h"
#include "win32/UniqueHandle.h"
#include "window/Control.h"
#include "window/FormDescription.h"
#include "window/FormFocus.h"
#include "window/FormHost.h"
#include "window/FormLayout.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TFormPads;
// Defined where the pads are known, so that the form's header needs no HID headers.
struct TFormPadsDeleter {
    void operator()(TFormPads* pads) const noexcept;
};

// A top-level window made from a form description. It stays hidden until Show; closing the
// application's main form ends the application. Its controls answer their own notifications,
// the pads (where the description names what they work) their own messages.
class TForm : public TObject {
public:
    template <typename Form>
    TForm(TFormHost& host, const TFormDescription<Form>& description);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const noexcept { return window_.get(); }
    void Show();
    void Close();

    // What the message loop asks before the dialog keys see a message (TFormFocus::MoveByArrow).
    bool MoveFocusByArrow(const MSG& message) noexcept { return focus_.MoveByArrow(message); }

    // Once the whole form exists: shows why a control could not load what it shows, then runs
    // the creation handler and shows an error it raises.
    void DoCreate() noexcept;

    template <typename Component>
    Component& FindComponent(std::wstring_view name) const;

private:
    void CreateWindowFrom(const TWindowSettings& settings);
    TControl& AddComponent(const TComponentSettings& settings);
    RECT BoundsOf(const TControl& control) const; // in the form's client area
    void ArrangeControls();
    void TakeGamePads(const TPadSettings& pad);
    TControl* ControlOf(HWND window) const;
    TControl& ComponentNamed(std::wstring_view name) const; // raises Exception where there is none

    template <typename Form>
    TNotifyEvent Bind(TNotifyMethod<Form> method)
    {
        return [this, method](TObject& sender) { (static_cast<Form*>(this)->*method)(sender); };
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(WPARAM wParam, LPARAM lParam);

    TFormHost& host_;
    UniqueFont font_;
    FormScale scale_{{1, 1}, std::nullopt};
    bool reportedBeforeShown_ = false; // an error box of the creation stood open: place it anew at Show
    TFormFocus focus_;
    TNotifyEvent onCreate_;
    std::vector<std::unique_ptr<TControl>> components_;
    std::unique_ptr<TFormPads, TFormPadsDeleter> pads_;
    UniqueWindow window_; // declared last: the window and its controls go before the objects above
};

template <typename Form>
TForm::TForm(TFormHost& host, const TFormDescription<Form>& description) : host_(host)
{
    CreateWindowFrom(description.window);
    for (const auto& component : description.components) {
        TControl& control = AddComponent(component.settings);
        if (component.onClick)
            control.OnClick = Bind(component.onClick);
    }
    ArrangeControls();
    TakeGamePads(description.pad);
    if (description.onCreate)
        onCreate_ = Bind(description.onCreate);
}

template <typename Component>
Component& TForm::FindComponent(std::wstring_view name) const
{
    return dynamic_cast<Component&>(ComponentNamed(name));
}
