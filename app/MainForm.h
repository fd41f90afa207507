#pragma once

#include "frame/Form.h"

// The launcher's one window: the picture, the language list and "Launch".
class TMainForm : public TForm {
public:
    TMainForm();

    TButton* Button1;
    TLabel* Label1;
    TImage* Image1;
    TComboBoxEx* Language;

    void FormCreate(TObject& sender);
    void Button1Click(TObject& sender);
};

extern TMainForm* MainForm;
