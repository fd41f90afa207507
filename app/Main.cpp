#include "MainForm.h"

#include "frame/Application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    TApplication application(instance);
    application.SetTitle(L"Korvane : Launcher");
    try {
        MainForm = &application.CreateForm<TMainForm>();
    } catch (...) {
        application.HandleException();
        return 1;
    }
    application.Run();
    return 0;
}
