#include "window/Application.h"

#include "win32/Exception.h"
#include "window/ErrorBox.h"

#include <commctrl.h>

namespace {

HICON LoadProgramIcon(HINSTANCE instance, int metricX, int metricY)
{
    return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(metricX),
                                         GetSystemMetrics(metricY), LR_SHARED));
}

std::wstring Widen(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    return wide;
}

} // namespace

TApplication::TApplication(HINSTANCE instance)
    : instance_(instance),
      icon_(LoadProgramIcon(instance, SM_CXICON, SM_CYICON)),
      smallIcon_(LoadProgramIcon(instance, SM_CXSMICON, SM_CYSMICON))
{
    const INITCOMMONCONTROLSEX classes{.dwSize = sizeof(classes), .dwICC = ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&classes);
}

TApplication::~TApplication()
{
    forms_.clear();
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainForm_->Show();
    MSG message;
    while (!terminated_) {
        while (!terminated_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            if (mainForm_->MoveFocusByArrow(message) || IsDialogMessageW(mainForm_->Handle(), &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!terminated_)
            WaitMessage();
    }
}

void TApplication::Terminate() noexcept
{
    terminated_ = true;
    PostQuitMessage(0);
}

bool TApplication::FormClosing(const TForm& form) noexcept
{
    if (&form != mainForm_)
        return false;
    Terminate();
    return true;
}

void TApplication::HandleException() noexcept
{
    std::wstring message;
    try {
        throw;
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = Widen(error.what());
    } catch (...) {
        message = L"Unknown error";
    }
    // Owned by the main form once it is up, even when another program is in front.
    HWND owner = mainForm_ && IsWindowVisible(mainForm_->Handle()) ? mainForm_->Handle() : GetActiveWindow();
    ShowErrorBox(owner, title_, message);
}
