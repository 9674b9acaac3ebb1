#include "Fixture.h"
#include "document/SnippetFile.h"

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

// What the helper prints for the files loaded one after another into a view
// that may map only `headroom` bytes more; how it ended when it crashed.
QString loadWithHeadroom(qint64 headroom, const QStringList &files)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(LIMITED_LOAD), QStringList{QString::number(headroom)} + files);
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
    void loadTooBigIsRefusedAndTheViewKept();

private:
    QTemporaryDir m_dir;
};

void MemoryLimitTest::initTestCase()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("The sanitizer reserves address space by the terabyte; a limit on it cannot hold.");
#endif
}

void MemoryLimitTest::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void MemoryLimitTest::everyShapeLoadsWithinTheBound_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("characters");
    const qint64 size = FileSize;
    QTest::newRow("one line") << filled({}, "x", {}) << size;
    QTest::newRow("NUL bytes") << filled({}, QByteArray(1, '\0'), {}) << size;
    QTest::newRow("one line after a title") << filled("title\r\n", "x", {}) << size - 1;
    QTest::newRow("bytes of no code page") << filled({}, "\xff", {}) << size;
    QTest::newRow("only line breaks") << filled({}, "\n", {}) << size;
    const QByteArray head("{\\rtf1 ");
    QTest::newRow("rich text in one paragraph") << filled(head, "x", "}") << size - 8;
    QTest::newRow("rich text runs") << filled(head, "{\\b x}{\\i y}", "}") << (size - 8) / 12 * 2;
    QTest::newRow("rich text paragraphs") << filled(head, "\\par ", "}") << (size - 8) / 5;
}

// With the room the bound asks for, the load is not refused and holds.
void MemoryLimitTest::everyShapeLoadsWithinTheBound()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, characters);
    QVERIFY(Fixture::writeFile(QStringLiteral("big.nls"), content));
    QCOMPARE(loadWithHeadroom(SnippetFile::memoryForLoad(FileSize), {QStringLiteral("big.nls")}),
             QStringLiteral("loaded %1\n").arg(characters));
}

// Too little room: the file is refused before anything is replaced, and the
// next file loads.
void MemoryLimitTest::loadTooBigIsRefusedAndTheViewKept()
{
    QVERIFY(Fixture::writeFile(QStringLiteral("small.nls"), "kept\r\n"));
    QVERIFY(Fixture::writeFile(QStringLiteral("big.nls"), filled({}, "x", {})));
    QVERIFY(Fixture::writeFile(QStringLiteral("next.nls"), "next\r\n"));
    const QString outOfMemory = QString::fromLocal8Bit(std::strerror(ENOMEM));
    QCOMPARE(loadWithHeadroom(SnippetFile::memoryForLoad(FileSize) / 2,
                              {QStringLiteral("small.nls"), QStringLiteral("big.nls"),
                                             QStringLiteral("next.nls")}),
             QStringLiteral("loaded 5\nrefused %1, view kept\nloaded 5\n").arg(outOfMemory));
}

QTEST_MAIN(MemoryLimitTest)
#include "tst_memory_limit.moc"
