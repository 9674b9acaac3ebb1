#pragma once

#include "app/FixedDialog.h"
#include "system/Result.h"

class CodeView;

// Explains the effects whose code the main window's views show.
class ExplanationDialog : public FixedDialog
{
    Q_OBJECT

public:
    ExplanationDialog(const CodeView *classicView, const CodeView *buttonView, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Loads the explanations of what the two views show, stopping at the
    // first file that fails.
    Failure loadExplanations();

    const CodeView *m_classicView;
    const CodeView *m_buttonView;
    CodeView *m_explanationView;
};
