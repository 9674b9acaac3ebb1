#include "Fixture.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "catalogue/EffectCatalogue.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QTextBlock>
#include <utility>

namespace {

constexpr qint64 FileSize = qint64(200) << 20;

const QString snippet = QString::fromUtf8(EffectCatalogue::entry(4).snippetFile);

// Line `number` of the big file as the view shows it.
QString shownLine(int number)
{
    return QStringLiteral("line %1: 刷新 <meta http-equiv=\"refresh\" content=\"60\">").arg(number, 8, 10, QChar(u'0'));
}

// The title, then numbered lines up to FileSize; returns the line count.
int writeBigSnippet(bool rich)
{
    QFile file(snippet);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the big file");
    const QByteArray title("\xd7\xd4\xb6\xaf\xcb\xa2\xd0\xc2\xcd\xf8\xd2\xb3"); // 自动刷新网页
    const QByteArray refresh("\xcb\xa2\xd0\xc2");                                // 刷新
    const QByteArray escapedRefresh("\\'cb\\'a2\\'d0\\'c2");
    file.write(rich ? "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset134 SimSun;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;}\\f0 " + title + "\\par\r\n"
                    : title + "\r\n");
    int lines = 0;
    QByteArray chunk;
    while (file.size() + chunk.size() < FileSize) {
        const QByteArray number = QByteArray::number(lines++).rightJustified(8, '0');
        chunk += rich ? "{\\b line " + number + ":} \\cf1 " + escapedRefresh
                            + "\\cf0  <meta http-equiv=\"refresh\" content=\"60\">\\par\r\n"
                      : "line " + number + ": " + refresh + " <meta http-equiv=\"refresh\" content=\"60\">\r\n";
        if (chunk.size() > (1 << 20))
            file.write(std::exchange(chunk, {}));
    }
    file.write(chunk + (rich ? "}" : ""));
    return lines;
}

// The document's text from `position`, with each line break as '\n'.
QString textAt(const QTextDocument &document, int position, int length)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
}

// The most memory the process has held since the last call, in bytes.
qint64 peakMemorySinceLastCall()
{
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 peak = -1;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        qFatal("cannot reset the peak memory");
    return peak;
}

} // namespace

// A data file of 200 MB loads, within a few times its size in memory, and
// leaves the program usable.
class BigSnippetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadsAndLeavesTheWindowUsable_data();
    void loadsAndLeavesTheWindowUsable();

private:
    QTemporaryDir m_dir;
};

void BigSnippetTest::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(Fixture::writeSnippets());
    QVERIFY(Fixture::writeExplanations());
}

void BigSnippetTest::loadsAndLeavesTheWindowUsable_data()
{
    QTest::addColumn<bool>("rich");
    QTest::newRow("plain text") << false;
    QTest::newRow("rich text") << true;
}

void BigSnippetTest::loadsAndLeavesTheWindowUsable()
{
    QFETCH(bool, rich);
    const int lines = writeBigSnippet(rich);
    ProgramWindows windows;
    QString explanation;
    ModalWatcher watcher([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->done(QMessageBox::Ok);
            return;
        }
        explanation = modal->findChild<CodeView *>(QStringLiteral("richedit1"))->toPlainText();
        modal->close();
    });

    peakMemorySinceLastCall();
    const qint64 before = peakMemorySinceLastCall();
    QTest::mouseClick(windows.find<QPushButton>("Button4"), Qt::LeftButton);
    const qint64 used = peakMemorySinceLastCall() - before;
    QVERIFY2(used < 8 * FileSize, qPrintable(QStringLiteral("%1 MB").arg(used >> 20)));

    const QTextDocument *document = windows.classicView()->document();
    const int lineLength = int(shownLine(0).size()) + 1;
    QCOMPARE(document->characterCount(), 7 + lines * lineLength + 1);
    QCOMPARE(windows.classicView()->firstLine(), QStringLiteral("自动刷新网页"));
    QCOMPARE(textAt(*document, 7, lineLength), shownLine(0) + u'\n');
    QCOMPARE(textAt(*document, 7 + (lines - 1) * lineLength, lineLength), shownLine(lines - 1) + u'\n');
    QVERIFY(watcher.seen().isEmpty());

    // The view lays the rest out while idle and still answers; the end
    // shows at once.
    bool answered = false;
    QTimer::singleShot(200, [&] { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 120000);
    windows.classicView()->moveCursor(QTextCursor::End);
    windows.classicView()->viewport()->repaint();
    QCOMPARE(windows.classicView()->textCursor().position(), document->characterCount() - 1);

    // The explanation of what the view shows, then the other tab's button.
    windows.trigger("N2");
    QCOMPARE(explanation, QStringLiteral("explanation 4\n"));
    QCOMPARE(watcher.seen().size(), 1);
    windows.tabs()->setCurrentIndex(1);
    QTest::mouseClick(windows.find<QPushButton>("Button11"), Qt::LeftButton);
    QCOMPARE(windows.buttonView()->firstLine(), QString::fromUtf8(EffectCatalogue::entry(11).title));

    // A small file takes its place.
    QVERIFY(Fixture::writeSnippets());
    QVERIFY(QFile(snippet).size() < 1000);
    windows.tabs()->setCurrentIndex(0);
    QTest::mouseClick(windows.find<QPushButton>("Button4"), Qt::LeftButton);
    QCOMPARE(windows.classicView()->firstLine(), QStringLiteral("自动刷新网页"));
    QCOMPARE(windows.classicView()->document()->blockCount(), 3);
}

ZENDRILO_TEST_MAIN(BigSnippetTest)
#include "tst_big_snippet.moc"
