#include "DesktopEntryReader.h"

#include "system/LogonStart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString appName = QStringLiteral("MyApp");
const QString entryName = QStringLiteral("MyApp.desktop");

// Every path of the tree below root, relative to it, so that a test can see
// exactly what appeared or vanished.
QStringList treeOf(const QString &root)
{
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths += QDir(root).relativeFilePath(it.next());
    paths.sort();
    return paths;
}

QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                     | QDir::NoDotAndDotDot);
}

QString installFakeProgram(const QString &directory, const QString &fileName)
{
    const QString path = directory + u'/' + fileName;
    if (!QDir().mkpath(directory) || !QFile::copy(QStringLiteral(FAKE_PROGRAM), path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// One record per start of the fake program: argc, argv[0], its current
// directory and whether its entry still existed.
QList<QByteArray> readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> fields = file.readAll().split('\0');
    fields.removeLast();
    return fields;
}

// What the program's path may not hold: each desktop reads it differently.
QString withoutDifferentlyRead(QString name)
{
    name.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || QStringLiteral("\"'\\$`%").contains(c);
    });
    return name;
}

// Without the line breaks that systemd's generator cannot carry.
QString configHomeFor(const QTemporaryDir &root, QString name)
{
    return root.filePath(QStringLiteral("config-") + name.remove(u'\n').remove(u'\r'));
}

QString fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
}

// Runs a program to its end and gives what it printed.
QByteArray run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        process.kill();
    return process.readAll();
}

Failure registerOnce(const QString &executable, const QString &workingDirectory)
{
    return LogonStart::registerOnce(appName, QFile::encodeName(executable),
                                    QFile::encodeName(workingDirectory));
}

void setEnvironment(const char *name, const QString &value)
{
    qputenv(name, QFile::encodeName(value));
}

} // namespace

class LogonStartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void writesOneEntryInConfigHome_data();
    void writesOneEntryInConfigHome();
    void secondRegistrationReplacesFirst();
    void keepsEntryOfAnotherProgram_data();
    void keepsEntryOfAnotherProgram();
    void startsProgramOnceThenForgets_data();
    void startsProgramOnceThenForgets();
    void passesDesktopFileValidate_data();
    void passesDesktopFileValidate();
    void failsWhenEntryCannotBeWritten_data();
    void failsWhenEntryCannotBeWritten();
    void refusesWhatDesktopsCannotCarry_data();
    void refusesWhatDesktopsCannotCarry();
    void keepsConfigHomeBytes();
    void resumeTellsWhetherItEntered_data();
    void resumeTellsWhetherItEntered();
    void findsProgramBehindExecutableLink_data();
    void findsProgramBehindExecutableLink();
    void registersProgramReplacedWhileRunning_data();
    void registersProgramReplacedWhileRunning();
    void replacesLinkNeverItsTarget_data();
    void replacesLinkNeverItsTarget();
    void keepsEarlierEntryWhenWriteFails();
    void keepsEarlierEntryWhenDiskIsFull();
    void removesLeftoverOfKilledWrite();
    void syncsEntryThenRenamesThenSyncsFolder_data();
    void syncsEntryThenRenamesThenSyncsFolder();

private:
    enum class Launcher { EntryReader, Gio, Dex, Systemd };

    static QList<std::pair<QString, QString>> hostileNames();
    static void addHostileNames();
    static QHash<Launcher, QString> launcherPrograms();
    static QString startAsDesktop(Launcher launcher, const QString &launcherProgram, const QString &entryPath,
                                  const QProcessEnvironment &environment, const QString &home);
    static QStringList unitCommand(const QString &unit);

    QProcessEnvironment m_environment;
    QString m_currentDirectory;
};

void LogonStartTest::initTestCase()
{
    QVERIFY(QFileInfo(QStringLiteral(FAKE_PROGRAM)).isExecutable());
    m_environment = QProcessEnvironment::systemEnvironment();
    m_currentDirectory = QDir::currentPath();
}

void LogonStartTest::cleanup()
{
    for (const char *name : {"XDG_CONFIG_HOME", "HOME"}) {
        const QString key = QString::fromLatin1(name);
        if (m_environment.contains(key))
            setEnvironment(name, m_environment.value(key));
        else
            qunsetenv(name);
    }
    QDir::setCurrent(m_currentDirectory);
}

