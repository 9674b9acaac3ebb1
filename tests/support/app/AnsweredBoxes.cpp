#include "AnsweredBoxes.h"

#include "app/ModalAnswer.h"

AnsweredBoxes::AnsweredBoxes(QList<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers))
{
    ModalAnswer::setAnswerer([this](const QMessageBox &box) { return answer(box); });
}

AnsweredBoxes::~AnsweredBoxes()
{
    ModalAnswer::setAnswerer({});
}

QMessageBox::StandardButton AnsweredBoxes::answer(const QMessageBox &box)
{
    m_seen << ModalWatcher::Seen{box.objectName(), box.windowTitle(), box.text(), box.textFormat(), box.icon()};
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (QAbstractButton *escape = box.escapeButton())
        return box.standardButton(escape);
    const QList<QAbstractButton *> buttons = box.buttons();
    Q_ASSERT(buttons.size() == 1);
    return box.standardButton(buttons.first());
}
