#pragma once

#include <QMessageBox>

#include <functional>

// Where the program's message boxes wait for the user's answer. A test can
// give the answers instead, so that it needs no modal window to find and
// close.
namespace ModalAnswer {

// Chooses the answer of a box that is not shown.
using Answerer = std::function<QMessageBox::StandardButton(const QMessageBox &box)>;

// Shows the box modally and gives the button chosen; while an answerer is
// set, gives its answer at once and shows nothing.
int exec(QMessageBox &box);

// Answers every box from now on; an empty answerer shows them again.
void setAnswerer(Answerer answerer);

} // namespace ModalAnswer
