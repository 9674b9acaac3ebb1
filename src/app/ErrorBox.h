#pragma once

#include <QString>

// How a command that failed tells the user: the system's error box, with
// the error icon and one OK button.
namespace ErrorBox {

// The file name of the executable at the path, cut at its first ".", the
// rest after the first character lowered: the caption the box has always
// had, since the program sets no title of its own.
QString applicationTitle(const QString &executable);

// The message as the box shows it: a full stop appended when the last
// character sorts after ".". Users have always seen the messages this
// way, so "Failed to set data for 'MyApp'" keeps its bare quote.
QString displayText(const QString &message);

void show(const QString &message);

} // namespace ErrorBox
