#include "app/ExplanationDialog.h"

#include "app/ErrorBox.h"
#include "app/SnippetLoading.h"
#include "catalogue/EffectCatalogue.h"
#include "codeview/CodeView.h"

ExplanationDialog::ExplanationDialog(const CodeView *classicView, const CodeView *buttonView, QWidget *parent)
    : FixedDialog(QStringLiteral("IntroduceForm"), QStringLiteral("代码说明"), QSize(378, 178), parent)
    , classicView(classicView)
    , buttonView(buttonView)
    , explanationView(new CodeView(CodeView::Editable, this))
{
    explanationView->setObjectName(QStringLiteral("richedit1"));
    explanationView->setAccessibleName(windowTitle());
    explanationView->setGeometry(0, 0, 377, 177);
    explanationView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    explanationView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    explanationView->setFocus();
}

// A file that fails is reported, and the dialog opens all the same with
// what it showed before.
void ExplanationDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const Failure failure = loadExplanations())
        ErrorBox::show(*failure);
}

Failure ExplanationDialog::loadExplanations()
{
    const QStringList files = EffectCatalogue::explanationFiles(classicView->firstLine(), buttonView->firstLine());
    for (const QString &file : files) {
        if (Failure failure = showSnippetFile(*explanationView, file))
            return failure;
    }
    return std::nullopt;
}
