/*
 * Checks how many bytes MemoryRoom reports as still available, against small copies of /proc and
 * /sys built in a temporary directory. Rows pair a map of file contents and two optional process
 * limits with the expected room; the test function writes the map to disk, points a Sources at the
 * two roots and compares. Later rows add to or replace entries of a shared base map, so changing a
 * base figure shifts many expected values. The last test asks the real machine instead.
 */
#include "system/MemoryRoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

using Files = QMap<QString, QByteArray>;

// Typed qint64 so that products such as 16 * 1024 * MiB are computed in 64 bits; in int they would
// overflow.
constexpr qint64 MiB = qint64(1) << 20;
constexpr qint64 Unlimited = std::numeric_limits<qint64>::max();
// What a version 1 controller reads where nothing limits it.
const QByteArray v1Unlimited = "9223372036854771712\n";

QByteArray number(qint64 value)
{
    return QByteArray::number(value) + '\n';
}

QByteArray kilobytes(const char *name, qint64 bytes)
{
    return QByteArray(name) + ":\t" + QByteArray::number(bytes / 1024) + " kB\n";
}

QByteArray status(qint64 vmSize, qint64 vmData)
{
    return "Name:\tzendrilo\n" + kilobytes("VmPeak", vmSize) + kilobytes("VmSize", vmSize)
        + kilobytes("VmRSS", vmSize / 4) + kilobytes("VmData", vmData) + kilobytes("VmStk", 132 * 1024);
}

// MemFree is half of MemAvailable, so reading the wrong line gives 4000 MiB where the rows expect
// 8000.
QByteArray meminfo(qint64 available)
{
    return kilobytes("MemTotal", 16 * 1024 * MiB) + kilobytes("MemFree", available / 2)
        + kilobytes("MemAvailable", available) + kilobytes("Buffers", 10 * MiB);
}

// The cgroup lines of a machine with both versions mounted, the memory
// controller on version 1.
QByteArray hybridCgroups(const char *memoryPath)
{
    // Just the memory line carries the path under test. The others name /user.slice, for which the
    // version 1 rows supply no files, so following one of them would miss the limit.
    return QByteArray("5:pids:/user.slice\n4:memory:") + memoryPath + "\n1:name=systemd:/user.slice\n0::/user.slice\n";
}

} // namespace

// The room is the least of every source of figures; each row makes a
// different one the least. Fake /proc and /sys trees stand in for the
// kernel's.
class MemoryRoomTest : public QObject
{
    Q_OBJECT

private slots:
    void takesTheLeastOfEveryLimit_data();
    void takesTheLeastOfEveryLimit();
    void refusesWhatDoesNotFit();
};

