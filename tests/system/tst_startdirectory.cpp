#include "system/StartDirectory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class StartDirectoryTest : public QObject
{
    Q_OBJECT

private slots:
    void choosesWhereEffectsAreRead_data();
    void choosesWhereEffectsAreRead();
};

// ROOT/bin is where the program is installed, ROOT/share/zendrilo its data;
// ROOT/src/build stands for the build tree. "ROOT/share/zendrilo" as expected
// means the program moves there, empty that it stays.
void StartDirectoryTest::choosesWhereEffectsAreRead_data()
{
    QTest::addColumn<QStringList>("currentHolds");
    QTest::addColumn<QString>("executableDirectory");
    QTest::addColumn<bool>("dataInstalled");
    QTest::addColumn<QString>("expected");

    const QString bin = QStringLiteral("ROOT/bin");
    const QString data = QStringLiteral("ROOT/share/zendrilo");
    QTest::newRow("installed, started from an empty directory")
        << QStringList() << bin << true << data;
    QTest::newRow("installed, directory holds other files")
        << QStringList{QStringLiteral("notes.txt"), QStringLiteral("classic.nls")} << bin << true << data;
    QTest::newRow("installed, 'classic' is a file, not a folder")
        << QStringList{QStringLiteral("classic")} << bin << true << data;
    QTest::newRow("installed, through a link to its directory")
        << QStringList() << QStringLiteral("ROOT/bin-link") << true << data;
    QTest::newRow("installed, only classic/ here, even empty")
        << QStringList{QStringLiteral("classic/")} << bin << true << QString();
    QTest::newRow("installed, only button/ here")
        << QStringList{QStringLiteral("button/"), QStringLiteral("button/a.nls")} << bin << true << QString();
    QTest::newRow("installed, no data directory") << QStringList() << bin << false << QString();
    QTest::newRow("build tree") << QStringList() << QStringLiteral("ROOT/src/build") << true << QString();
    QTest::newRow("installed with another prefix than configured")
        << QStringList() << QStringLiteral("ROOT/other prefix/bin") << true << QStringLiteral("ROOT/other prefix/share/zendrilo");
}

void StartDirectoryTest::choosesWhereEffectsAreRead()
{
    QFETCH(QStringList, currentHolds);
    QFETCH(QString, executableDirectory);
    QFETCH(bool, dataInstalled);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir rootDir(root.path());
    QVERIFY(rootDir.mkpath(QStringLiteral("bin")) && rootDir.mkpath(QStringLiteral("src/build"))
            && rootDir.mkpath(QStringLiteral("other prefix/bin"))
            && rootDir.mkpath(QStringLiteral("current")));
    QVERIFY(QFile::link(root.filePath(QStringLiteral("bin")), root.filePath(QStringLiteral("bin-link"))));
    if (dataInstalled)
        QVERIFY(rootDir.mkpath(QStringLiteral("share/zendrilo/classic"))
                && rootDir.mkpath(QStringLiteral("other prefix/share/zendrilo/classic")));
    const QString current = root.filePath(QStringLiteral("current"));
    for (const QString &item : currentHolds) {
        if (item.endsWith(u'/')) {
            QVERIFY(QDir(current).mkpath(item));
        } else {
            QFile file(current + u'/' + item);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    const QString chosen = StartDirectory::chosen(
        current, executableDirectory.replace(QStringLiteral("ROOT"), root.path()), QStringLiteral("../share/zendrilo"));
    QCOMPARE(chosen, expected.replace(QStringLiteral("ROOT"), root.path()));
}

QTEST_GUILESS_MAIN(StartDirectoryTest)
#include "tst_startdirectory.moc"
