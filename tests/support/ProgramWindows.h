#pragma once

#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "mainwindow/CodeView.h"
#include "mainwindow/Unit1.h"

// The program's three windows, made and wired as at start-up.
struct ProgramWindows
{
    ProgramWindows()
        : introduceForm(form1.RichEdit1, form1.RichEdit2, &form1)
        , form3(&form1)
    {
        form1.setDialogs(&introduceForm, &form3);
        form1.show();
    }

    TForm1 form1;
    TIntroduceForm introduceForm;
    TForm3 form3;
};