void MemoryRoomTest::takesTheLeastOfEveryLimit_data()
{
    // Keys are paths relative to the temporary root, values the exact bytes written there.
    QTest::addColumn<Files>("files");
    // -1 leaves the limit out of Sources; zero or more sets it in bytes.
    QTest::addColumn<qint64>("addressSpaceLimit");
    QTest::addColumn<qint64>("dataLimit");
    QTest::addColumn<qint64>("expected");

    const Files plain = {{"proc/self/status", status(400 * MiB, 200 * MiB)},
                         {"proc/meminfo", meminfo(8000 * MiB)},
                         {"proc/self/cgroup", "0::/user.slice/user-1000.slice/app.scope\n"},
                         {"sys/fs/cgroup/cgroup.controllers", "cpu memory pids\n"}};
    const QString v2Leaf = QStringLiteral("sys/fs/cgroup/user.slice/user-1000.slice/app.scope/");
    const QString v2Parent = QStringLiteral("sys/fs/cgroup/user.slice/");
    // Takes the base map by value, so plain and hybrid stay unchanged. An added key that already
    // exists replaces the old contents, which the rows with another proc/self/cgroup rely on.
    const auto with = [](Files files, const Files &more) {
        files.insert(more);
        return files;
    };

    QTest::newRow("nothing but what the system has") << plain << qint64(-1) << qint64(-1) << 8000 * MiB;
    QTest::newRow("no figures at all") << Files() << qint64(-1) << qint64(-1) << Unlimited;
    QTest::newRow("address space") << plain << 1000 * MiB << qint64(-1) << 600 * MiB;
    // Measured against VmData, not VmSize: 1536 - 200 = 1336 MiB.
    QTest::newRow("data size") << plain << qint64(-1) << 1536 * MiB << 1336 * MiB;
    // 100 - 200 would be negative; the room stops at zero.
    QTest::newRow("data size used up") << plain << qint64(-1) << 100 * MiB << qint64(0);
    // 2000 - 400 = 1600 and 500 - 200 = 300, so the data size decides.
    QTest::newRow("address space and data size") << plain << 2000 * MiB << 500 * MiB << 300 * MiB;

    QTest::newRow("v2: the leaf's limit")
        << with(plain, {{v2Leaf + "memory.max", number(1024 * MiB)}, {v2Leaf + "memory.current", number(300 * MiB)}})
        << qint64(-1) << qint64(-1) << 724 * MiB;
    // The leaf's max sets no bound, but the levels above still count: 512 - 400 = 112 MiB, with
    // the parent's own usage rather than the leaf's.
    QTest::newRow("v2: a parent's limit, the leaf's max")
        << with(plain, {{v2Leaf + "memory.max", "max\n"}, {v2Leaf + "memory.current", number(300 * MiB)},
                        {v2Parent + "memory.max", number(512 * MiB)}, {v2Parent + "memory.current", number(400 * MiB)}})
        << qint64(-1) << qint64(-1) << 112 * MiB;
    QTest::newRow("v2: every level max")
        << with(plain, {{v2Leaf + "memory.max", "max\n"}, {v2Leaf + "memory.current", number(300 * MiB)},
                        {v2Parent + "memory.max", "max\n"}, {v2Parent + "memory.current", number(400 * MiB)}})
        << qint64(-1) << qint64(-1) << 8000 * MiB;
    // inactive_file is 700 MiB, so 1000 - 700 = 300 counts as used and 1024 - 300 = 724 is left.
    // Taking off active_file as well would give 824.
    QTest::newRow("v2: inactive page cache is room")
        << with(plain, {{v2Leaf + "memory.max", number(1024 * MiB)}, {v2Leaf + "memory.current", number(1000 * MiB)},
                        {v2Leaf + "memory.stat", "anon 104857600\nfile 943718400\nactive_file 104857600\n"
                                                 "inactive_file 734003200\n"}})
        << qint64(-1) << qint64(-1) << 724 * MiB;
    QTest::newRow("v2: over its limit")
        << with(plain, {{v2Leaf + "memory.max", number(256 * MiB)}, {v2Leaf + "memory.current", number(300 * MiB)}})
        << qint64(-1) << qint64(-1) << qint64(0);
    // The path is / here, so the figures come from the top directory of the mount: 1024 - 900 =
    // 124 MiB.
    QTest::newRow("v2: container that sees its cgroup as the root")
        << with(plain, {{"proc/self/cgroup", "0::/\n"}, {"sys/fs/cgroup/memory.max", number(1024 * MiB)},
                        {"sys/fs/cgroup/memory.current", number(900 * MiB)}})
        << qint64(-1) << qint64(-1) << 124 * MiB;
    // A cgroup outside the namespace's view: nothing outside the mount is
    // read, however the path climbs.
    QTest::newRow("v2: a path that climbs out of the mount")
        << with(plain,
                {{"proc/self/cgroup", "0::/../../escape/app.scope\n"},
                 {"sys/escape/app.scope/memory.max", number(1 * MiB)},
                 {"sys/escape/app.scope/memory.current", number(0)},
                 {"sys/escape/memory.max", number(1 * MiB)},
                 {"sys/escape/memory.current", number(0)}})
        << qint64(-1) << qint64(-1) << 8000 * MiB;
    // The path enters user.slice, then climbs to sys/escape. Not even the 512 MiB limit at
    // user.slice counts, since the expected room stays at 8000.
    QTest::newRow("v2: a path that climbs out halfway")
        << with(plain,
                {{"proc/self/cgroup", "0::/user.slice/../../../escape\n"},
                 {"sys/escape/memory.max", number(1 * MiB)},
                 {"sys/escape/memory.current", number(0)},
                 {v2Parent + "memory.max", number(512 * MiB)},
                 {v2Parent + "memory.current", number(0)}})
        << qint64(-1) << qint64(-1) << 8000 * MiB;

    // Here cgroup.controllers lies under unified and names no controller, while the memory files
    // sit in their own mount. The unlimited value less 5000 MiB of usage is still far above 8000.
    const Files hybrid = {{"proc/self/status", status(400 * MiB, 200 * MiB)},
                          {"proc/meminfo", meminfo(8000 * MiB)},
                          {"proc/self/cgroup", hybridCgroups("/system.slice/app.service")},
                          {"sys/fs/cgroup/unified/cgroup.controllers", "\n"},
                          {"sys/fs/cgroup/memory/memory.limit_in_bytes", v1Unlimited},
                          {"sys/fs/cgroup/memory/memory.usage_in_bytes", number(5000 * MiB)}};
    const QString v1Leaf = QStringLiteral("sys/fs/cgroup/memory/system.slice/app.service/");
    const QString v1Parent = QStringLiteral("sys/fs/cgroup/memory/system.slice/");
    QTest::newRow("v1: no limit") << hybrid << qint64(-1) << qint64(-1) << 8000 * MiB;
    // total_inactive_file, 50 MiB, is what comes off the usage: 900 - 50 = 850, and 1024 - 850 =
    // 174. The plain inactive_file of 0 would give 124.
    QTest::newRow("v1: the leaf's limit")
        << with(hybrid, {{v1Leaf + "memory.limit_in_bytes", number(1024 * MiB)},
                         {v1Leaf + "memory.usage_in_bytes", number(900 * MiB)},
                         {v1Leaf + "memory.stat", "cache 104857600\ninactive_file 0\ntotal_inactive_file 52428800\n"}})
        << qint64(-1) << qint64(-1) << 174 * MiB;
    QTest::newRow("v1: a parent's limit")
        << with(hybrid, {{v1Leaf + "memory.limit_in_bytes", v1Unlimited},
                         {v1Leaf + "memory.usage_in_bytes", number(300 * MiB)},
                         {v1Parent + "memory.limit_in_bytes", number(2048 * MiB)},
                         {v1Parent + "memory.usage_in_bytes", number(1800 * MiB)}})
        << qint64(-1) << qint64(-1) << 248 * MiB;
    // The listed path has no directory under the mount, so the figures at the mount's top apply:
    // 1024 - 1000 = 24 MiB.
    QTest::newRow("v1: container that sees its cgroup as the root")
        << with(hybrid, {{"proc/self/cgroup", hybridCgroups("/docker/0123abcd")},
                         {"sys/fs/cgroup/memory/memory.limit_in_bytes", number(1024 * MiB)},
                         {"sys/fs/cgroup/memory/memory.usage_in_bytes", number(1000 * MiB)}})
        << qint64(-1) << qint64(-1) << 24 * MiB;
    QTest::newRow("v1: a path that climbs out of the mount")
        << with(hybrid,
                {{"proc/self/cgroup", hybridCgroups("/../../../escape")},
                 {"sys/escape/memory.limit_in_bytes", number(1 * MiB)},
                 {"sys/escape/memory.usage_in_bytes", number(0)}})
        << qint64(-1) << qint64(-1) << 8000 * MiB;
    // Address space leaves 4096 - 400 = 3696, data size 300 - 200 = 100 and the cgroup 1024 - 100
    // = 924 MiB.
    QTest::newRow("v1 and data size: the data size is less")
        << with(hybrid, {{v1Leaf + "memory.limit_in_bytes", number(1024 * MiB)},
                         {v1Leaf + "memory.usage_in_bytes", number(100 * MiB)}})
        << 4096 * MiB << 300 * MiB << 100 * MiB;
}

