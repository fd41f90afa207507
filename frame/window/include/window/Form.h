#pragma once

#include "win32/Exception.h"
#include "win32/GdiGuards.h"
#include "window/Controls.h"
#include "window/FormDescription.h"
#include "window/FormHost.h"
#include "window/FormLayout.h"
#include "window/PadInput.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

using UniqueWindow = UniqueHandle<HWND, &DestroyWindow>;

class TGamePads;
// Declared here and defined with the pads, so that the form's header needs no HID headers.
struct TGamePadsDeleter {
    void operator()(TGamePads* pads) const noexcept;
};

// A top-level window made from a form description. It stays hidden until Show; closing the
// application's main form ends the application.
class TForm : public TObject {
public:
    template <typename Form>
    TForm(TFormHost& host, const TFormDescription<Form>& description);
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const noexcept { return window_.get(); }
    void Show();
    void Close();

    // An arrow key on a control that does not use the arrows (a button) moves the focus to the
    // next or the previous control in tab order, as Tab and Shift+Tab do. True when the key was
    // such a key, which the dialog keys then need not see.
    bool MoveFocusByArrow(const MSG& message);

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
    TControl* ControlOf(HWND window) const;
    void NoteFocus();
    void GiveFocusBack();
    void TakeGamePads(); // where the description names what a pad works
    void HandlePadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Apply(const PadReaction& reaction);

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
    HWND focused_ = nullptr; // the control that took the focus last
    TNotifyEvent onCreate_;
    std::vector<std::unique_ptr<TControl>> components_;
    TComboBoxEx* padList_ = nullptr;
    TButton* padButton_ = nullptr;
    std::unique_ptr<TGamePads, TGamePadsDeleter> pads_;
    UniqueWindow window_; // declared last: the window and its controls go before the objects above
};

template <typename Form>
TForm::TForm(TFormHost& host, const TFormDescription<Form>& description) : host_(host)
{
    CreateWindowFrom(description.window);
    for (const auto& component : description.components) {
        TControl& control = AddComponent(component.settings);
        if (component.onClick)
            dynamic_cast<TButton&>(control).OnClick = Bind(component.onClick);
    }
    ArrangeControls();
    if (description.pad.list)
        padList_ = &FindComponent<TComboBoxEx>(description.pad.list);
    if (description.pad.button)
        padButton_ = &FindComponent<TButton>(description.pad.button);
    TakeGamePads();
    if (description.onCreate)
        onCreate_ = Bind(description.onCreate);
}

template <typename Component>
Component& TForm::FindComponent(std::wstring_view name) const
{
    for (const auto& component : components_)
        if (component->Name() == name)
            return dynamic_cast<Component&>(*component);
    throw Exception(L"The form description has no such component");
}
