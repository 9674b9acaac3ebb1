#include "dialogs/Unit2.h"

#include "catalogue/EffectCatalogue.h"
#include "mainwindow/CodeView.h"
#include "platform/FormLook.h"

#include <QKeyEvent>

TIntroduceForm::TIntroduceForm(const CodeView *classicView, const CodeView *buttonView, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_classicView(classicView)
    , m_buttonView(buttonView)
{
    setObjectName(QStringLiteral("IntroduceForm"));
    setWindowTitle(QStringLiteral("代码说明"));
    FormLook::apply(this);
    setFixedSize(378, 178);
    move(192, 107);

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

void TIntroduceForm::keyPressEvent(QKeyEvent *event)
{
    // The dialog has no cancel button, so Esc closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TIntroduceForm::FormShow()
{
    const QStringList files = EffectCatalogue::explanationFiles(m_classicView->firstLine(),
                                                                m_buttonView->firstLine());
    for (const QString &file : files)
        richedit1->loadFromFile(file);
}
