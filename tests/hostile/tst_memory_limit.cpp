#include "Fixture.h"
#include "document/FileReading.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 FileSize = qint64(32) << 20;

// Pieces repeated to FileSize between a head and a tail.
QByteArray filled(const QByteArray &head, const QByteArray &piece, const QByteArray &tail)
{
    return head + piece.repeated(int((FileSize - head.size() - tail.size()) / piece.size())) + tail;
}

enum class Limit { AddressSpace, DataSize };

// What the helper prints for the files loaded one after another into a view
// that may take only `headroom` bytes more of the limit; how it ended when
// it crashed. A cgroup's tasks file given, the helper joins it first.
QString loadWithHeadroom(Limit limit, qint64 headroom, const QStringList &files, const QString &cgroupTasks = QString(),
                         qint64 growTo = -1)
{
    QStringList arguments{QString::number(headroom)};
    if (growTo >= 0)
        arguments = QStringList{QStringLiteral("--grow-to"), QString::number(growTo)} + arguments;
    if (limit == Limit::DataSize)
        arguments.prepend(QStringLiteral("--data"));
    arguments += files;
    QString program = QStringLiteral(LIMITED_LOAD);
    if (!cgroupTasks.isEmpty()) {
        arguments = QStringList{QStringLiteral("-c"), QStringLiteral(R"(echo $$ >"$0" && exec "$@")"), cgroupTasks,
                                program} + arguments;
        program = QStringLiteral("sh");
    }
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(program, arguments);
    if (!helper.waitForFinished(120000)) {
        helper.kill();
        helper.waitForFinished(5000);
        return QStringLiteral("no end within two minutes");
    }
    const QString output = QString::fromLocal8Bit(helper.readAllStandardOutput());
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0)
        return output + QStringLiteral("crashed or failed with %1").arg(helper.exitCode());
    return output;
}

// A memory cgroup below this process's own, with a limit, that a child
// process can join; invalid where none can be made here.
class ChildCgroup
{
public:
    explicit ChildCgroup(qint64 limit);
    ~ChildCgroup()
    {
        if (!m_path.isEmpty())
            QDir().rmdir(m_path);
    }
    ChildCgroup(const ChildCgroup &) = delete;
    ChildCgroup &operator=(const ChildCgroup &) = delete;

    bool isValid() const { return m_valid; }
    QString tasksFile() const { return m_path + QStringLiteral("/cgroup.procs"); }

private:
    QString m_path;
    bool m_valid = false;
};

bool writeTo(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

ChildCgroup::ChildCgroup(qint64 limit)
{
    QFile cgroups(QStringLiteral("/proc/self/cgroup"));
    if (!cgroups.open(QIODevice::ReadOnly))
        return;
    QString parent;
    QString limitFile;
    for (const QByteArray &line : cgroups.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        const QString path = QFile::decodeName(line.mid(fields.at(0).size() + fields.at(1).size() + 2));
        if (fields.at(1).split(',').contains("memory")) {
            parent = QStringLiteral("/sys/fs/cgroup/memory") + path;
            limitFile = QStringLiteral("memory.limit_in_bytes");
            break;
        }
        if (fields.at(0) == "0" && fields.at(1).isEmpty()) {
            parent = QStringLiteral("/sys/fs/cgroup") + path;
            limitFile = QStringLiteral("memory.max");
            // Refused while this process is in the parent, except at the root.
            writeTo(parent + QStringLiteral("/cgroup.subtree_control"), "+memory");
        }
    }
    if (parent.isEmpty())
        return;
    const QString path = QStringLiteral("%1/zendrilo-test-%2").arg(parent).arg(QCoreApplication::applicationPid());
    if (!QDir().mkdir(path))
        return;
    m_path = path;
    m_valid = writeTo(path + u'/' + limitFile, QByteArray::number(limit));
}

} // namespace

// Loads under a lowered address-space limit, in a process of its own so
// that this one is not starved.
class MemoryLimitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyShapeLoadsWithinTheBound_data();
    void everyShapeLoadsWithinTheBound();
    void loadTooBigIsRefusedAndTheViewKept_data();
    void loadTooBigIsRefusedAndTheViewKept();
    void loadTooBigForTheCgroupIsRefused();
    void fileGrownAfterTheCheck_data();
    void fileGrownAfterTheCheck();
    void fileGrownAfterTheCheckInACgroup();

