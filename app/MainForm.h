#pragma once

#include "window/Button.h"
#include "window/ComboBoxEx.h"
#include "window/Form.h"
#include "window/Image.h"
#include "window/Label.h"

// The launcher's one window: the picture, the language list and "Launch", made from the
// description that the start routine hands it (kMainFormDescription).
class TMainForm : public TForm {
public:
    TMainForm(TFormHost& host, const TFormDescription<TMainForm>& description);

    // The form's components by name, as its handlers and other units reach them; kept all four,
    // even those that no handler uses yet.
    TButton* Button1;
    TLabel* Label1;
    TImage* Image1;
    TComboBoxEx* Language;

    void FormCreate(TObject& sender);
    void Button1Click(TObject& sender);
};

// The program-wide main form, as other units reach it: set once it is made, kept even where
// nothing reads it yet.
extern TMainForm* MainForm;
