#include "dialogs/Unit2.h"

#include "catalogue/EffectCatalogue.h"
#include "mainwindow/CodeView.h"

TIntroduceForm::TIntroduceForm(const CodeView *classicView, const CodeView *buttonView, QWidget *parent)
    : FixedDialog(QStringLiteral("IntroduceForm"), QStringLiteral("代码说明"), QSize(378, 178), parent)
    , m_classicView(classicView)
    , m_buttonView(buttonView)
{
    richedit1 = new CodeView(CodeView::Editable, this);
    richedit1->setObjectName(QStringLiteral("richedit1"));
    richedit1->setAccessibleName(windowTitle());
    richedit1->setGeometry(0, 0, 377, 177);
    richedit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    richedit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    richedit1->setFocus();
}

void TIntroduceForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TIntroduceForm::FormShow()
{
    const QStringList files = EffectCatalogue::explanationFiles(m_classicView->firstLine(),
                                                                m_buttonView->firstLine());
    for (const QString &file : files)
        richedit1->loadFromFile(file);
}
