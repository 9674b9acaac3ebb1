#pragma once

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>

// Answers the modal windows a test provokes, so that nothing blocks, and
// remembers what each one showed.
class ModalWatcher : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString objectName;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    // The answer runs once the window is shown; by default a message box
    // is closed with its escape button and any other dialog is rejected.
    using Answer = std::function<void(QWidget *)>;

    explicit ModalWatcher(Answer answer = {});

    const QList<Seen> &seen() const { return m_seen; }

private:
    void poll();

    Answer m_answer;
    QTimer m_timer;
    QList<Seen> m_seen;
    QWidget *m_current = nullptr;
};
