#include "app/Application.h"
#include "app/ApplicationIcon.h"
#include "app/CaptionFonts.h"
#include "app/ClipboardHandover.h"
#include "app/DeferredIconStyle.h"
#include "app/DisplayOpening.h"
#include "app/FontConfigPreload.h"
#include "app/MainWindow.h"
#include "app/ToolkitTranslations.h"
#include "clipboard/ClipboardKeeper.h"
#include "system/LogonStart.h"
#include "system/StartDirectory.h"

#include <QCommandLineParser>
#include <QDir>

#include <algorithm>
#include <csignal>

namespace {

// The command's own name in --help and --version; the window class
// takes the application name only once a window exists.
void describeOptions(QCommandLineParser &parser, const QCommandLineOption &logonStart)
{
    QCoreApplication::setApplicationName(QStringLiteral("zendrilo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZENDRILO_VERSION));
    // The current directory wins, also when it is a web project's with a
    // classic/ or button/ of its own; the error box gives only the system's
    // reason.
    parser.setApplicationDescription(
        QStringLiteral("Ready-made web page effects to copy into your pages.\n"
                       "\n"
                       "The effects are read from classic/ and button/ in the current directory.\n"
                       "Started in a directory that holds neither, the installed program reads\n"
                       "those in %1, where the launcher starts it. A folder\n"
                       "with a classic/ or button/ of its own (a web project's, say) makes every\n"
                       "effect fail; start the program elsewhere: cd %1 && zendrilo")
            .arg(QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/'
                                 + QStringLiteral(ZENDRILO_DATA_FROM_EXECUTABLE))));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(logonStart);
}

QCommandLineOption logonStartOption()
{
    QCommandLineOption option(LogonStart::option(), QStringLiteral("Started by the logon entry."),
                              QStringLiteral("entry"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

// --help and --version answer in a terminal without a display, so they are
// read before the application connects to one. Qt's own options, such as
// -platform, are not known here and do not count against them.
void answerInformationOptions(int &argc, char **argv)
{
    const auto asked = [](const char *argument) {
        return qstrcmp(argument, "--help") == 0 || qstrcmp(argument, "-h") == 0 || qstrcmp(argument, "--help-all") == 0
            || qstrcmp(argument, "--version") == 0 || qstrcmp(argument, "-v") == 0;
    };
    if (std::none_of(argv + 1, argv + argc, asked))
        return;
    QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    describeOptions(parser, logonStartOption());
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp();
}

// Starts where the logon entry recorded, or, where that is gone or on any
// other start, picks the directory the effects are read from.
void followCommandLine(const QCoreApplication &application)
{
    const QCommandLineOption logonStart = logonStartOption();
    QCommandLineParser parser;
    describeOptions(parser, logonStart);
    parser.process(application);

    if (parser.isSet(logonStart)) {
        const LogonStart::Resumption resumed = LogonStart::resume(parser.value(logonStart));
        if (resumed.failure)
            qWarning("%s", qPrintable(*resumed.failure));
        if (resumed.entered)
            return;
    }
    const QString data = StartDirectory::chosen(QStringLiteral("."), QCoreApplication::applicationDirPath(),
                                                QStringLiteral(ZENDRILO_DATA_FROM_EXECUTABLE));
    if (!data.isEmpty())
        QDir::setCurrent(data);
}

} // namespace

int main(int argc, char *argv[])
{
    // The keeper of the copied text that the ending program starts: no
    // window, no toolkit.
    if (argc == 3 && qstrcmp(argv[1], ClipboardKeeper::option) == 0)
        return ClipboardKeeper::run(argv[2]);
    FontConfigPreload fontConfig;
    // Every write is checked: a file size limit fails that write rather
    // than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    answerInformationOptions(argc, argv);
    DisplayOpening::watch();
    Application application(argc, argv);
    DisplayOpening::opened();
    followCommandLine(application);
#ifndef ZENDRILO_EAGER_STANDARD_ICONS // the benchmarks' build without the deferral
    QApplication::setStyle(new DeferredIconStyle);
#endif
    // The window class and the desktop file name tie our windows to the launcher.
    QCoreApplication::setApplicationName(QStringLiteral("org.zendrilo.Zendrilo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zendrilo.Zendrilo"));
    ApplicationIcon::install();
    ToolkitTranslations::install();

    MainWindow window;
    window.show();
    CaptionFonts::reportUndrawn();
    const int status = application.exec();
    ClipboardHandover::keepCopiedText();
    return status;
}
