#include "AnsweredBoxes.h"
#include "EffectFiles.h"
#include "Fixture.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/ObjectNames.h"
#include "catalogue/EffectCatalogue.h"
#include "system/FileContent.h"

#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

// Keeps the NUL bytes inside a literal.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

const QString snippet = QString::fromUtf8(EffectCatalogue::entry(4).snippetFile);

enum class Change { Directory, Vanishes, BecomesDirectory, TooBig };

// False when the change could not be made.
bool apply(Change what)
{
    if (!QFile::remove(snippet))
        return false;
    switch (what) {
    case Change::Directory:
    case Change::BecomesDirectory:
        return QDir().mkdir(snippet);
    case Change::Vanishes:
        return true;
    case Change::TooBig: {
        // Sparse: no disk space, and none of it is read.
        QFile file(snippet);
        return file.open(QIODevice::WriteOnly) && file.resize(FileContent::MaxSize + 1);
    }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Change)

// Broken and hostile data files, loaded by a click on an effect button as
// the user would, and what the user gets to see.
class HostileSnippetsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void contentIsShown_data();
    void contentIsShown();
    void everyShapeCopiesBackWhole_data();
    void everyShapeCopiesBackWhole();
    void escapesAndFallbacksShowAndCopyAsRead_data();
    void escapesAndFallbacksShowAndCopyAsRead();
    void unreadableFileShowsTheErrorBox_data();
    void unreadableFileShowsTheErrorBox();
    void pathOfTheCurrentDirectoryIsShownIntact_data();
    void pathOfTheCurrentDirectoryIsShownIntact();

private:
    QTemporaryDir m_dir;
};

void HostileSnippetsTest::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir(QStringLiteral("classic")).removeRecursively();
    QVERIFY(Fixture::writeSnippets());
}

void HostileSnippetsTest::contentIsShown_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstLine");

    const QByteArray digits(200, '9');
    const QByteArray zidong("\xd7\xd4\xb6\xaf"); // 自动 in code page 936
    QTest::newRow("100,000 nested groups")
            << "{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "c}" << "abc" << "abc";
    QTest::newRow("100,000 groups never closed")
            << "{\\rtf1 a\\par b" + QByteArray(100000, '{') + "\\b c\\par d" << "a\nbc\nd" << "a";
    QTest::newRow("200-digit numbers")
            << "{\\rtf1\\fs" + digits + " a\\par" + digits + " b\\u" + digits + "?c}"
            << QStringLiteral("a\nb\uFFFDc") << "a";
    QTest::newRow("binary past the end of the file")
            << QByteArray("{\\rtf1 before\\par\\bin1000000 abc") << "before\n" << "before";
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab" << "ab";
    // The rest of its group is the character's fallback, as the file says.
    QTest::newRow("huge uc") << QByteArray("{\\rtf1{\\uc2147483647\\u24180 fallback}after\\par}")
                             << "年after\n" << "年after";
    QTest::newRow("escape at the end of the file") << QByteArray("{\\rtf1 a\\'") << "a" << "a";
    QTest::newRow("lone lead byte at the end of plain text")
            << zidong + "\xd7" << QStringLiteral("自动\uFFFD") << QStringLiteral("自动\uFFFD");
    QTest::newRow("lone lead byte at the end of rich text")
            << QByteArray("{\\rtf1\\ansicpg936 \\'d7\\'d4\\'b6") << QStringLiteral("自\uFFFD")
            << QStringLiteral("自\uFFFD");
    QTest::newRow("NUL in plain text") << bytes("a\0b\r\n\0c") << QString::fromUtf8("a\0b\n\0c", 6)
                                       << QString::fromUtf8("a\0b", 3);
    QTest::newRow("NUL in rich text") << bytes("{\\rtf1 a\0b\\'00c\\u0?d}") << "abcd" << "abcd";
    QTest::newRow("unbalanced closing brace")
            << QByteArray("{\\rtf1{\\b a}}} b\\par c}") << "a b\nc" << "a b";
}