// ROOT stands for a fresh temporary directory, which is also the current one.
void LogonStartTest::writesOneEntryInConfigHome_data()
{
    QTest::addColumn<bool>("isSet");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expectedDirectory");

    const QString homeAutostart = QStringLiteral("ROOT/home/.config/autostart");
    QTest::newRow("unset") << false << QString() << homeAutostart;
    QTest::newRow("empty") << true << QString() << homeAutostart;
    QTest::newRow("relative") << true << QStringLiteral("relative config") << homeAutostart;
    QTest::newRow("absolute, not there yet") << true << QStringLiteral("ROOT/deep/config home")
                                              << QStringLiteral("ROOT/deep/config home/autostart");
}

void LogonStartTest::writesOneEntryInConfigHome()
{
    QFETCH(bool, isSet);
    QFETCH(QString, configHome);
    QFETCH(QString, expectedDirectory);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir::setCurrent(root.path()));
    setEnvironment("HOME", root.filePath(QStringLiteral("home")));
    if (isSet)
        setEnvironment("XDG_CONFIG_HOME", configHome.replace(QStringLiteral("ROOT"), root.path()));
    else
        qunsetenv("XDG_CONFIG_HOME");
    expectedDirectory.replace(QStringLiteral("ROOT"), root.path());

    QCOMPARE(registerOnce(QStringLiteral("/opt/zendrilo/zendrilo"), root.path()).value_or(QString()), QString());

    QCOMPARE(entriesOf(expectedDirectory), QStringList{entryName});
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("relative config"))));
    DesktopEntryReader entry(expectedDirectory + u'/' + entryName);
    const QStringList command = entry.command();
    QVERIFY2(entry.error().isEmpty(), qPrintable(entry.error()));
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")), appName);
    QCOMPARE(command.size(), 2);
    QCOMPARE(command.first(), QStringLiteral("/opt/zendrilo/zendrilo"));
    QVERIFY(command.last().startsWith(QStringLiteral("--logon-start=")));
}

void LogonStartTest::secondRegistrationReplacesFirst()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    setEnvironment("XDG_CONFIG_HOME", root.path());
    const QString autostart = root.filePath(QStringLiteral("autostart"));
    const QString firstWork = root.filePath(QStringLiteral("first"));
    const QString secondWork = root.filePath(QStringLiteral("second"));

    QCOMPARE(registerOnce(QStringLiteral("/opt/old/zendrilo"), firstWork).value_or(QString()), QString());
    QCOMPARE(registerOnce(QStringLiteral("/opt/new/zendrilo"), secondWork).value_or(QString()), QString());

    QCOMPARE(entriesOf(autostart), QStringList{entryName});
    DesktopEntryReader entry(autostart + u'/' + entryName);
    const QStringList command = entry.command();
    QVERIFY2(entry.error().isEmpty(), qPrintable(entry.error()));
    QCOMPARE(command.size(), 2);
    QCOMPARE(command.first(), QStringLiteral("/opt/new/zendrilo"));
}

// A file in our entry's place that we did not write for this place.
void LogonStartTest::keepsEntryOfAnotherProgram_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("another program's entry")
        << QByteArray("[Desktop Entry]\nType=Application\nName=MyApp\nExec=/usr/bin/myapp --tray\n");
    QTest::newRow("ours, copied from another folder")
        << QByteArray("[Desktop Entry]\nType=Application\nName=MyApp\n"
                      "Exec=/opt/zendrilo/zendrilo --logon-start=L2hvbWUvdS8uY29uZmlnL2F1dG9zdGFydC9NeUFwcC5kZXNrdG9w.L3RtcA\n");
    QTest::newRow("the user's notes") << QByteArray("my notes\n");
    QTest::newRow("empty") << QByteArray();
}

void LogonStartTest::keepsEntryOfAnotherProgram()
{
    QFETCH(QByteArray, content);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    setEnvironment("XDG_CONFIG_HOME", root.path());
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("autostart")));
    const QString entryPath = root.filePath(QStringLiteral("autostart/") + entryName);
    QFile file(entryPath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();
    const QStringList before = treeOf(root.path());

    const Failure failure = registerOnce(QStringLiteral("/opt/zendrilo/zendrilo"), root.path());
    QCOMPARE(failure.value_or(QString()), QStringLiteral("Failed to set data for 'MyApp'"));
    QCOMPARE(treeOf(root.path()), before);
    QCOMPARE(fileContent(entryPath).toUtf8(), content);
}

