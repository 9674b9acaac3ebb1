#include "Fixture.h"
#include "system/FileContent.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum class Change { Removed, Truncated, Shrunk, Grown, ReplacedByRename };

// False when the change could not be made.
bool apply(Change change, const QString &path)
{
    switch (change) {
    case Change::Removed:
        return QFile::remove(path);
    case Change::Truncated:
        return QFile::resize(path, 0);
    case Change::Shrunk:
        return QFile::resize(path, 4);
    case Change::Grown: {
        QFile file(path);
        return file.open(QIODevice::Append) && file.write(" and more") == 9;
    }
    case Change::ReplacedByRename:
        return Fixture::writeFile(QStringLiteral("other.nls"), "replacement") && QFile::remove(path)
                && QFile::rename(QStringLiteral("other.nls"), path);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Change)

// A data file that changes after it was opened and before it is read: what
// is read is the opened file as it is at the read.
class FileChangesTest : public QObject
{
    Q_OBJECT

private slots:
    void changeBetweenOpenAndRead_data();
    void changeBetweenOpenAndRead();
    void growthIsCheckedBeforeItIsRead_data();
    void growthIsCheckedBeforeItIsRead();

private:
    QTemporaryDir m_dir;
};

void FileChangesTest::changeBetweenOpenAndRead_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QByteArray>("read");
    QTest::newRow("removed") << Change::Removed << QByteArray("original");
    QTest::newRow("replaced by a rename") << Change::ReplacedByRename << QByteArray("original");
    QTest::newRow("truncated") << Change::Truncated << QByteArray();
    QTest::newRow("shrunk") << Change::Shrunk << QByteArray("orig");
    QTest::newRow("grown") << Change::Grown << QByteArray("original and more");
}

void FileChangesTest::changeBetweenOpenAndRead()
{
    QFETCH(Change, change);
    QFETCH(QByteArray, read);
    const QString path = m_dir.filePath(QStringLiteral("snippet.nls"));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(Fixture::writeFile(path, "original"));

    Result<FileContent> file = FileContent::open(path);
    QVERIFY(file);
    QVERIFY(apply(change, path));
    Result<QByteArray> content = file->readAll(8, [](qint64, qint64) { return Failure(); });
    QVERIFY(content);
    QCOMPARE(*content, read);
}

void FileChangesTest::growthIsCheckedBeforeItIsRead_data()
{
    QTest::addColumn<qint64>("checked");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QByteArray>("read");
    // "original" as opened, " and more" added after the check; the buffer
    // holds one byte more than it reads, to see the file's end.
    QTest::newRow("grown, allowed") << qint64(8) << true << "17 held 9" << QByteArray("original and more");
    QTest::newRow("grown, refused") << qint64(8) << false << "17 held 9" << QByteArray("no room");
    QTest::newRow("checked short of the size at open") << qint64(4) << false << "17 held 5" << QByteArray("no room");
    QTest::newRow("checked past the size") << qint64(20) << true << "" << QByteArray("original and more");
}

// What was checked is read as it is; past it, the check is asked first.
void FileChangesTest::growthIsCheckedBeforeItIsRead()
{
    QFETCH(qint64, checked);
    QFETCH(bool, allowed);
    QFETCH(QString, asked);
    QFETCH(QByteArray, read);
    const QString path = m_dir.filePath(QStringLiteral("snippet.nls"));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(Fixture::writeFile(path, "original"));

    Result<FileContent> file = FileContent::open(path);
    QVERIFY(file);
    QVERIFY(apply(Change::Grown, path));
    QStringList asks;
    Result<QByteArray> content = file->readAll(checked, [&](qint64 size, qint64 held) {
        asks += QStringLiteral("%1 held %2").arg(size).arg(held);
        return allowed ? Failure() : Failure(QStringLiteral("no room"));
    });
    QCOMPARE(asks.join(u", "), asked);
    QCOMPARE(content ? *content : content.error().toUtf8(), read);
}

QTEST_MAIN(FileChangesTest)
#include "tst_file_changes.moc"