void HostileSnippetsTest::contentIsShown()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(QString, firstLine);
    QVERIFY(Fixture::writeFile(snippet, content));
    ProgramWindows windows;
    AnsweredBoxes boxes;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    QCOMPARE(windows.classicView()->toPlainText(), text);
    QCOMPARE(windows.classicView()->firstLine(), firstLine);
    QVERIFY(boxes.seen().isEmpty());
}

// Lines too long or too many for the toolkit to lay out are shown in
// paragraphs of bounded length and number, and copy back as they were.
void HostileSnippetsTest::everyShapeCopiesBackWhole_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");

    QTest::newRow("one line of words") << QByteArray("word ").repeated(20000) << QStringLiteral("word ").repeated(20000);
    QTest::newRow("one line without blanks") << QByteArray(100000, 'x') << QString(100000, u'x');
    QTest::newRow("rich text without paragraph breaks")
            << "{\\rtf1 " + QByteArray("{\\b bold} plain ").repeated(10000) + "}"
            << QStringLiteral("bold plain ").repeated(10000);
    QTest::newRow("rich text lines in one paragraph")
            << "{\\rtf1 " + QByteArray("a line\\line ").repeated(10000) + "}"
            << QStringLiteral("a line\n").repeated(10000);
    // An odd start puts a pair on every even limit.
    QTest::newRow("characters past the first plane")
            << "{\\rtf1 a" + QByteArray("\\u-10179?\\u-8704?").repeated(20000) + "}"
            << u'a' + QStringLiteral("\U0001F600").repeated(20000);
    QTest::newRow("only line breaks") << QByteArray("\r\n").repeated(1100000) << QString(1100000, u'\n');
    QTest::newRow("only paragraph breaks")
            << "{\\rtf1 " + QByteArray("\\par ").repeated(1100000) + "}" << QString(1100000, u'\n');
    QTest::newRow("only rich text line breaks")
        << "{\\rtf1 " + QByteArray("\\line ").repeated(300000) + "}" << QString(300000, u'\n');
    // A copy gives line separators as line ends, as the toolkit does.
    QTest::newRow("only line separators in UTF-8")
        << QByteArray("\xe2\x80\xa8").repeated(300000) << QString(300000, u'\n');
    QTest::newRow("short lines") << QByteArray("ab\n").repeated(300000) << QStringLiteral("ab\n").repeated(300000);
    // What the toolkit takes for paragraph ends, beside line ends.
    QTest::newRow("only paragraph separators in UTF-8")
        << QByteArray("\xe2\x80\xa9").repeated(300000) << QString(300000, u'\n');
    QTest::newRow("only frame marks in UTF-8")
        << QByteArray("\xef\xb7\x90\xef\xb7\x91").repeated(150000) << QString(300000, u'\n');
    const QByteArray inTurn = QByteArray("\\qc a\\par\\qr b\\par ").repeated(150000);
    QTest::newRow("paragraphs aligned in turn")
        << "{\\rtf1 " + inTurn + "}" << QStringLiteral("a\nb\n").repeated(150000);
    // Too many lines for one paragraph, though too few characters to be
    // parted for length, from each way text brings line separators.
    const int lines = 5000;
    QTest::newRow("lines of a paragraph: \\line")
        << "{\\rtf1 " + QByteArray("x\\line ").repeated(lines) + "}" << QStringLiteral("x\n").repeated(lines);
    QTest::newRow("lines of a paragraph: \\u8232")
        << "{\\rtf1 " + QByteArray("x\\u8232?").repeated(lines) + "}" << QStringLiteral("x\n").repeated(lines);
    QTest::newRow("lines of a paragraph: escaped CR LF")
        << "{\\rtf1 " + QByteArray("x\\'0d\\'0a").repeated(lines) + "}" << QStringLiteral("x\n").repeated(lines);
    QTest::newRow("lines of a paragraph: UTF-8 code page")
        << "{\\rtf1\\ansicpg65001 " + QByteArray("x\\'e2\\'80\\'a8").repeated(lines) + "}"
        << QStringLiteral("x\n").repeated(lines);
    QTest::newRow("lines of a paragraph: plain UTF-8")
        << QByteArray("x\xe2\x80\xa8").repeated(lines) << QStringLiteral("x\n").repeated(lines);
}