// Each name goes into the directory of the program, the file name of the
// program, the config home and the working directory at once, joined without
// blanks so that the name alone decides what needs quoting.
QList<std::pair<QString, QString>> LogonStartTest::hostileNames()
{
    QList<std::pair<QString, QString>> names = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("blanks and quotes"), QStringLiteral(R"(my "double" 'single' apps)")},
        {QStringLiteral("shell expansions"), QStringLiteral("$HOME ${IFS} $(touch pwned) $1 $2")},
        {QStringLiteral("backquotes"), QStringLiteral("`touch pwned`")},
        {QStringLiteral("command separators"), QStringLiteral("a; touch pwned && touch pwned2 | tee pwned3 & b")},
        {QStringLiteral("backslashes"), QStringLiteral(R"(back\slash \\ \" \$ \` \n \s end\)")},
        {QStringLiteral("percent signs"), QStringLiteral("100% %f %u %% %")},
        {QStringLiteral("control whitespace"), QStringLiteral("line\nbreak\ttab\rreturn")},
        {QStringLiteral("entry syntax"), QStringLiteral("x\nExec=touch pwned\n[Desktop Entry]")},
        {QStringLiteral("globs, redirections, comment"),
         QStringLiteral("*?[a] <in >out ~root #comment (paren) {a,b}")},
        {QStringLiteral("blanks at both ends"), QStringLiteral("  padded  ")},
        {QStringLiteral("non-ASCII"), QStringLiteral("Zähler 日本語 ünïcødé")},
    };
    // Each character that needs quotes on its own, with no blank to force them.
    for (const QChar c : QStringLiteral(" \t\n\"'\\><~|&;$*?#()`"))
        names.append({QStringLiteral("lone U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper(),
                      QStringLiteral("a") + c + QStringLiteral("b")});
    return names;
}

void LogonStartTest::addHostileNames()
{
    QTest::addColumn<QString>("name");
    for (const auto &[rowName, name] : hostileNames())
        QTest::newRow(qPrintable(rowName)) << name;
}

void LogonStartTest::startsProgramOnceThenForgets_data()
{
    QTest::addColumn<Launcher>("launcher");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("workTail");

    const QList<std::pair<Launcher, const char *>> launchers = {
        {Launcher::EntryReader, "entry reader"}, {Launcher::Gio, "gio launch"},
        {Launcher::Dex, "dex -a"}, {Launcher::Systemd, "systemd generator"}};
    for (const auto &[launcher, launcherName] : launchers) {
        for (const auto &[rowName, name] : hostileNames())
            QTest::addRow("%s: %s", launcherName, qPrintable(rowName)) << launcher << name << name.toUtf8();
        // A folder unpacked from a Chinese archive: its name is GBK.
        QTest::addRow("%s: GBK folder", launcherName) << launcher << QStringLiteral("gbk")
                                                      << QByteArray("\xd6\xd0\xce\xc4");
    }
}

// The name goes into the working directory as it is, and into the config
// home and the program's path without what registerOnce refuses there.
void LogonStartTest::startsProgramOnceThenForgets()
{
    QFETCH(Launcher, launcher);
    QFETCH(QString, name);
    QFETCH(QByteArray, workTail);

    const QString launcherProgram = QStandardPaths::findExecutable(launcherPrograms().value(launcher));
    if (launcher != Launcher::EntryReader && launcherProgram.isEmpty())
        QSKIP("the desktop's launcher is not installed (see scripts/setup.sh --tests)");

    QTemporaryDir root;
    QTemporaryDir logDirectory;
    QVERIFY(root.isValid() && logDirectory.isValid());
    const QString configHome = configHomeFor(root, name);
    const QByteArray workingDirectory = QFile::encodeName(root.filePath(QStringLiteral("work-"))) + workTail;
    const QString programName = withoutDifferentlyRead(name);
    const QString executable = installFakeProgram(root.filePath(QStringLiteral("bin-") + programName),
                                                  QStringLiteral("prog-") + programName);
    QVERIFY(!executable.isEmpty());
    QCOMPARE(::mkdir(workingDirectory.constData(), 0700), 0);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto removeWorkingDirectory = qScopeGuard([&] { ::rmdir(workingDirectory.constData()); });
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("no-system-entries"))));
    setEnvironment("XDG_CONFIG_HOME", configHome);

    QCOMPARE(LogonStart::registerOnce(appName, QFile::encodeName(executable), workingDirectory).value_or(QString()),
             QString());

    const QString entryPath = configHome + QStringLiteral("/autostart/") + entryName;
    const QStringList before = treeOf(root.path());
    const QString log = logDirectory.filePath(QStringLiteral("log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FAKE_PROGRAM_LOG"), log);
    environment.insert(QStringLiteral("FAKE_PROGRAM_ENTRY"), entryPath);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("no-system-entries")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), logDirectory.path());
    // Desktops start autostart programs from the home directory.
    const QString started = startAsDesktop(launcher, launcherProgram, entryPath, environment, root.path());
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 30000);

    char canonical[PATH_MAX];
    QVERIFY(::realpath(workingDirectory.constData(), canonical));
    const QList<QByteArray> expectedRecord = {"2", QFile::encodeName(executable), canonical, "entry gone"};
    QCOMPARE(readLog(log), expectedRecord);
    QStringList expectedTree = before;
    QVERIFY(expectedTree.removeOne(QDir(root.path()).relativeFilePath(entryPath)));
    QCOMPARE(treeOf(root.path()), expectedTree);
}

