#include "ModalWatcher.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

ModalWatcher::ModalWatcher(Answer answer)
    : m_answer(std::move(answer))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer.start(10);
}

ModalWatcher::~ModalWatcher()
{
    // A window left open would have blocked the test for good; that is a
    // failure even when the test checked nothing about it.
    for (const QString &failure : std::as_const(m_failures))
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
}

bool ModalWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden is answered: the same window may be shown and answered again.
    if (event->type() == QEvent::Hide && watched == m_current) {
        m_current->removeEventFilter(this);
        m_current = nullptr;
    }
    return false;
}

void ModalWatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (modal == m_current) {
        if (m_closeBy.hasExpired())
            forceClose(modal);
        return;
    }
    m_current = modal;
    modal->installEventFilter(this);
    Seen seen{modal->objectName(), modal->windowTitle(), {}, Qt::AutoText, QMessageBox::NoIcon};
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // The label, not the box, decides what the user sees.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            seen.text = label->text();
            seen.format = label->textFormat();
        }
        seen.icon = box->icon();
    }
    m_seen << seen;
    // An answer may wait for the window; the limit runs from its end.
    m_closeBy = QDeadlineTimer(QDeadlineTimer::Forever);
    if (m_answer) {
        m_answer(modal);
    } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        box->done(QMessageBox::Cancel);
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        dialog->reject();
    }
    m_closeBy = QDeadlineTimer(AnswerLimit);
}

void ModalWatcher::forceClose(QWidget *modal)
{
    m_failures << QStringLiteral("the %1 \"%2\" (%3) was still open %4 ms after its answer")
                      .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                           modal->objectName())
                      .arg(AnswerLimit);
    // Hiding a dialog ends its exec() whatever its reject() does.
    modal->hide();
}
