#include "EffectFiles.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/ObjectNames.h"
#include "catalogue/EffectCatalogue.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QTextBlock>
#include <optional>
#include <utility>

namespace {

constexpr qint64 FileSize = qint64(200) << 20;

const QString snippet = QString::fromUtf8(EffectCatalogue::entry(4).snippetFile);

// Line `number` of the big file as the view shows it.
QString shownLine(int number)
{
    return QStringLiteral("line %1: 刷新 <meta http-equiv=\"refresh\" content=\"60\">").arg(number, 8, 10, QChar(u'0'));
}

// The title, then numbered lines up to FileSize; the line count, or none
// when the file could not be written.
std::optional<int> writeBigSnippet(bool rich)
{
    QFile file(snippet);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    const auto write = [&file](const QByteArray &bytes) { return file.write(bytes) == bytes.size(); };
    const QByteArray title("\xd7\xd4\xb6\xaf\xcb\xa2\xd0\xc2\xcd\xf8\xd2\xb3"); // 自动刷新网页
    const QByteArray refresh("\xcb\xa2\xd0\xc2");                                // 刷新
    const QByteArray escapedRefresh("\\'cb\\'a2\\'d0\\'c2");
    if (!write(rich ? "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset134 SimSun;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;}\\f0 " + title + "\\par\r\n"
                    : title + "\r\n"))
        return std::nullopt;
    int lines = 0;
    QByteArray chunk;
    while (file.size() + chunk.size() < FileSize) {
        const QByteArray number = QByteArray::number(lines++).rightJustified(8, '0');
        chunk += rich ? "{\\b line " + number + ":} \\cf1 " + escapedRefresh
                            + "\\cf0  <meta http-equiv=\"refresh\" content=\"60\">\\par\r\n"
                      : "line " + number + ": " + refresh + " <meta http-equiv=\"refresh\" content=\"60\">\r\n";
        if (chunk.size() > (1 << 20) && !write(std::exchange(chunk, {})))
            return std::nullopt;
    }
    if (!write(chunk + (rich ? "}" : "")) || !file.flush())
        return std::nullopt;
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

// The most memory the process has held since the last call, in bytes;
// none when the kernel does not tell or cannot start over.
std::optional<qint64> peakMemorySinceLastCall()
{
    QFile status(QStringLiteral("/proc/self/status"));
    std::optional<qint64> peak;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return std::nullopt;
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
    const std::optional<int> written = writeBigSnippet(rich);
    QVERIFY2(written, "cannot write the big file");
    const int lines = *written;
    ProgramWindows windows;
    QString explanation;
    ModalWatcher watcher([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->done(QMessageBox::Ok);
            return;
        }
        if (const auto *view = modal->findChild<CodeView *>(ObjectNames::explanationView))
            explanation = view->toPlainText();
        modal->close();
    });

    QVERIFY2(peakMemorySinceLastCall(), "the kernel tells no peak memory");
    const std::optional<qint64> before = peakMemorySinceLastCall();
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    const std::optional<qint64> after = peakMemorySinceLastCall();
    QVERIFY(before && after);
    const qint64 used = *after - *before;
    QVERIFY2(used < 8 * FileSize, qPrintable(QStringLiteral("%1 MB").arg(used >> 20)));

    const QTextDocument *document = windows.classicView()->document();
    const int lineLength = int(shownLine(0).size()) + 1;
    QCOMPARE(document->characterCount(), 7 + lines * lineLength + 1);
    QCOMPARE(windows.classicView()->firstLine(), QStringLiteral("自动刷新网页"));
    QCOMPARE(textAt(*document, 7, lineLength), shownLine(0) + u'\n');
    QCOMPARE(textAt(*document, 7 + (lines - 1) * lineLength, lineLength), shownLine(lines - 1) + u'\n');
    QVERIFY(watcher.seen().isEmpty());

    // The view lays the rest out while idle and still answers: a timer due
    // in 200 ms fires long before the whole file could be laid out. The
    // end shows at once.
    bool answered = false;
    QTimer::singleShot(200, [&] { answered = true; });
    QTRY_VERIFY2_WITH_TIMEOUT(answered, "a 200 ms timer had not fired after 10 s: the layout blocks the window",
                              10000);
    windows.classicView()->moveCursor(QTextCursor::End);
    windows.classicView()->viewport()->repaint();
    QCOMPARE(windows.classicView()->textCursor().position(), document->characterCount() - 1);

    // The explanation of what the view shows, then the other tab's button.
    windows.trigger(ObjectNames::contextExplanationEntry);
    QCOMPARE(explanation, QStringLiteral("explanation 4\n"));
    QCOMPARE(watcher.seen().size(), 1);
    windows.tabs()->setCurrentIndex(1);
    QTest::mouseClick(windows.effectButton(11), Qt::LeftButton);
    QCOMPARE(windows.buttonView()->firstLine(), QString::fromUtf8(EffectCatalogue::entry(11).title));

    // A small file takes its place.
    QVERIFY(Fixture::writeSnippets());
    QVERIFY(QFile(snippet).size() < 1000);
    windows.tabs()->setCurrentIndex(0);
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    QCOMPARE(windows.classicView()->firstLine(), QStringLiteral("自动刷新网页"));
    QCOMPARE(windows.classicView()->document()->blockCount(), 3);
}

ZENDRILO_TEST_MAIN(BigSnippetTest)
#include "tst_big_snippet.moc"
