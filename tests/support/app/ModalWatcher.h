#pragma once

#include <QDeadlineTimer>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal windows a test provokes, so that nothing blocks, and
// remembers what each one showed. A window still open AnswerLimit after its
// answer is closed, so that the test goes on, and fails the test when the
// watcher goes.
class ModalWatcher : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString objectName;
        QString title;
        // A message box's text as its label shows it, and how it reads it.
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    // The answer runs once the window is shown; by default a message box
    // is closed with its escape button and any other dialog is rejected.
    using Answer = std::function<void(QWidget *)>;

    static constexpr int AnswerLimit = 10000; // ms

    explicit ModalWatcher(Answer answer = {});
    ~ModalWatcher() override;

    const QList<Seen> &seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    void forceClose(QWidget *modal);

    Answer m_answer;
    QTimer m_timer;
    QList<Seen> m_seen;
    QStringList m_failures;
    // The window answered last, until it hides.
    QPointer<QWidget> m_current;
    QDeadlineTimer m_closeBy;
};
