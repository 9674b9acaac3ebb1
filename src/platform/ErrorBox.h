#pragma once

#include <QString>

class QWidget;

// The one place where a failure that no command handled is shown to the user.
class ErrorBox
{
public:
    // The executable's file name cut at its first ".", the rest after the
    // first character lowered.
    static QString applicationTitle();

    // The message as the box shows it: a full stop appended when the last
    // character sorts after ".".
    static QString displayText(const QString &message);

    static void show(const QString &message);
};