QHash<LogonStartTest::Launcher, QString> LogonStartTest::launcherPrograms()
{
    return {{Launcher::Gio, QStringLiteral("gio")},
            {Launcher::Dex, QStringLiteral("dex")},
            {Launcher::Systemd, QStringLiteral("systemd-analyze")}};
}

// Starts the entry the way the launcher does at logon; tells what went wrong.
QString LogonStartTest::startAsDesktop(Launcher launcher, const QString &launcherProgram,
                                       const QString &entryPath, const QProcessEnvironment &environment,
                                       const QString &home)
{
    QStringList command;
    switch (launcher) {
    case Launcher::EntryReader: {
        DesktopEntryReader entry(entryPath);
        command = entry.command();
        if (!entry.error().isEmpty())
            return entry.error();
        break;
    }
    case Launcher::Gio:
        command = QStringList{launcherProgram, QStringLiteral("launch"), entryPath};
        break;
    case Launcher::Dex:
        command = QStringList{launcherProgram, QStringLiteral("--autostart"), QStringLiteral("--environment"),
                              QStringLiteral("X-Test")};
        break;
    case Launcher::Systemd: {
        const QString generator = QStringLiteral("/lib/systemd/user-generators/systemd-xdg-autostart-generator");
        const QString units = home + QStringLiteral("/units");
        if (!QDir().mkpath(units))
            return QStringLiteral("cannot make %1").arg(units);
        const QByteArray generated = run(generator, {units, units, units}, environment);
        const QString unit = units + QStringLiteral("/app-MyApp@autostart.service");
        if (!QFile::exists(unit))
            return QStringLiteral("no unit generated: ") + QString::fromUtf8(generated);
        // systemd itself must accept the unit before its command is run.
        const QByteArray verified = run(launcherProgram, {QStringLiteral("--user"), QStringLiteral("verify"), unit}, environment);
        if (!verified.isEmpty())
            return QString::fromUtf8(verified);
        command = unitCommand(unit);
        QFile::remove(unit);
        QDir(units).removeRecursively();
        if (command.isEmpty())
            return QStringLiteral("cannot read ExecStart in ") + fileContent(unit);
        break;
    }
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(60000))
        return QStringLiteral("%1 did not finish").arg(command.first());
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !errors.isEmpty())
        return QStringLiteral("%1 failed: %2").arg(command.first(), QString::fromUtf8(errors));
    return {};
}

// ExecStart of the generated unit, split as systemd splits it. Only what the
// generator writes for our entries is read; anything else gives nothing.
QStringList LogonStartTest::unitCommand(const QString &unit)
{
    const QString prefix = QStringLiteral("ExecStart=:");
    const QStringList lines = fileContent(unit).split(u'\n');
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const QString &l) { return l.startsWith(prefix); });
    if (line == lines.end() || line->contains(u'\\') || line->contains(u'%') || line->contains(u'$'))
        return {};
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : line->mid(prefix.size())) {
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                words += word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        return {};
    if (inWord)
        words += word;
    return words;
}

void LogonStartTest::passesDesktopFileValidate_data()
{
    addHostileNames();
}

void LogonStartTest::passesDesktopFileValidate()
{
    QFETCH(QString, name);

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString configHome = configHomeFor(root, name);
    setEnvironment("XDG_CONFIG_HOME", configHome);

    QCOMPARE(registerOnce(root.filePath(QStringLiteral("prog-") + withoutDifferentlyRead(name)),
                             root.filePath(QStringLiteral("work-") + name)).value_or(QString()), QString());

    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {configHome + QStringLiteral("/autostart/") + entryName});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(process.readAll()), QString());
    QCOMPARE(process.exitCode(), 0);
}

