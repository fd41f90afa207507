// The frame's form and application object in this process: what no other program can watch.
#include "window/Form.h"
#include "support/WaitUntil.h"
#include "win32/Exception.h"
#include "window/Application.h"
#include "window/Button.h"
#include "window/ComboBoxEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TTestForm : public TForm {
public:
    explicit TTestForm(TFormHost& host);
    void FailClick(TObject&) { throw Exception(L"The handler failed"); }
    HWND Button() const { return FindComponent<TButton>(L"Button1").Handle(); }
    HWND List() const { return FindComponent<TComboBoxEx>(L"List1").Handle(); }
};

const wchar_t* const kItems[] = {L"One", L"Two"};

const TComponentDescription<TTestForm> kComponents[] = {
    {{.make = MakeControl<TButton>,
      .name = L"Button1",
      .left = 8,
      .top = 8,
      .width = 75,
      .height = 25,
      .text = L"Fail",
      .tabOrder = 0},
     &TTestForm::FailClick},
    {{.make = MakeControl<TComboBoxEx>,
      .name = L"List1",
      .left = 90,
      .top = 8,
      .width = 100,
      .height = 25,
      .items = kItems,
      .tabOrder = 1,
      .itemHeight = 16,
      .dropDownCount = 4}},
};

const TFormDescription<TTestForm> kDescription{
    .window = {.className = L"TTestForm",
               .caption = L"Frame test",
               .clientWidth = 200,
               .clientHeight = 50,
               .fontName = L"System",
               .fontHeight = -13,
               .designTextHeight = 16},
    .onCreate = nullptr,
    .components = kComponents,
};

TTestForm::TTestForm(TFormHost& host) : TForm(host, kDescription) {}

bool FocusIn(HWND control)
{
    HWND focus = GetFocus();
    return focus == control || IsChild(control, focus);
}

class FormTest : public testing::Test {
protected:
    FormTest() : application_(GetModuleHandleW(nullptr)), form_(application_.CreateForm<TTestForm>())
    {
        application_.SetTitle(L"Frame test");
        form_.Show();
        EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == form_.Handle(); }))
            << "the form did not come to the front";
    }

    TApplication application_;
    TTestForm& form_;
};

// A plain top-level window of this thread.
UniqueWindow OtherWindow()
{
    return UniqueWindow(CreateWindowExW(0, L"STATIC", L"Other window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200,
                                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
}

// The owner of the error box that the thread shows next, read while the box is open; the box is
// then closed.
HWND g_boxOwner = nullptr;

BOOL CALLBACK NoteBox(HWND window, LPARAM) noexcept
{
    wchar_t windowClass[16] = {};
    GetClassNameW(window, windowClass, static_cast<int>(std::size(windowClass)));
    if (std::wstring_view(windowClass) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    g_boxOwner = GetWindow(window, GW_OWNER);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) noexcept
{
    EnumThreadWindows(GetCurrentThreadId(), NoteBox, 0);
}

// Another window of the launcher's own thread is active, as when a second window of the program
// were in front: the box for an error of the main form still belongs to the main form.
TEST_F(FormTest, AnErrorBoxBelongsToTheMainFormWhileAnotherWindowOfTheThreadIsActive)
{
    const UniqueWindow other = OtherWindow();
    SetActiveWindow(other.get());
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.get(); }));

    g_boxOwner = nullptr;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, LookForBox);
    // As the button tells its form of a click, without the press that would activate the form.
    SendMessageW(form_.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form_.Button()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button()));
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_boxOwner, form_.Handle());
}

// Given the focus itself, as the system does when it activates a minimised window, the form
// passes it on to the control that had it.
TEST_F(FormTest, TheFocusGivenToTheFormGoesToTheControlThatHadIt)
{
    for (HWND control : {form_.List(), form_.Button()}) {
        SetFocus(control);
        ASSERT_TRUE(PumpUntil([&] { return FocusIn(control); }));
        SetFocus(form_.Handle());
        EXPECT_TRUE(FocusIn(control)) << (control == form_.List() ? "list" : "button");
    }
}

// The focus moved without a notification the form saw (here one claims the button while the list
// keeps it): leaving the window, the form notes where the focus really is, and gives it back there.
TEST_F(FormTest, LeavingTheWindowNotesTheControlThatHasTheFocus)
{
    SetActiveWindow(form_.Handle());
    SetFocus(form_.List());
    ASSERT_TRUE(PumpUntil([&] { return FocusIn(form_.List()); }));
    SendMessageW(form_.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form_.Button()), BN_SETFOCUS),
                 reinterpret_cast<LPARAM>(form_.Button()));
    {
        const UniqueWindow other = OtherWindow();
        SetActiveWindow(other.get());
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == other.get(); }));
    }
    SetActiveWindow(form_.Handle());
    EXPECT_TRUE(PumpUntil([&] { return FocusIn(form_.List()); }));
}

// What a form asks of its host, without an application: the errors of its handlers and its close.
class RecordingHost : public TFormHost {
public:
    HINSTANCE Instance() const noexcept override { return GetModuleHandleW(nullptr); }
    HICON Icon() const noexcept override { return nullptr; }
    HICON SmallIcon() const noexcept override { return nullptr; }
    void HandleException() noexcept override
    {
        try {
            throw;
        } catch (const Exception& error) {
            errors.push_back(error.Message());
        } catch (...) {
            errors.push_back(L"(another error)");
        }
    }
    bool FormClosing(const TForm&) noexcept override
    {
        ++closings;
        return false;
    }

    std::vector<std::wstring> errors;
    int closings = 0;
};

// A form needs only its host: a handler's error goes to the host, and closing asks it.
TEST(FormHost, TheHostTakesTheFormsErrorsAndItsClose)
{
    RecordingHost host;
    TTestForm form(host);
    SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form.Button()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form.Button()));
    EXPECT_EQ(host.errors, std::vector<std::wstring>{L"The handler failed"});
    form.Close();
    EXPECT_EQ(host.closings, 1);
    EXPECT_FALSE(IsWindowVisible(form.Handle())) << "a form that does not end the program hides";
}

} // namespace
