/*
 * Loads files from a temporary directory into a CodeView through Fixture::loadFailure(), then
 * checks the text it returns, empty on success, and what the view holds afterwards. The failures
 * fall into two kinds: a path that does not exist leaves the old text in place, while one that
 * exists but is no regular file empties the view. Files stay in the directory from one test to the
 * next, so each test first writes those it loads. The last test also listens to the document's
 * change signal to see the mouse pointer during the load.
 */
#include "Fixture.h"
#include "ViewLoading.h"
#include "codeview/CodeView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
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
    void busyPointerWhileABigFileLoads_data();
    void busyPointerWhileABigFileLoads();

private:
    QTemporaryDir m_dir;
};

void SnippetLoadingTest::init()
{
    // Checked first, since there is no directory to change to if it could not be made.
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void SnippetLoadingTest::reloadPicksUpChanges()
{
    CodeView view(CodeView::Editable);
    QVERIFY(Fixture::writeFile(QStringLiteral("a.nls"), "first\r\n"));
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("a.nls")), QString());
    // Loading again replaces the text; if it were added, the view would hold "first" twice.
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
    // Neither the file nor its folder exists, and the text still names the full path.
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
    // Both rows share the directory, and mkfifo() fails on a name already there. A second mkdir()
    // fails too, but its result is not looked at.
    if (!QFile::exists(QStringLiteral("pipe.nls")))
        QCOMPARE(::mkfifo("pipe.nls", 0600), 0);
    QVERIFY(Fixture::writeFile(QStringLiteral("a.nls"), "old\r\n"));
    CodeView view(CodeView::Editable);
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("a.nls")), QString());
    // Nothing writes to the pipe, so a plain blocking open would wait for ever. The row therefore
    // also shows that the load returns.
    QCOMPARE(Fixture::loadFailure(view, path), QStringLiteral("Failed to Load Stream"));
    QCOMPARE(view.toPlainText(), QString());
}

void SnippetLoadingTest::busyPointerWhileABigFileLoads_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("busy");
    // The busy pointer starts at exactly 1024 * 1024 = 1048576 bytes.
    QTest::newRow("1 MiB less a byte") << 1048575 << false;
    QTest::newRow("1 MiB") << 1048576 << true;
    QTest::newRow("1 MiB and a byte") << 1048577 << true;
}

// The pointer says that the program works while the view fills, and is
// back to normal once the load is done.
void SnippetLoadingTest::busyPointerWhileABigFileLoads()
{
    QFETCH(int, size);
    QFETCH(bool, busy);
    QByteArray lines;
    // Each line has 62 characters and a line break of two, 64 bytes in all, so 16384 lines make 1
    // MiB. The cut to size then takes the last line feed off the smallest file and leaves a lone
    // "0" as the last line of the biggest.
    while (lines.size() < size)
        lines += "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcd\r\n";
    lines.truncate(size);
    QVERIFY(Fixture::writeFile(QStringLiteral("big.nls"), lines));

    CodeView view(CodeView::Editable);
    QList<Qt::CursorShape> pointers;
    // Samples the pointer at each change of the document, as it can only be seen from within the
    // load. No override cursor counts as the normal arrow.
    connect(view.document(), &QTextDocument::contentsChanged, &view, [&] {
        const QCursor *pointer = QGuiApplication::overrideCursor();
        pointers << (pointer ? pointer->shape() : Qt::ArrowCursor);
    });
    QCOMPARE(Fixture::loadFailure(view, QStringLiteral("big.nls")), QString());
    QVERIFY(!view.document()->isEmpty());
    // Without a single sample the count below would be 0 of 0 and pass for nothing.
    QVERIFY(!pointers.isEmpty());
    // All samples or none: the pointer must be set before the first change and stay until the
    // last.
    QCOMPARE(pointers.count(Qt::WaitCursor), busy ? pointers.size() : 0);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(SnippetLoadingTest)

#include "tst_snippetloading.moc"