void MemoryRoomTest::takesTheLeastOfEveryLimit()
{
    QFETCH(Files, files);
    QFETCH(qint64, addressSpaceLimit);
    QFETCH(qint64, dataLimit);
    QFETCH(qint64, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root.filePath(it.key());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Declared inside the loop so that its destructor flushes and closes it before room()
        // reads the tree.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size());
    }
    MemoryRoom::Sources sources;
    sources.procRoot = root.filePath(QStringLiteral("proc"));
    sources.sysRoot = root.filePath(QStringLiteral("sys"));
    if (addressSpaceLimit >= 0)
        sources.addressSpaceLimit = addressSpaceLimit;
    if (dataLimit >= 0)
        sources.dataLimit = dataLimit;

    QCOMPARE(MemoryRoom::room(sources), expected);
}

// On this machine, whatever limits it.
void MemoryRoomTest::refusesWhatDoesNotFit()
{
    QCOMPARE(MemoryRoom::checkRoomFor(0), std::nullopt);
    // The ENOMEM text comes from the C library in the current locale, so no wording is fixed here.
    // value_or turns a missing refusal into an empty string, which then fails the comparison.
    QCOMPARE(MemoryRoom::checkRoomFor(Unlimited).value_or(QString()), QString::fromLocal8Bit(std::strerror(ENOMEM)));
}

QTEST_GUILESS_MAIN(MemoryRoomTest)
#include "tst_memoryroom.moc"
