#include "app/MainWindow.h"
#include "app/DeferredIconStyle.h"
#include "app/FontConfigPreload.h"
#include "app/FormLook.h"
#include "system/LogonStart.h"
#include "system/StartDirectory.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <csignal>

namespace {

// Answers --help and --version, which exit, and picks the directory the
// effects are read from.
void followCommandLine(const QApplication &application)
{
    // The command's own name in --help and --version; the window class
    // takes the application name only once a window exists.
    QCoreApplication::setApplicationName(QStringLiteral("zendrilo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENDRILO_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ready-made web page effects to copy into your pages."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption logonStart(LogonStart::option(), QStringLiteral("Started by the logon entry."),
                                  QStringLiteral("entry"));
    logonStart.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(logonStart);
    parser.process(application);

    if (parser.isSet(logonStart)) {
        if (const Failure failure = LogonStart::resume(parser.value(logonStart)))
            qWarning("%s", qPrintable(*failure));
        return;
    }
    const QString data = StartDirectory::chosen(QStringLiteral("."), QCoreApplication::applicationDirPath(),
                                                QStringLiteral(ZENDRILO_INSTALLED_BINDIR),
                                                QStringLiteral(ZENDRILO_INSTALLED_DATADIR));
    if (!data.isEmpty())
        QDir::setCurrent(data);
}

} // namespace

int main(int argc, char *argv[])
{
    FontConfigPreload fontConfig;
    // Every write is checked: a file size limit fails that write rather
    // than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    followCommandLine(application);
    QApplication::setStyle(new DeferredIconStyle);
    // The window class and the desktop file name tie our windows to the launcher.
    QCoreApplication::setApplicationName(QStringLiteral("org.zendrilo.Zendrilo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zendrilo.Zendrilo"));
    QApplication::setWindowIcon(FormLook::applicationIcon());

    MainWindow window;
    window.show();
    return application.exec();
}