void LogonStartTest::failsWhenEntryCannotBeWritten_data()
{
    QTest::addColumn<QString>("blockingFile");
    QTest::addColumn<QString>("blockingDirectory");
    QTest::addColumn<QString>("configHome");

    QTest::newRow("config home below a file")
        << QStringLiteral("file") << QString() << QStringLiteral("file/config");
    QTest::newRow("config home is a file")
        << QStringLiteral("config") << QString() << QStringLiteral("config");
    QTest::newRow("autostart is a file")
        << QStringLiteral("config/autostart") << QString() << QStringLiteral("config");
    QTest::newRow("entry is a directory")
        << QString() << QStringLiteral("config/autostart/MyApp.desktop") << QStringLiteral("config");
}

void LogonStartTest::failsWhenEntryCannotBeWritten()
{
    QFETCH(QString, blockingFile);
    QFETCH(QString, blockingDirectory);
    QFETCH(QString, configHome);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    if (!blockingFile.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(root.filePath(blockingFile)).path()));
        QFile file(root.filePath(blockingFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!blockingDirectory.isEmpty())
        QVERIFY(QDir().mkpath(root.filePath(blockingDirectory)));
    setEnvironment("XDG_CONFIG_HOME", root.filePath(configHome));
    const QStringList before = treeOf(root.path());

    const Failure failure = registerOnce(QStringLiteral("/opt/zendrilo/zendrilo"), root.path());
    QCOMPARE(failure.value_or(QString()), QStringLiteral("Failed to set data for 'MyApp'"));
    QCOMPARE(treeOf(root.path()), before);
}

// Nothing is written for a path some desktop would read back differently.
void LogonStartTest::refusesWhatDesktopsCannotCarry_data()
{
    QTest::addColumn<QByteArray>("executable");
    QTest::addColumn<QByteArray>("workingDirectory");
    QTest::addColumn<QByteArray>("configTail");

    const QByteArray program = "/opt/zendrilo/zendrilo";
    const QByteArray work = "/tmp";
    for (const char c : QByteArray("\"'\\$`%\x01\n\t\x7f"))
        QTest::addRow("program path with 0x%02x", c) << QByteArray("/opt/a") + c + "b/zendrilo" << work << QByteArray();
    QTest::newRow("program path not UTF-8") << QByteArray("/opt/\xd6\xd0\xce\xc4/zendrilo") << work << QByteArray();
    QTest::newRow("relative program path") << QByteArray("zendrilo") << work << QByteArray();
    QTest::newRow("working directory too long to tell") << program << QByteArray() << QByteArray();
    QTest::newRow("config home with a line break") << program << work << QByteArray("a\nb");
}

void LogonStartTest::refusesWhatDesktopsCannotCarry()
{
    QFETCH(QByteArray, executable);
    QFETCH(QByteArray, workingDirectory);
    QFETCH(QByteArray, configTail);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path()) + "/config" + configTail);
    const QStringList before = treeOf(root.path());

    const Failure failure = LogonStart::registerOnce(appName, executable, workingDirectory);
    QCOMPARE(failure.value_or(QString()), QStringLiteral("Failed to set data for 'MyApp'"));
    QCOMPARE(treeOf(root.path()), before);
}

// ROOT stands for a fresh temporary directory holding "program", an
// executable, "notes", a file that is not, and "folder".
void LogonStartTest::findsProgramBehindExecutableLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    const QString program = QStringLiteral("ROOT/program");
    QTest::newRow("running file in place") << program << program;
    QTest::newRow("replaced by an upgrade") << QStringLiteral("ROOT/program (deleted)") << program;
    QTest::newRow("removed, nothing in its place") << QStringLiteral("ROOT/gone (deleted)") << QString();
    QTest::newRow("removed, a file that is no program in its place")
        << QStringLiteral("ROOT/notes (deleted)") << QString();
    QTest::newRow("removed, a folder in its place") << QStringLiteral("ROOT/folder (deleted)") << QString();
    QTest::newRow("marker only at the end counts")
        << QStringLiteral("ROOT/program (deleted)/x") << QString();
    QTest::newRow("unreadable link") << QString() << QString();
}

void LogonStartTest::findsProgramBehindExecutableLink()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(!installFakeProgram(root.path(), QStringLiteral("program")).isEmpty());
    QFile notes(root.filePath(QStringLiteral("notes")));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("mine") == 4);
    notes.close();
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("folder")));

    QCOMPARE(QFile::decodeName(LogonStart::programAt(QFile::encodeName(link.replace(QStringLiteral("ROOT"), root.path())))),
             expected.replace(QStringLiteral("ROOT"), root.path()));
}

