/*
 * Shows the first form as the main one and pumps the thread's messages until the host reports
 * termination or WM_QUIT arrives.
 */
#include "window/Application.h"

#include <commctrl.h>

TApplication::TApplication(HINSTANCE instance) : host_(instance)
{
    const INITCOMMONCONTROLSEX classes{.dwSize = sizeof(classes), .dwICC = ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&classes);
}

void TApplication::Run()
{
    if (forms_.empty())
        return;
    TForm& mainForm = *forms_.front();
    mainForm.Show();
    MSG message;
    while (!host_.Terminated()) {
        while (!host_.Terminated() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return;
            if (mainForm.MoveFocusByArrow(message) || IsDialogMessageW(mainForm.Handle(), &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // A handler may have ended the program while the queue drained; waiting then could block
        // until another message came.
        if (!host_.Terminated())
            WaitMessage();
    }
}
