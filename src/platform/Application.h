#pragma once

#include <QApplication>

// Routes every failure that escapes an event handler to the error box, so a
// failed command ends there and the program goes on.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