private:
    QTemporaryDir m_dir;
};

void MemoryLimitTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void MemoryLimitTest::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
#if defined(__SANITIZE_ADDRESS__)
    // Its shadow counts as data, too.
    const QByteArray function = QTest::currentTestFunction();
    if (function != "loadTooBigForTheCgroupIsRefused" && function != "fileGrownAfterTheCheckInACgroup")
        QSKIP("The sanitizer reserves address space by the terabyte; a limit on it cannot hold.");
#endif
}

void MemoryLimitTest::everyShapeLoadsWithinTheBound_data()
{
    QTest::addColumn<Limit>("limit");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("characters");
    const qint64 size = FileSize;
    const QByteArray head("{\\rtf1 ");
    for (const auto &[limit, limitName] : {std::pair{Limit::AddressSpace, "address space"},
                                           std::pair{Limit::DataSize, "data size"}}) {
        QTest::addRow("%s: one line", limitName) << limit << filled({}, "x", {}) << size;
        QTest::addRow("%s: NUL bytes", limitName) << limit << filled({}, QByteArray(1, '\0'), {}) << size;
        QTest::addRow("%s: one line after a title", limitName) << limit << filled("title\r\n", "x", {}) << size - 1;
        QTest::addRow("%s: bytes of no code page", limitName) << limit << filled({}, "\xff", {}) << size;
        QTest::addRow("%s: only line breaks", limitName) << limit << filled({}, "\n", {}) << size;
        QTest::addRow("%s: bad UTF-8 after a mark", limitName)
            << limit << filled("\xef\xbb\xbf", "\x80", {}) << size - 3;
        QTest::addRow("%s: rich text in one paragraph", limitName) << limit << filled(head, "x", "}") << size - 8;
        QTest::addRow("%s: rich text runs", limitName)
            << limit << filled(head, "{\\b x}{\\i y}", "}") << (size - 8) / 12 * 2;
        QTest::addRow("%s: rich text paragraphs", limitName) << limit << filled(head, "\\par ", "}") << (size - 8) / 5;
    }
}

// With the room the bound asks for, the load is not refused and holds.
void MemoryLimitTest::everyShapeLoadsWithinTheBound()
{
    QFETCH(Limit, limit);
    QFETCH(QByteArray, content);
    QFETCH(qint64, characters);
    QVERIFY(Fixture::writeFile(QStringLiteral("big.nls"), content));
    QCOMPARE(loadWithHeadroom(limit, FileRead::memoryForLoad(FileSize), {QStringLiteral("big.nls")}),
             QStringLiteral("loaded %1\n").arg(characters));
}

void MemoryLimitTest::loadTooBigIsRefusedAndTheViewKept_data()
{
    QTest::addColumn<Limit>("limit");
    QTest::newRow("address space") << Limit::AddressSpace;
    QTest::newRow("data size") << Limit::DataSize;
}

// Too little room: the file is refused before anything is replaced, and the
// next file loads.
void MemoryLimitTest::loadTooBigIsRefusedAndTheViewKept()
{
    QFETCH(Limit, limit);
    QVERIFY(Fixture::writeFile(QStringLiteral("small.nls"), "kept\r\n"));
    QVERIFY(Fixture::writeFile(QStringLiteral("big.nls"), filled({}, "x", {})));
    QVERIFY(Fixture::writeFile(QStringLiteral("next.nls"), "next\r\n"));
    const QString outOfMemory = QString::fromLocal8Bit(std::strerror(ENOMEM));
    QCOMPARE(loadWithHeadroom(limit, FileRead::memoryForLoad(FileSize) / 2,
                              {QStringLiteral("small.nls"), QStringLiteral("big.nls"), QStringLiteral("next.nls")}),
             QStringLiteral("loaded 5\nrefused %1, view kept\nloaded 5\n").arg(outOfMemory));
}

