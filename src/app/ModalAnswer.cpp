#include "app/ModalAnswer.h"

namespace {

ModalAnswer::Answerer &answerer()
{
    static ModalAnswer::Answerer instance;
    return instance;
}

} // namespace

int ModalAnswer::exec(QMessageBox &box)
{
    if (!answerer())
        return box.exec();
    const QMessageBox::StandardButton answer = answerer()(box);
    // An answer the box cannot give would take a path no user can.
    Q_ASSERT(box.button(answer));
    return answer;
}

void ModalAnswer::setAnswerer(Answerer answerer)
{
    ::answerer() = std::move(answerer);
}
