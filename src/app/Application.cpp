/*
 * Records a Quit before QApplication handles it, so windows it closes find isQuitting() already
 * true.
 */
#include "app/Application.h"

const Application *Application::instance()
{
    return qobject_cast<const Application *>(QCoreApplication::instance());
}

bool Application::event(QEvent *event)
{
    if (event->type() == QEvent::Quit)
        m_quitting = true;
    return QApplication::event(event);
}