// The program's own file is replaced, as dpkg does at an upgrade, or
// removed, while it runs; then it registers itself.
void LogonStartTest::registersProgramReplacedWhileRunning_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upgraded") << QStringLiteral("--upgraded") << QStringLiteral("registered");
    QTest::newRow("removed") << QStringLiteral("--removed") << QStringLiteral("Failed to set data for 'MyApp'");
}

void LogonStartTest::registersProgramReplacedWhileRunning()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString program = root.filePath(QStringLiteral("bin/zendrilo"));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("bin"))));
    QVERIFY(QFile::copy(QStringLiteral(REGISTER_PROGRAM), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = m_environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));

    QCOMPARE(QString::fromUtf8(run(program, {change, root.path()}, environment)), expected);

    const QString entryPath = root.filePath(QStringLiteral("config/autostart/") + entryName);
    if (expected != QStringLiteral("registered")) {
        QVERIFY(!QFileInfo::exists(entryPath));
        return;
    }
    DesktopEntryReader entry(entryPath);
    const QStringList command = entry.command();
    QVERIFY2(entry.error().isEmpty(), qPrintable(entry.error()));
    QCOMPARE(command.value(0), program);
}

void LogonStartTest::resumeTellsWhetherItEntered_data()
{
    QTest::addColumn<bool>("directoryGone");
    QTest::addColumn<bool>("malformed");
    QTest::addColumn<bool>("entered");
    QTest::newRow("recorded directory there") << false << false << true;
    QTest::newRow("recorded directory gone") << true << false << false;
    QTest::newRow("malformed option") << false << true << false;
}

// Whatever happens to the directory, the entry is gone after one start, and
// the caller learns whether it still has to choose where to start.
void LogonStartTest::resumeTellsWhetherItEntered()
{
    QFETCH(bool, directoryGone);
    QFETCH(bool, malformed);
    QFETCH(bool, entered);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    setEnvironment("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
    const QString work = root.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(work));
    QCOMPARE(registerOnce(QStringLiteral("/opt/zendrilo/zendrilo"), work).value_or(QString()), QString());
    const QString entryPath = root.filePath(QStringLiteral("config/autostart/") + entryName);
    const QString prefix = QStringLiteral("--%1=").arg(LogonStart::option());
    QString value = DesktopEntryReader(entryPath).command().value(1).mid(prefix.size());
    QVERIFY(!value.isEmpty());
    if (directoryGone)
        QVERIFY(QDir(work).removeRecursively());
    if (malformed)
        value.remove(u'.');

    const LogonStart::Resumption resumed = LogonStart::resume(value);
    QCOMPARE(resumed.entered, entered);
    QCOMPARE(resumed.failure.has_value(), !entered);
    QCOMPARE(QDir::currentPath(), entered ? work : m_currentDirectory);
    QCOMPARE(QFileInfo::exists(entryPath), malformed);
}

void LogonStartTest::keepsConfigHomeBytes()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray configHome = QFile::encodeName(root.path()) + "/\xc4\xe3\xba\xc3";
    qputenv("XDG_CONFIG_HOME", configHome);
    const auto removeConfigHome = qScopeGuard([&] {
        ::unlink(configHome + "/autostart/MyApp.desktop");
        ::rmdir(configHome + "/autostart");
        ::rmdir(configHome.constData());
    });

    QCOMPARE(registerOnce(QStringLiteral("/opt/zendrilo/zendrilo"), root.path()).value_or(QString()), QString());

    struct stat status;
    QCOMPARE(::stat(configHome + "/autostart/MyApp.desktop", &status), 0);
    QVERIFY(S_ISREG(status.st_mode));
    // The one name in root is the config home's own bytes.
    QList<QByteArray> names;
    DIR *listing = ::opendir(QFile::encodeName(root.path()).constData());
    QVERIFY(listing);
    while (const dirent *item = ::readdir(listing)) {
        if (qstrcmp(item->d_name, ".") != 0 && qstrcmp(item->d_name, "..") != 0)
            names += item->d_name;
    }
    ::closedir(listing);
    QCOMPARE(names, QList<QByteArray>{"\xc4\xe3\xba\xc3"});
}

void LogonStartTest::replacesLinkNeverItsTarget_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file of the user's") << true;
    QTest::newRow("dangling link") << false;
}

