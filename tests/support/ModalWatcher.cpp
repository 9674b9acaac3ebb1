#include "ModalWatcher.h"

#include <QApplication>

ModalWatcher::ModalWatcher(Answer answer)
    : m_answer(std::move(answer))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer.start(10);
}

void ModalWatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_current || !modal->isVisible())
        return;
    m_current = modal;
    Seen seen{modal->objectName(), modal->windowTitle(), {}, QMessageBox::NoIcon};
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
    }
    m_seen << seen;
    if (m_answer) {
        m_answer(modal);
    } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        box->done(QMessageBox::Cancel);
    } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
        dialog->reject();
    }
    QTimer::singleShot(0, this, [this] { m_current = nullptr; });
}
