#include "app/ExplanationDialog.h"

#include "app/ErrorBox.h"
#include "app/ObjectNames.h"
#include "app/SnippetLoading.h"
#include "catalogue/EffectCatalogue.h"
#include "codeview/CodeView.h"

ExplanationDialog::ExplanationDialog(const CodeView *classicView, const CodeView *buttonView, QWidget *parent)
    : FixedDialog(ObjectNames::explanationDialog, QStringLiteral("代码说明"), QSize(378, 178), parent)
    , m_classicView(classicView)
    , m_buttonView(buttonView)
    , m_explanationView(new CodeView(CodeView::Editable, this))
{
    m_explanationView->setObjectName(ObjectNames::explanationView);
    m_explanationView->setAccessibleName(windowTitle());
    m_explanationView->setGeometry(0, 0, 377, 177);
    m_explanationView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_explanationView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_explanationView->setFocus();
}

// A file that fails is reported, and the dialog opens all the same with
// what it showed before.
void ExplanationDialog::showEvent(QShowEvent *event)
{
    FixedDialog::showEvent(event);
    if (const Failure failure = loadExplanations())
        ErrorBox::show(*failure);
}

Failure ExplanationDialog::loadExplanations()
{
    const QStringList files = EffectCatalogue::explanationFiles(m_classicView->firstLine(), m_buttonView->firstLine());
    for (const QString &file : files) {
        if (Failure failure = showSnippetFile(*m_explanationView, file))
            return failure;
    }
    return std::nullopt;
}
