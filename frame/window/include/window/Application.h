#pragma once

#include "window/Form.h"
#include "window/ProgramHost.h"

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The program's application object: its forms and the message loop; what the forms share of it
// is its host (TProgramHost).
class TApplication {
public:
    explicit TApplication(HINSTANCE instance);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void SetTitle(std::wstring title) { host_.SetTitle(std::move(title)); }

    // Makes a form, hidden, with this application's host and the arguments given after it; the
    // first one made is the main form. Its creation handler runs last.
    template <typename Form, typename... Arguments>
    Form& CreateForm(Arguments&&... arguments);

    // Shows the main form and handles messages until the host is terminated.
    void Run();

    // Shows the error in flight in the error box; called inside a catch block.
    void ShowException() noexcept { host_.HandleException(); }

private:
    TProgramHost host_;
    std::vector<std::unique_ptr<TForm>> forms_; // the main form first; last: the forms go before their host
};

template <typename Form, typename... Arguments>
Form& TApplication::CreateForm(Arguments&&... arguments)
{
    auto form = std::make_unique<Form>(static_cast<TFormHost&>(host_), std::forward<Arguments>(arguments)...);
    Form& created = *form;
    if (forms_.empty())
        host_.SetMainForm(created, created.Handle());
    forms_.push_back(std::move(form));
    created.DoCreate();
    return created;
}
