#include "window/ProgramHost.h"

#include "win32/Exception.h"
#include "window/ErrorBox.h"

namespace {

HICON LoadProgramIcon(HINSTANCE instance, int metricX, int metricY)
{
    return static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
}

std::wstring Widen(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    return wide;
}

} // namespace

TProgramHost::TProgramHost(HINSTANCE instance)
    : instance_(instance),
      icon_(LoadProgramIcon(instance, SM_CXICON, SM_CYICON)),
      smallIcon_(LoadProgramIcon(instance, SM_CXSMICON, SM_CYSMICON))
{
}

void TProgramHost::SetMainForm(const TForm& form, HWND window) noexcept
{
    mainForm_ = &form;
    mainWindow_ = window;
}

void TProgramHost::Terminate() noexcept
{
    terminated_ = true;
    PostQuitMessage(0);
}

bool TProgramHost::FormClosing(const TForm& form) noexcept
{
    if (&form != mainForm_)
        return false;
    Terminate();
    return true;
}

void TProgramHost::HandleException() noexcept
{
    // Each text is built, not assigned: assigning reaches std::wstring's _M_replace, whose cold
    // half GCC 13 and later link from the run time's own object, with all its other members.
    const std::wstring message = [] {
        try {
            throw;
        } catch (const Exception& error) {
            return error.Message();
        } catch (const std::exception& error) {
            return Widen(error.what());
        } catch (...) {
            return std::wstring(L"Unknown error");
        }
    }();
    // Owned by the main form once it is up, even when another program is in front.
    HWND owner = mainWindow_ && IsWindowVisible(mainWindow_) ? mainWindow_ : GetActiveWindow();
    ShowErrorBox(owner, title_, message);
}
