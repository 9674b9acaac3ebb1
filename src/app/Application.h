#pragma once

#include <QApplication>

// The program's application object. It tells the windows apart from a close
// the user makes when the program is asked to quit: the session manager
// ends the session with a Quit to the application, which then closes every
// window.
class Application : public QApplication
{
    Q_OBJECT

public:
    using QApplication::QApplication;

    // True once a Quit has reached the application.
    bool isQuitting() const { return m_quitting; }

    // The running program's application object, or none where a plain
    // QApplication runs.
    static const Application *instance();

protected:
    bool event(QEvent *event) override;

private:
    bool m_quitting = false;
};
