#include "Fixture.h"
#include "ViewLoading.h"
#include "codeview/CodeView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// A data file into a view: read anew each time, refused or failed as the
// error box reports it.
class SnippetLoadingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reloadPicksUpChanges();
    void missingFileKeepsTheContent();
    void unreadableFileEmptiesTheView_data();
    void unreadableFileEmptiesTheView();

private:
    QTemporaryDir m_dir;
};

void SnippetLoadingTest::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void SnippetLoadingTest::reloadPicksUpChanges()
{
    CodeView view(CodeView::Editable);
    QVERIFY(Fixture::writeFile(QStringLiteral("a.nls"), "first\r\n"));
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("a.nls")), QString());
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("a.nls")), QString());
    QCOMPARE(view.toPlainText(), QStringLiteral("first\n"));
    QVERIFY(Fixture::writeFile(QStringLiteral("a.nls"), "second\r\n"));
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("a.nls")), QString());
    QCOMPARE(view.toPlainText(), QStringLiteral("second\n"));
}

void SnippetLoadingTest::missingFileKeepsTheContent()
{
    QVERIFY(Fixture::writeFile(QStringLiteral("a.nls"), "kept\r\n"));
    CodeView view(CodeView::Editable);
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("a.nls")), QString());
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("classic/missing.nls")),
             QStringLiteral("Cannot open file \"%1/classic/missing.nls\". No such file or directory")
                 .arg(QDir::currentPath()));
    QCOMPARE(view.toPlainText(), QStringLiteral("kept\n"));
}

void SnippetLoadingTest::unreadableFileEmptiesTheView_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("directory") << "folder.nls";
    QTest::newRow("named pipe") << "pipe.nls";
}

void SnippetLoadingTest::unreadableFileEmptiesTheView()
{
    QFETCH(QString, path);
    QDir().mkdir(QStringLiteral("folder.nls"));
    if (!QFile::exists(QStringLiteral("pipe.nls")))
        QCOMPARE(::mkfifo("pipe.nls", 0600), 0);
    QVERIFY(Fixture::writeFile(QStringLiteral("a.nls"), "old\r\n"));
    CodeView view(CodeView::Editable);
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("a.nls")), QString());
    QCOMPARE(Fixture::loadFailure(view, path), QStringLiteral("Failed to Load Stream"));
    QCOMPARE(view.toPlainText(), QString());
}

QTEST_MAIN(SnippetLoadingTest)

#include "tst_snippetloading.moc"
