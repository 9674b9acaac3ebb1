#include "DesktopEntryReader.h"

#include "system/LogonStart.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
QStringList readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList fields;
    for (const QByteArray &field : file.readAll().split('\0'))
        fields += QString::fromUtf8(field);
    fields.removeLast();
    return fields;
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
    void startsProgramOnceThenForgets_data();
    void startsProgramOnceThenForgets();
    void passesDesktopFileValidate_data();
    void passesDesktopFileValidate();
    void failsWhenEntryCannotBeWritten_data();
    void failsWhenEntryCannotBeWritten();

private:
    static void addHostileNames();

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

    QCOMPARE(LogonStart::registerOnce(appName, QStringLiteral("/opt/zendrilo/zendrilo"), root.path()).value_or(QString()), QString());

    QCOMPARE(entriesOf(expectedDirectory), QStringList{entryName});
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("relative config"))));
    DesktopEntryReader entry(expectedDirectory + u'/' + entryName);
    const QStringList command = entry.command();
    QVERIFY2(entry.error().isEmpty(), qPrintable(entry.error()));
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")), appName);
    QCOMPARE(entry.value(QStringLiteral("Path")), root.path());
    QVERIFY(!command.isEmpty());
    QCOMPARE(command.last(), QStringLiteral("/opt/zendrilo/zendrilo"));
}

void LogonStartTest::secondRegistrationReplacesFirst()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    setEnvironment("XDG_CONFIG_HOME", root.path());
    const QString autostart = root.filePath(QStringLiteral("autostart"));
    const QString firstWork = root.filePath(QStringLiteral("first"));
    const QString secondWork = root.filePath(QStringLiteral("second"));

    QCOMPARE(LogonStart::registerOnce(appName, QStringLiteral("/opt/old/zendrilo"), firstWork).value_or(QString()), QString());
    QCOMPARE(LogonStart::registerOnce(appName, QStringLiteral("/opt/new/zendrilo"), secondWork).value_or(QString()), QString());

    QCOMPARE(entriesOf(autostart), QStringList{entryName});
    DesktopEntryReader entry(autostart + u'/' + entryName);
    const QStringList command = entry.command();
    QVERIFY2(entry.error().isEmpty(), qPrintable(entry.error()));
    QVERIFY(!command.isEmpty());
    QCOMPARE(command.last(), QStringLiteral("/opt/new/zendrilo"));
    QVERIFY(!command.contains(QStringLiteral("/opt/old/zendrilo")));
    QCOMPARE(entry.value(QStringLiteral("Path")), secondWork);
}

// Each name goes into the directory of the program, the file name of the
// program, the config home and the working directory at once, joined without
// blanks so that the name alone decides what needs quoting.
void LogonStartTest::addHostileNames()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << QStringLiteral("plain");
    QTest::newRow("blanks and quotes") << QStringLiteral(R"(my "double" 'single' apps)");
    QTest::newRow("shell expansions") << QStringLiteral("$HOME ${IFS} $(touch pwned) $1 $2");
    QTest::newRow("backquotes") << QStringLiteral("`touch pwned`");
    QTest::newRow("command separators")
        << QStringLiteral("a; touch pwned && touch pwned2 | tee pwned3 & b");
    QTest::newRow("backslashes") << QStringLiteral(R"(back\slash \\ \" \$ \` \n \s end\)");
    QTest::newRow("percent signs") << QStringLiteral("100% %f %u %% %");
    QTest::newRow("control whitespace") << QStringLiteral("line\nbreak\ttab\rreturn");
    QTest::newRow("entry syntax") << QStringLiteral("x\nExec=touch pwned\n[Desktop Entry]");
    QTest::newRow("globs, redirections, comment")
        << QStringLiteral("*?[a] <in >out ~root #comment (paren) {a,b}");
    QTest::newRow("blanks at both ends") << QStringLiteral("  padded  ");
    QTest::newRow("non-ASCII") << QStringLiteral("Zähler 日本語 ünïcødé");
    // Each character that needs quotes on its own, with no blank to force them.
    for (const QChar c : QStringLiteral(" \t\n\"'\\><~|&;$*?#()`"))
        QTest::addRow("lone U+%04X", c.unicode()) << QStringLiteral("a") + c + QStringLiteral("b");
}

void LogonStartTest::startsProgramOnceThenForgets_data()
{
    addHostileNames();
}

void LogonStartTest::startsProgramOnceThenForgets()
{
    QFETCH(QString, name);

    QTemporaryDir root;
    QTemporaryDir logDirectory;
    QVERIFY(root.isValid() && logDirectory.isValid());
    const QString configHome = root.filePath(QStringLiteral("config-") + name);
    const QString workingDirectory = root.filePath(QStringLiteral("work-") + name);
    const QString executable = installFakeProgram(root.filePath(QStringLiteral("bin-") + name),
                                                  QStringLiteral("prog-") + name);
    QVERIFY(!executable.isEmpty());
    QVERIFY(QDir().mkpath(workingDirectory));
    setEnvironment("XDG_CONFIG_HOME", configHome);

    QCOMPARE(LogonStart::registerOnce(appName, executable, workingDirectory).value_or(QString()), QString());

    const QString entryPath = configHome + QStringLiteral("/autostart/") + entryName;
    DesktopEntryReader entry(entryPath);
    const QStringList command = entry.command();
    QVERIFY2(entry.error().isEmpty(), qPrintable(entry.error()));
    QVERIFY(command.size() > 1);
    QVERIFY(QFileInfo(command.first()).isAbsolute());
    QCOMPARE(command.last(), executable);
    QVERIFY(command.contains(entryPath));
    QCOMPARE(entry.value(QStringLiteral("Path")), workingDirectory);

    // Start it as the desktop would at logon.
    const QStringList before = treeOf(root.path());
    const QString log = logDirectory.filePath(QStringLiteral("log"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FAKE_PROGRAM_LOG"), log);
    environment.insert(QStringLiteral("FAKE_PROGRAM_ENTRY"), entryPath);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(entry.value(QStringLiteral("Path")));
    process.start(command.first(), command.mid(1));
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    const QStringList expectedRecord = {QStringLiteral("1"), executable,
                                        QFileInfo(workingDirectory).canonicalFilePath(),
                                        QStringLiteral("entry gone")};
    QCOMPARE(readLog(log), expectedRecord);
    QStringList expectedTree = before;
    QVERIFY(expectedTree.removeOne(QDir(root.path()).relativeFilePath(entryPath)));
    QCOMPARE(treeOf(root.path()), expectedTree);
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
    const QString configHome = root.filePath(QStringLiteral("config-") + name);
    setEnvironment("XDG_CONFIG_HOME", configHome);

    QCOMPARE(LogonStart::registerOnce(appName, root.filePath(QStringLiteral("prog-") + name),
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

    const Failure failure = LogonStart::registerOnce(appName, QStringLiteral("/opt/zendrilo/zendrilo"), root.path());
    QCOMPARE(failure.value_or(QString()), QStringLiteral("Failed to set data for 'MyApp'"));
    QCOMPARE(treeOf(root.path()), before);
}

QTEST_GUILESS_MAIN(LogonStartTest)
#include "tst_logonstart.moc"