void LogonStartTest::replacesLinkNeverItsTarget()
{
    QFETCH(bool, targetExists);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The autostart folder is itself a link, as dotfile managers make it.
    const QString realAutostart = root.filePath(QStringLiteral("dotfiles/autostart"));
    QVERIFY(QDir().mkpath(realAutostart) && QDir().mkpath(root.filePath(QStringLiteral("config"))));
    QVERIFY(QFile::link(realAutostart, root.filePath(QStringLiteral("config/autostart"))));
    const QString target = root.filePath(QStringLiteral("notes.txt"));
    if (targetExists) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
    }
    QVERIFY(QFile::link(target, realAutostart + u'/' + entryName));
    setEnvironment("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));

    QCOMPARE(registerOnce(QStringLiteral("/opt/zendrilo/zendrilo"), root.path()).value_or(QString()), QString());

    const QFileInfo entry(realAutostart + u'/' + entryName);
    QVERIFY(entry.isFile() && !entry.isSymLink());
    QVERIFY(fileContent(entry.filePath()).startsWith(QStringLiteral("[Desktop Entry]\n")));
    QCOMPARE(fileContent(target), targetExists ? QStringLiteral("mine") : QStringLiteral("<none>"));
    QVERIFY(QFileInfo(root.filePath(QStringLiteral("config/autostart"))).isSymLink());
}

void LogonStartTest::keepsEarlierEntryWhenWriteFails()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    setEnvironment("XDG_CONFIG_HOME", root.path());
    const QString autostart = root.filePath(QStringLiteral("autostart"));
    QCOMPARE(registerOnce(QStringLiteral("/opt/first/zendrilo"), root.path()).value_or(QString()), QString());
    const QString earlier = fileContent(autostart + u'/' + entryName);

    // A file size limit far below the entry's size stops the write half-way.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Failure failure = registerOnce(QStringLiteral("/opt/second/zendrilo"), root.path());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(failure.value_or(QString()), QStringLiteral("Failed to set data for 'MyApp'"));
    QCOMPARE(entriesOf(autostart), QStringList{entryName});
    QCOMPARE(fileContent(autostart + u'/' + entryName), earlier);
}

// A tiny file system of our own, full once the first entry is in, in a
// mount namespace that needs no root.
void LogonStartTest::keepsEarlierEntryWhenDiskIsFull()
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare is not installed");
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QString script = QStringLiteral(R"(
mount -t tmpfs -o size=16k tmpfs "$1" || exit 77
export XDG_CONFIG_HOME="$1"
"$2" /opt/first/zendrilo /tmp >/dev/null || exit 1
head -c 1048576 /dev/zero >"$1/filler" 2>/dev/null
"$2" /opt/second/zendrilo /tmp
echo " $?"
ls -A "$1/autostart"
cat "$1/autostart/MyApp.desktop"
)");
    QProcess process;
    process.start(unshare, {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                            QStringLiteral("sh"), mountPoint.path(), QStringLiteral(REGISTER_PROGRAM)});
    QVERIFY(process.waitForFinished(60000));
    if (process.exitCode() == 77 || (process.exitCode() == 1 && process.readAllStandardOutput().isEmpty()))
        QSKIP("no private mount namespace here");
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(output.startsWith(QStringLiteral("Failed to set data for 'MyApp' 1\nMyApp.desktop\n[Desktop Entry]\n")),
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("\nExec=/opt/first/zendrilo ")), qPrintable(output));
}