void HostileSnippetsTest::everyShapeCopiesBackWhole()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QVERIFY(Fixture::writeFile(snippet, content));
    ProgramWindows windows;
    AnsweredBoxes boxes;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);

    const QTextDocument *document = windows.classicView()->document();
    // The promise for a file of N bytes: 1,025 + N / 256 blocks at most.
    QVERIFY2(document->blockCount() <= 1025 + content.size() / 256,
             qPrintable(QString::number(document->blockCount())));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.length() <= 16384 + 1);
        QVERIFY(block.text().count(QChar::LineSeparator) < 1024);
    }
    const QString firstLine = windows.classicView()->firstLine();
    QVERIFY(text.startsWith(firstLine));
    QVERIFY(!firstLine.isEmpty() || text.startsWith(u'\n'));

    QApplication::clipboard()->clear();
    windows.trigger(ObjectNames::contextCopyEntry);
    QCOMPARE(QApplication::clipboard()->text(), text);
    QVERIFY(boxes.seen().isEmpty());
}

// Text right after an escape or a \uN is text, whatever it looks like.
void HostileSnippetsTest::escapesAndFallbacksShowAndCopyAsRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::newRow("quote and hex digits after an escape") << QByteArray(R"({\rtf1\ansicpg936 \'b0A'ab})") << "癆'ab";
    QTest::newRow("group after a \\u") << QByteArray(R"({\rtf1\u24180{'ab}c})") << "年'abc";
}

void HostileSnippetsTest::escapesAndFallbacksShowAndCopyAsRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QVERIFY(Fixture::writeFile(snippet, content));
    ProgramWindows windows;
    AnsweredBoxes boxes;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    QCOMPARE(windows.classicView()->toPlainText(), text);
    QApplication::clipboard()->clear();
    windows.trigger(ObjectNames::contextCopyEntry);
    QCOMPARE(QApplication::clipboard()->text(), text);
    QVERIFY(boxes.seen().isEmpty());
}

void HostileSnippetsTest::unreadableFileShowsTheErrorBox_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("betweenClickAndRead");
    QTest::addColumn<bool>("opens");
    QTest::newRow("directory in place of the file") << Change::Directory << false << true;
    QTest::newRow("file over the size limit") << Change::TooBig << false << true;
    QTest::newRow("file vanishes between click and read") << Change::Vanishes << true << false;
    QTest::newRow("file becomes a directory between click and read") << Change::BecomesDirectory << true << true;
}

void HostileSnippetsTest::unreadableFileShowsTheErrorBox()
{
    QFETCH(Change, change);
    QFETCH(bool, betweenClickAndRead);
    QFETCH(bool, opens);
    ProgramWindows windows;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    const QString shown = windows.classicView()->toPlainText();
    QVERIFY(!shown.isEmpty());

    // The button reads the file when released; pressing it comes first.
    QMetaObject::Connection pressed;
    bool applied = false;
    if (betweenClickAndRead)
        pressed = connect(windows.effectButton(4), &QPushButton::pressed, this,
                          [change, &applied] { applied = apply(change); });
    else
        QVERIFY(apply(change));
    AnsweredBoxes boxes;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    disconnect(pressed);
    QVERIFY2(applied || !betweenClickAndRead, "the change on the press was not made");

    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().icon, QMessageBox::Critical);
    // A file that opened but could not be read leaves the view empty; one
    // that did not open leaves it as it was.
    const QString message = opens ? QStringLiteral("Failed to Load Stream.")
                                  : QStringLiteral("Cannot open file \"%1/%2\". No such file or directory.")
                                            .arg(QDir::currentPath(), snippet);
    QCOMPARE(boxes.seen().first().text, message);
    QCOMPARE(windows.classicView()->toPlainText(), opens ? QString() : shown);
    QVERIFY(windows.window.isVisible());

    // Once the file is back, the button works again.
    QDir(snippet).removeRecursively();
    QFile::remove(snippet);
    QVERIFY(Fixture::writeSnippets());
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    QCOMPARE(windows.classicView()->toPlainText(), shown);
    QCOMPARE(boxes.seen().size(), 1);
}