// A cgroup's limit, which the system's free memory does not show, refuses
// the file as the process limits do, rather than the kernel killing us.
void MemoryLimitTest::loadTooBigForTheCgroupIsRefused()
{
    // Room for the program and a small file, not for the big one.
    const qint64 limit = FileRead::memoryForLoad(FileSize) - qint64(64 << 20);
    const ChildCgroup cgroup(limit);
    if (!cgroup.isValid())
        QSKIP("No memory cgroup can be made below this one here.");
    QVERIFY(Fixture::writeFile(QStringLiteral("small.nls"), "kept\r\n"));
    QVERIFY(Fixture::writeFile(QStringLiteral("big.nls"), filled({}, "x", {})));
    QVERIFY(Fixture::writeFile(QStringLiteral("next.nls"), "next\r\n"));
    const QString outOfMemory = QString::fromLocal8Bit(std::strerror(ENOMEM));
    QCOMPARE(loadWithHeadroom(Limit::AddressSpace, qint64(1) << 44,
                              {QStringLiteral("small.nls"), QStringLiteral("big.nls"), QStringLiteral("next.nls")},
                              cgroup.tasksFile()),
             QStringLiteral("loaded 5\nrefused %1, view kept\nloaded 5\n").arg(outOfMemory));
}

void MemoryLimitTest::fileGrownAfterTheCheck_data()
{
    QTest::addColumn<Limit>("limit");
    QTest::addColumn<qint64>("growTo");
    QTest::addColumn<QString>("shown");
    const QString outOfMemory = QString::fromLocal8Bit(std::strerror(ENOMEM));
    for (const auto &[limit, limitName] :
         {std::pair{Limit::AddressSpace, "address space"}, std::pair{Limit::DataSize, "data size"}}) {
        QTest::addRow("%s: to 201 MB", limitName)
            << limit << qint64(201000000) << QStringLiteral("loaded 5\nrefused %1, view kept\n").arg(outOfMemory);
        QTest::addRow("%s: by a kilobyte", limitName)
            << limit << qint64(1000000 + 1000) << QStringLiteral("loaded 5\nloaded 1001000\n");
    }
}

// A file of 1 MB, checked and then grown (a download, an editor saving),
// with room for a file of 2 MB: what it grew by is checked before it is
// read, never allocated unchecked.
void MemoryLimitTest::fileGrownAfterTheCheck()
{
    QFETCH(Limit, limit);
    QFETCH(qint64, growTo);
    QFETCH(QString, shown);
    QVERIFY(Fixture::writeFile(QStringLiteral("small.nls"), "kept\r\n"));
    QVERIFY(Fixture::writeFile(QStringLiteral("growing.nls"), QByteArray(1000000, 'x')));
    QCOMPARE(loadWithHeadroom(limit, FileRead::memoryForLoad(2000000),
                              {QStringLiteral("small.nls"), QStringLiteral("growing.nls")}, QString(), growTo),
             shown);
}

// The same within a cgroup's limit, which the process limits do not show:
// refused, rather than the kernel killing us.
void MemoryLimitTest::fileGrownAfterTheCheckInACgroup()
{
    // Room for the program and a small file, not for one of 201 MB.
    const qint64 limit = FileRead::memoryForLoad(FileSize) - qint64(64 << 20);
    const ChildCgroup cgroup(limit);
    if (!cgroup.isValid())
        QSKIP("No memory cgroup can be made below this one here.");
    QVERIFY(Fixture::writeFile(QStringLiteral("small.nls"), "kept\r\n"));
    QVERIFY(Fixture::writeFile(QStringLiteral("growing.nls"), QByteArray(1000000, 'x')));
    const QString outOfMemory = QString::fromLocal8Bit(std::strerror(ENOMEM));
    QCOMPARE(loadWithHeadroom(Limit::AddressSpace, qint64(1) << 44,
                              {QStringLiteral("small.nls"), QStringLiteral("growing.nls")}, cgroup.tasksFile(),
                              201000000),
             QStringLiteral("loaded 5\nrefused %1, view kept\n").arg(outOfMemory));
}

QTEST_MAIN(MemoryLimitTest)
#include "tst_memory_limit.moc"