// A writer killed between writing and renaming leaves its temporary file;
// the next write removes it, and only it.
void LogonStartTest::removesLeftoverOfKilledWrite()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (package strace)");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    setEnvironment("XDG_CONFIG_HOME", root.path());
    const QString autostart = root.filePath(QStringLiteral("autostart"));
    QCOMPARE(registerOnce(QStringLiteral("/opt/first/zendrilo"), root.path()).value_or(QString()), QString());
    const QString earlier = fileContent(autostart + u'/' + entryName);

    const QString renames = QStringLiteral("rename,renameat,renameat2");
    run(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                 QStringLiteral("-e"), QStringLiteral("trace=") + renames,
                 QStringLiteral("-e"), QStringLiteral("inject=%1:signal=KILL").arg(renames),
                 QStringLiteral(REGISTER_PROGRAM), QStringLiteral("/opt/second/zendrilo"), root.path()});
    const QStringList afterKill = entriesOf(autostart);
    if (afterKill.size() == 1)
        QSKIP("strace cannot trace here");
    QCOMPARE(afterKill.size(), 2);
    QCOMPARE(fileContent(autostart + u'/' + entryName), earlier);

    // Alike in name and head, but another writer's at work, another entry's,
    // and a file of the user's.
    const QString working = autostart + QStringLiteral("/MyApp.desktop.Locked");
    QVERIFY(QFile::copy(autostart + u'/' + entryName, working));
    QVERIFY(QFile::copy(autostart + u'/' + entryName, autostart + QStringLiteral("/Other.desktop.abcdef")));
    QFile backup(autostart + QStringLiteral("/MyApp.desktop.backup"));
    QVERIFY(backup.open(QIODevice::WriteOnly) && backup.write("my notes\n") == 9);
    backup.close();
    const int lockFd = ::open(QFile::encodeName(working).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(lockFd >= 0);
    const auto unlock = qScopeGuard([lockFd] { ::close(lockFd); });
    QCOMPARE(::flock(lockFd, LOCK_EX), 0);

    QCOMPARE(registerOnce(QStringLiteral("/opt/third/zendrilo"), root.path()).value_or(QString()), QString());

    const QStringList expected = {entryName, QStringLiteral("MyApp.desktop.Locked"),
                                  QStringLiteral("MyApp.desktop.backup"), QStringLiteral("Other.desktop.abcdef")};
    QStringList remaining = entriesOf(autostart);
    remaining.sort();
    QCOMPARE(remaining, expected);
    QVERIFY(fileContent(autostart + u'/' + entryName).contains(QStringLiteral("\nExec=/opt/third/zendrilo ")));
}

void LogonStartTest::syncsEntryThenRenamesThenSyncsFolder_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::newRow("first entry") << false;
    QTest::newRow("replacing an entry") << true;
}

// What the helper process asks of the kernel, in order: the new entry's data
// on disk before its name replaces the old one, and the folder's record of
// the new name on disk before the write counts as done.
void LogonStartTest::syncsEntryThenRenamesThenSyncsFolder()
{
    QFETCH(bool, replacing);
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (package strace)");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    setEnvironment("XDG_CONFIG_HOME", root.path());
    const QString autostart = root.filePath(QStringLiteral("autostart"));
    if (replacing)
        QCOMPARE(registerOnce(QStringLiteral("/opt/first/zendrilo"), root.path()).value_or(QString()), QString());

    // -y names each descriptor's file; the process id leads each line, padded.
    const QString trace = root.filePath(QStringLiteral("trace"));
    run(strace,
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-o"), trace,
         QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2"),
         QStringLiteral(REGISTER_PROGRAM), QStringLiteral("/opt/second/zendrilo"), root.path()});
    const QStringList calls = fileContent(trace).split(u'\n', Qt::SkipEmptyParts);
    if (calls.isEmpty())
        QSKIP("strace cannot trace here");
    QVERIFY2(fileContent(autostart + u'/' + entryName).contains(QStringLiteral("\nExec=/opt/second/zendrilo ")),
             qPrintable(calls.join(u'\n')));

    const QString folder = QRegularExpression::escape(autostart);
    const QRegularExpression syncOfFile(QStringLiteral(R"(^\d+ +f(?:data)?sync\(\d+<%1/(%2\.\w{6})>\) += 0$)")
                                            .arg(folder, QRegularExpression::escape(entryName)));
    const QRegularExpression rename(
        QStringLiteral(R"re(^\d+ +rename(?:at2?)?\(.*"(?:%1/)?([^"/]+)", .*"(?:%1/)?%2"(?:, \w+)?\) += 0$)re")
            .arg(folder, QRegularExpression::escape(entryName)));
    const QRegularExpression syncOfFolder(QStringLiteral(R"(^\d+ +f(?:data)?sync\(\d+<%1>\) += 0$)").arg(folder));
    qsizetype fileSynced = -1;
    qsizetype renamed = -1;
    qsizetype folderSynced = -1;
    QString synced;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (const QRegularExpressionMatch match = syncOfFile.match(calls.at(i)); match.hasMatch()) {
            fileSynced = i;
            synced = match.captured(1);
        } else if (const QRegularExpressionMatch match = rename.match(calls.at(i)); match.hasMatch()) {
            renamed = i;
            QCOMPARE(match.captured(1), synced);
        } else if (syncOfFolder.match(calls.at(i)).hasMatch()) {
            folderSynced = i;
        }
    }
    const QByteArray seen = calls.join(u'\n').toLocal8Bit();
    QVERIFY2(fileSynced >= 0 && renamed >= 0 && folderSynced >= 0, seen.constData());
    QVERIFY2(fileSynced < renamed && renamed < folderSynced, seen.constData());
}

QTEST_GUILESS_MAIN(LogonStartTest)
#include "tst_logonstart.moc"
