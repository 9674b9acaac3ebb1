#include "app/MainWindow.h"
#include "app/DeferredIconStyle.h"
#include "app/FontConfigPreload.h"
#include "app/FormLook.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    FontConfigPreload fontConfig;
    QApplication application(argc, argv);
    QApplication::setStyle(new DeferredIconStyle);
    // The window class and the desktop file name tie our windows to the launcher.
    QCoreApplication::setApplicationName(QStringLiteral("org.zendrilo.Zendrilo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zendrilo.Zendrilo"));
    QApplication::setWindowIcon(FormLook::applicationIcon());

    MainWindow window;
    window.show();
    return application.exec();
}
