#pragma once

#include "ModalWatcher.h"

#include <QList>
#include <QMessageBox>

// Answers the program's message boxes through its own seam while it lives,
// without showing them, and remembers what each would have shown. For tests
// of what a box says and what its answer does; tests of how the real window
// looks or takes keys use ModalWatcher.
class AnsweredBoxes
{
public:
    // The boxes take these answers in turn; past them, each box takes its
    // escape button, or its only button.
    explicit AnsweredBoxes(QList<QMessageBox::StandardButton> answers = {});
    ~AnsweredBoxes();
    AnsweredBoxes(const AnsweredBoxes &) = delete;
    AnsweredBoxes &operator=(const AnsweredBoxes &) = delete;

    const QList<ModalWatcher::Seen> &seen() const { return m_seen; }

private:
    QMessageBox::StandardButton answer(const QMessageBox &box);

    QList<QMessageBox::StandardButton> m_answers;
    QList<ModalWatcher::Seen> m_seen;
};
