#pragma once

#include "dialogs/FixedDialog.h"

class CodeView;

// Explains the effects whose code the main window's views show.
class TIntroduceForm : public FixedDialog
{
    Q_OBJECT

public:
    TIntroduceForm(const CodeView *classicView, const CodeView *buttonView, QWidget *parent = nullptr);

    CodeView *richedit1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    const CodeView *m_classicView;
    const CodeView *m_buttonView;
};
