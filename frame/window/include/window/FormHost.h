#pragma once

#include <windows.h>

class TForm;

// What a form needs of the application that makes it, handed to the form when it is made: the
// module that its window classes and resources belong to, the program's icons, the error box,
// and the end of the program when the main form closes.
class TFormHost {
public:
    virtual HINSTANCE Instance() const noexcept = 0;
    virtual HICON Icon() const noexcept = 0;
    virtual HICON SmallIcon() const noexcept = 0;
    // Shows the error in flight in the error box; called inside a catch block.
    virtual void HandleException() noexcept = 0;
    // The form is closing: true when that ends the program (it is the main form), which then
    // happens once the running handler returns.
    virtual bool FormClosing(const TForm& form) noexcept = 0;

protected:
    ~TFormHost() = default;
};
