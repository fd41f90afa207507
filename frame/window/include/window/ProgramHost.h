#pragma once

#include "window/FormHost.h"

#include <windows.h>

#include <string>
#include <utility>

// The application's side of its forms: its module, its icons, its title, the error box for
// errors that event handlers let out, and the end of the message loop when the main form closes.
class TProgramHost final : public TFormHost {
public:
    explicit TProgramHost(HINSTANCE instance);
    TProgramHost(const TProgramHost&) = delete;
    TProgramHost& operator=(const TProgramHost&) = delete;

    HINSTANCE Instance() const noexcept override { return instance_; }
    HICON Icon() const noexcept override { return icon_; }
    HICON SmallIcon() const noexcept override { return smallIcon_; }
    void SetTitle(std::wstring title) { title_ = std::move(title); }

    // The first form made is the main form; its window owns the error boxes once it is shown.
    void SetMainForm(const TForm& form, HWND window) noexcept;

    bool Terminated() const noexcept { return terminated_; }
    // Ends the message loop once the running handler returns; no message after it is handled.
    void Terminate() noexcept;

    void HandleException() noexcept override;
    bool FormClosing(const TForm& form) noexcept override;

private:
    HINSTANCE instance_;
    std::wstring title_;
    HICON icon_;
    HICON smallIcon_;
    const TForm* mainForm_ = nullptr;
    HWND mainWindow_ = nullptr;
    bool terminated_ = false;
};
