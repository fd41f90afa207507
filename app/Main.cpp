/*
 * Makes the application, then the main form from its description, and runs it; an exception while
 * the form is made gives exit code 1.
 */
#include "MainForm.h"
#include "MainFormDescription.h"

#include "window/Application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    TApplication application(instance);
    // The error boxes carry the main window's caption.
    application.SetTitle(kMainFormDescription.window.caption);
    try {
        MainForm = &application.CreateForm<TMainForm>(kMainFormDescription);
    } catch (...) {
        application.ShowException();
        return 1;
    }
    application.Run();
    return 0;
}