void HostileSnippetsTest::pathOfTheCurrentDirectoryIsShownIntact_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("isolated");
    const auto same = [](const QString &directory, bool isolated = false) {
        QTest::newRow(qPrintable(directory)) << directory << directory << isolated;
    };
    same(QStringLiteral(" one blank "));
    // A run of blanks could wrap the name's own words onto a line of their own.
    QTest::newRow("runs of blanks") << QStringLiteral(" two  blanks   SYSTEM ERROR\u3000\u3000call 555")
                                    << QStringLiteral(" two \\x20blanks \\x20\\x20SYSTEM ERROR\\u3000\\u3000call 555")
                                    << false;
    same(QStringLiteral("网页 特效"));
    same(QStringLiteral("Données été"));
    same(QStringLiteral("100% %1 %2 \"q\" 'a'"));
    // Markup and links stay the characters they are.
    same(QStringLiteral("<img src=x.png><font size=7 color=red>ALERT<br>"));
    same(QStringLiteral("<a href=\"https:/example.org/x\">here</a>"));
    // Right-to-left text is kept apart from the message around it.
    same(QStringLiteral("שלום"), true);
    same(QStringLiteral("ملفات 2024"), true);
    QTest::newRow("control characters") << QStringLiteral("line\nbreak\ttab\r\x1b[31m\x7f\u0085")
                                        << QStringLiteral("line\\nbreak\\ttab\\r\\x1b[31m\\x7f\\x85") << false;
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("ok\u2028SYSTEM ERROR: your files are locked.\u2029x")
        << QStringLiteral("ok\\u2028SYSTEM ERROR: your files are locked.\\u2029x") << false;
    QTest::newRow("Hebrew after a paragraph separator")
        << QStringLiteral("a\u2029שלום b") << QStringLiteral("a\\u2029שלום b") << true;
    // A real backslash cannot pass for an escape.
    QTest::newRow("backslashes") << QStringLiteral(R"(one\ntwo \x1b \\ end\)")
                                 << QStringLiteral(R"(one\\ntwo \\x1b \\\\ end\\)") << false;
    QTest::newRow("invisible formatting")
        << QStringLiteral("a\u200Bb\uFEFFc\u00ADd") + QString::fromUcs4(U"\U000E0041e")
        << QStringLiteral("a\\u200bb\\ufeffc\\xadd\\U000e0041e") << false;
    // Neither an override nor a stray end of isolate can turn the text after it.
    QTest::newRow("bidirectional controls") << QStringLiteral("abc\u202Egpj.exe\u2069\u2066")
                                            << QStringLiteral("abc\\u202egpj.exe\\u2069\\u2066") << true;
}

void HostileSnippetsTest::pathOfTheCurrentDirectoryIsShownIntact()
{
    QFETCH(QString, directory);
    QFETCH(QString, shown);
    QFETCH(bool, isolated);
    QVERIFY(QDir().mkpath(directory));
    QVERIFY(QDir::setCurrent(directory));
    QVERIFY(Fixture::writeSnippets());
    ProgramWindows windows;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    QCOMPARE(windows.classicView()->firstLine(), QString::fromUtf8(EffectCatalogue::entry(4).title));

    QVERIFY(QFile::remove(snippet));
    AnsweredBoxes boxes;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().format, Qt::PlainText);
    QString path = QStringLiteral("%1/%2/%3").arg(QDir(m_dir.path()).canonicalPath(), shown, snippet);
    if (isolated)
        path = u'\u2068' + path + u'\u2069';
    QCOMPARE(boxes.seen().first().text,
             QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(path));
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

ZENDRILO_TEST_MAIN(HostileSnippetsTest)
#include "tst_hostile_snippets.moc"
