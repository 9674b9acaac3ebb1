#include "mainwindow/Unit1.h"
#include "platform/Application.h"
#include "platform/DeferredIconStyle.h"
#include "platform/FontConfigPreload.h"
#include "platform/FormLook.h"

int main(int argc, char *argv[])
{
    FontConfigPreload fontConfig;
    Application application(argc, argv);
    QApplication::setStyle(new DeferredIconStyle);
    // The window class and the desktop file name tie our windows to the launcher.
    QCoreApplication::setApplicationName(QStringLiteral("org.zendrilo.Zendrilo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zendrilo.Zendrilo"));
    QApplication::setWindowIcon(FormLook::applicationIcon());

    TForm1 Form1;
    Form1.show();
    return application.exec();
}
