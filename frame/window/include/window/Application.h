#pragma once

#include "window/Form.h"
#include "window/FormHost.h"

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The program's application object: its title and icon, its forms, the message loop and the
// error box for errors that event handlers let out.
class TApplication : public TFormHost {
public:
    explicit TApplication(HINSTANCE instance);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void SetTitle(std::wstring title) { title_ = std::move(title); }
    // The program's module: its windows' classes and its resources belong to it.
    HINSTANCE Instance() const noexcept override { return instance_; }
    HICON Icon() const noexcept override { return icon_; }
    HICON SmallIcon() const noexcept override { return smallIcon_; }

    // Makes a form, hidden, with this application as its host and the arguments given after it;
    // the first one made is the main form. Its creation handler runs last.
    template <typename Form, typename... Arguments>
    Form& CreateForm(Arguments&&... arguments);

    // Shows the main form and handles messages until Terminate.
    void Run();
    // Ends the message loop once the running handler returns; no message after it is handled.
    void Terminate() noexcept;

    // Shows the error in flight in the error box; called inside a catch block.
    void HandleException() noexcept override;
    bool FormClosing(const TForm& form) noexcept override;

private:
    HINSTANCE instance_;
    std::wstring title_;
    HICON icon_;
    HICON smallIcon_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::vector<std::unique_ptr<TForm>> forms_;
};

template <typename Form, typename... Arguments>
Form& TApplication::CreateForm(Arguments&&... arguments)
{
    auto form = std::make_unique<Form>(static_cast<TFormHost&>(*this), std::forward<Arguments>(arguments)...);
    Form& created = *form;
    if (!mainForm_)
        mainForm_ = &created;
    forms_.push_back(std::move(form));
    created.DoCreate();
    return created;
}
