/*
 * Feeds byte strings to a CodeView, mostly through showSnippet, and compares what the view then
 * holds and draws: text, first line, formats, alignment, scroll position, clipboard and undo
 * state. Slots ending in _data fill a table, and Qt Test runs the slot of the same name once per
 * row, fetching the columns by name. Each test makes its own view, so what they share is the
 * application's clipboard; tests that read it copy into it first. Read-only and editable views
 * keep formats in different places, so several tests run in both modes or compare the two.
 */
#include "codeview/CodeView.h"

#include "ShownFormats.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The column holds an int, and QFETCH needs the very type a column was declared with, so the tests
// fetch an int and cast it back to CodeView::Mode.
void bothModes()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("read-only") << int(CodeView::ReadOnly);
    QTest::newRow("editable") << int(CodeView::Editable);
}

} // namespace

class CodeViewTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsPlainText_data();
    void loadsPlainText();
    void loadsRichText();
    void braceAloneIsNoRichText();
    void readOnlyShowsTheSameFormats_data();
    void readOnlyShowsTheSameFormats();
    void firstLineWrapsAtTheShownSize_data();
    void firstLineWrapsAtTheShownSize();
    void firstParagraphKeepsItsAlignment_data();
    void firstParagraphKeepsItsAlignment();
    void readOnlyShowsAlignment();
    void linesSharingAParagraphKeepTheirAlignment();
    void newContentShowsFromItsTop_data();
    void newContentShowsFromItsTop();
    void firstLineFollowsTheWrap();
    void firstLineOfAViewNeverShown();
    void firstLineIsCappedInBytes_data();
    void firstLineIsCappedInBytes();
    void copyPlacesPlainTextAndKeepsSelection();
    void leadingMarksAreKept_data();
    void leadingMarksAreKept();
    void readOnlySurvivesALoad();
    void loadIsNoEditToUndo_data();
    void loadIsNoEditToUndo();
};

void CodeViewTest::loadsPlainText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("firstLine");
    // Six characters in GBK, two bytes each. Later rows give the same characters in UTF-8, once
    // without a mark, so the loader has to tell the two encodings apart from the bytes alone.
    const QByteArray title("\xd7\xd4\xb6\xaf\xcb\xa2\xd0\xc2\xcd\xf8\xd2\xb3"); // 自动刷新网页
    QTest::newRow("CR LF") << title + "\r\n<meta>\r\n" << "自动刷新网页\n<meta>\n" << "自动刷新网页";
    QTest::newRow("LF") << title + "\n<meta>\n" << "自动刷新网页\n<meta>\n" << "自动刷新网页";
    QTest::newRow("CR") << title + "\r<meta>\r" << "自动刷新网页\n<meta>\n" << "自动刷新网页";
    // CR LF has to count as one break: taken byte by byte, this input would give four breaks
    // instead of two.
    QTest::newRow("blank line kept") << QByteArray("a\r\n\r\nb") << "a\n\nb" << "a";
    QTest::newRow("empty") << QByteArray() << "" << "";
    QTest::newRow("empty first line") << QByteArray("\r\nx") << "\nx" << "";
    // One U+FFFD stands for each byte that cannot be decoded, including a lead byte at the very
    // end with no second byte. The literal is cut in two because "\xffb" would be read as one
    // longer hex escape.
    QTest::newRow("invalid bytes") << QByteArray("a\xff\xff" "b\xd7") << "a\uFFFD\uFFFDb\uFFFD" << "a\uFFFD\uFFFDb\uFFFD";
    const QByteArray utf8Title = QStringLiteral("自动刷新网页").toUtf8();
    QTest::newRow("UTF-8") << utf8Title + "\r\n<meta>\r\n" << "自动刷新网页\n<meta>\n" << "自动刷新网页";
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + utf8Title + "\n" << "自动刷新网页\n" << "自动刷新网页";
    QTest::newRow("rich text after the mark")
            << QByteArray("\xEF\xBB\xBF{\\rtf1 {\\b bold}\\par next}") << "bold\nnext" << "bold";
}

void CodeViewTest::loadsPlainText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, firstLine);
    CodeView view(CodeView::Editable);
    view.showSnippet(bytes);
    QCOMPARE(view.toPlainText(), text);
    QCOMPARE(view.firstLine(), firstLine);
}

void CodeViewTest::loadsRichText()
{
    // A GBK character split over two escapes, a \u character with its
    // fallback skipped, and bold.
    CodeView view(CodeView::Editable);
    view.showSnippet("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n"
                     "{\\b \\'d7\\'d4}\\uc1\\u21160?\\par\r\nnext}");
    QCOMPARE(view.toPlainText(), QStringLiteral("自动\nnext"));
    QCOMPARE(view.firstLine(), QStringLiteral("自动"));
    QTextCursor cursor(view.document());
    // A cursor's charFormat() is that of the character before it: position 1 asks about the first
    // character, inside the bold group, and position 2 about the second, outside it.
    cursor.setPosition(1);
    QVERIFY(cursor.charFormat().font().bold());
    cursor.setPosition(2);
    QVERIFY(!cursor.charFormat().font().bold());
}

void CodeViewTest::braceAloneIsNoRichText()
{
    CodeView view(CodeView::Editable);
    // An opening brace is not enough to be taken for RTF. Parsed as RTF, the braces would be lost
    // from the style rule.
    view.showSnippet("{color: red}\r\n");
    QCOMPARE(view.toPlainText(), QStringLiteral("{color: red}\n"));
}

void CodeViewTest::readOnlyShowsTheSameFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    const QByteArray header("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}");
    // The length at which a long paragraph is split; the rows below are sized from it.
    const int limit = 16384;
    // Runs of 1,000 characters cross every split of a long paragraph.
    const auto runs = [](const QByteArray &piece, int count) {
        // Even runs are italic and red, odd ones bold, so neighbours differ and cannot join. The
        // division makes each run 1,000 characters whatever the piece: "x" is repeated 1,000
        // times, "word " 200 times.
        QByteArray result;
        for (int i = 0; i < count; ++i)
            result += (i % 2 ? "{\\b " : "{\\i\\cf1 ") + piece.repeated(1000 / piece.size()) + "}";
        return result;
    };
    QTest::newRow("across paragraphs")
            << header + "plain {\\b bold\\par still} {\\i it\\par}\\qc {\\fs40 big}\\par\\pard {\\ul u}}";
    // 2 * 16384 / 1000 + 3 is 35 runs, or 35,000 characters. The cuts at 16,384 and 32,768 then
    // fall inside runs 16 and 32, counted from 0, so a run has to carry its format over a cut.
    QTest::newRow("split without blanks") << header + runs("x", 2 * limit / 1000 + 3) + "\\par {\\b after}}";
    QTest::newRow("split after blanks") << header + runs("word ", limit / 1000 + 3) + "\\par {\\b after}}";
    QTest::newRow("split at a line break")
            << header + runs("x", limit / 1000 - 4) + "\\line " + runs("y", 10) + "\\par {\\b after}}";
    QTest::newRow("CR LF inside text") << header + "a\\u13\\u10 b {\\b bold} \\u10\\u10 {\\i it}}";
    // Most paragraphs of a long document are laid out only when shown.
    QByteArray many = header;
    // Paragraphs 50, 150, 250 and 350 are each followed by one of 33,000 characters, long enough
    // to be split twice, so positions are also checked after splits deep in the document.
    for (int paragraph = 0; paragraph < 400; ++paragraph) {
        many += "{\\b p" + QByteArray::number(paragraph) + "} {\\cf1 red} plain\\par ";
        if (paragraph % 100 == 50)
            many += runs("x", 2 * limit / 1000 + 1) + "\\par ";
    }
    QTest::newRow("long document") << many + "}";
    // Runs are kept in groups of a few thousand.
    QTest::newRow("many runs") << header + QByteArray("{\\b a}b{\\cf1 cd}\\par ").repeated(3000) + "}";
}

// Formats of a read-only view live outside its document; each character
// must still show in the format an editable view gives it.
void CodeViewTest::readOnlyShowsTheSameFormats()
{
    QFETCH(QByteArray, rtf);
    CodeView editable(CodeView::Editable);
    CodeView readOnly(CodeView::ReadOnly);
    editable.showSnippet(rtf);
    readOnly.showSnippet(rtf);
    QCOMPARE(readOnly.toPlainText(), editable.toPlainText());
    const QStringList shown = shownFormats(*editable.document());
    // Two views that had both lost their formats would compare equal. Each row has bold text, so
    // finding some shows that there is something to compare.
    QVERIFY(shown.filter(QStringLiteral("bold ")).size() > 0);
    QCOMPARE(shownFormats(*readOnly.document()), shown);
}

void CodeViewTest::firstLineWrapsAtTheShownSize_data()
{
    bothModes();
}

void CodeViewTest::firstLineWrapsAtTheShownSize()
{
    QFETCH(int, mode);
    const QByteArray words = QByteArray("word ").repeated(60);
    // The braces matter: with parentheses this line would declare a function named view that takes
    // a parameter named mode.
    CodeView view{CodeView::Mode(mode)};
    view.resize(300, 100);
    // \fs counts half points, so the two loads show 8 and 24 point text. The second load reuses
    // the view and must not answer with the wrapping of the first.
    view.showSnippet("{\\rtf1\\fs16 " + words + "\\par next}");
    const QString small = view.firstLine();
    view.showSnippet("{\\rtf1\\fs48 " + words + "\\par next}");
    const QString big = view.firstLine();
    // At three times the size about a third of the characters fit. Asking for less than half
    // leaves room for font metrics and for wrapping at whole words. An empty string would pass the
    // comparison by itself, hence the first condition.
    QVERIFY2(!big.isEmpty() && big.size() * 2 < small.size(), qPrintable(big + u'/' + small));
}

void CodeViewTest::firstParagraphKeepsItsAlignment_data()
{
    bothModes();
}

void CodeViewTest::firstParagraphKeepsItsAlignment()
{
    QFETCH(int, mode);
    CodeView view{CodeView::Mode(mode)};
    // An empty QTextDocument already has one paragraph, so the first paragraph's alignment cannot
    // come with an inserted block as a later one's can. \pard then has to take the centring off
    // the second.
    view.showSnippet("{\\rtf1\\qc {\\b centred}\\par\\pard left}");
    QCOMPARE(view.toPlainText(), QStringLiteral("centred\nleft"));
    QCOMPARE(view.document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(view.document()->lastBlock().blockFormat().alignment(), Qt::AlignLeft);
}

// Where each paragraph's first character is drawn, against the free room
// of its line.
void CodeViewTest::readOnlyShowsAlignment()
{
    CodeView view(CodeView::ReadOnly);
    view.resize(400, 300);
    // In the last paragraph \pard follows \qc before any text, so it cancels the centring and the
    // paragraph shows left.
    view.showSnippet("{\\rtf1\\qc centred\\par\\qr right\\par\\pard left\\par\\qc\\pard again left}");
    // The share of the free room that lies left of the text: half when centred, the whole when
    // right-aligned, none when left-aligned.
    const QList<qreal> wanted{0.5, 1, 0, 0};
    QTextBlock block = view.document()->firstBlock();
    for (const qreal share : wanted) {
        QVERIFY(block.isValid());
        // Called for its side effect: it makes the layout lay this paragraph out. Until then the
        // block may have no lines, and lineAt(0) would give an invalid one.
        view.document()->documentLayout()->blockBoundingRect(block);
        const QTextLine line = block.layout()->lineAt(0);
        const qreal room = line.width() - line.naturalTextWidth();
        // With over 100 pixels free, the three alignments start at least 50 pixels apart, so the
        // tolerance of 2 below cannot mistake one for another.
        QVERIFY2(room > 100, qPrintable(block.text()));
        QVERIFY2(qAbs(line.cursorToX(0) - line.x() - share * room) < 2, qPrintable(block.text()));
        block = block.next();
    }
}

// Past the paragraphs of their own, lines aligned in several ways share a
// paragraph; each is drawn where its alignment puts it, against the free
// room of its line.
void CodeViewTest::linesSharingAParagraphKeepTheirAlignment()
{
    CodeView view(CodeView::ReadOnly);
    view.resize(400, 300);
    // The first 1,024 lines and the last 64 keep paragraphs of their own. With 1,100 lines before
    // them and 100 after, the aligned lines fall in the shared stretch between.
    view.showSnippet("{\\rtf1 " + QByteArray("a\\par ").repeated(1100)
                     + "\\qc centred\\par\\qr right\\par\\pard left\\par\\qr\\par\\qc centred again\\par "
                     // More than the last lines, which keep paragraphs of their own.
                     + QByteArray("\\pard z\\par ").repeated(100) + "}");
    const QTextDocument &document = *view.document();
    const QTextBlock block = document.findBlock(document.find(QStringLiteral("centred")).selectionStart());
    // Shows that the lines really share this paragraph: a separator follows "centred again" where
    // a paragraph end would otherwise stand.
    QVERIFY(block.text().contains(QStringLiteral("centred again") + QChar::LineSeparator));
    document.documentLayout()->blockBoundingRect(block);
    const QChar end = QChar::LineSeparator;
    // The separator is part of each search text, so "centred" cannot match the start of "centred
    // again".
    const QList<std::pair<QString, qreal>> wanted{{QStringLiteral("a") + end, 0},
                                                  {QStringLiteral("centred") + end, 0.5},
                                                  {QStringLiteral("right") + end, 1},
                                                  {QStringLiteral("left") + end, 0},
                                                  {QStringLiteral("centred again") + end, 0.5}};
    for (const auto &[text, share] : wanted) {
        const int at = int(block.text().indexOf(text));
        QVERIFY(at >= 0);
        const QTextLine line = block.layout()->lineForTextPosition(at);
        const qreal room = line.width() - line.naturalTextWidth();
        QVERIFY2(room > 100, qPrintable(text));
        // Measured from the document margin and not from line.x(), so a line that is moved as a
        // whole to align it counts as moved.
        QVERIFY2(qAbs(line.cursorToX(at) - document.documentMargin() - share * room) < 2, qPrintable(text));
    }
}

void CodeViewTest::newContentShowsFromItsTop_data()
{
    QTest::addColumn<QByteArray>("next");
    // 500 lines are far taller than the view. Short content would leave the scroll bar at 0
    // whether or not the load reset it.
    QTest::newRow("plain text") << QByteArray("next\r\n").repeated(500);
    QTest::newRow("rich text") << "{\\rtf1 " + QByteArray("next\\par ").repeated(500) + "}";
}

// Scrolled to the end of one file, a click on another shows it from its top.
void CodeViewTest::newContentShowsFromItsTop()
{
    QFETCH(QByteArray, next);
    CodeView view(CodeView::ReadOnly);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showSnippet(QByteArray("first\r\n").repeated(500));
    view.moveCursor(QTextCursor::End);
    // Without this a view that never scrolled would pass the checks below.
    QVERIFY(view.verticalScrollBar()->value() > 0);

    view.showSnippet(next);
    QCOMPARE(view.verticalScrollBar()->value(), 0);
    QCOMPARE(view.textCursor().position(), 0);
    QVERIFY(!view.textCursor().hasSelection());
    // Asks what is drawn near the top left corner, since the scroll bar may say 0 while other text
    // still shows.
    QCOMPARE(view.cursorForPosition(QPoint(5, 5)).block().text(), QStringLiteral("next"));
}

void CodeViewTest::firstLineFollowsTheWrap()
{
    const QString words = QStringLiteral("word ").repeated(60);
    CodeView view(CodeView::Editable);
    view.resize(200, 100);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showSnippet(words.toLatin1() + "\r\nsecond");
    const QString first = view.firstLine();
    QVERIFY(!first.isEmpty());
    QVERIFY2(first.size() < 60, qPrintable(first));
    // The first line has to be an unaltered prefix of the text, not merely a short string.
    QVERIFY(words.startsWith(first));

    view.resize(400, 100);
    QVERIFY(view.firstLine().size() > first.size());
}

void CodeViewTest::firstLineOfAViewNeverShown()
{
    // The parent is declared first, so the view is destroyed first and leaves its parent. The
    // other way round the parent would delete a view that lives on the stack.
    QWidget hidden;
    CodeView view(CodeView::Editable, &hidden);
    // Qt holds back the resize event of a hidden widget until it is shown. firstLine() therefore
    // has to wrap at 200 pixels without the view having been told of its size.
    view.setGeometry(0, 0, 200, 100);
    view.showSnippet(QStringLiteral("word ").repeated(60).toLatin1());
    QVERIFY(view.firstLine().size() < 60);
}

void CodeViewTest::firstLineIsCappedInBytes_data()
{
    QTest::addColumn<QString>("text");
    // Counted in UTF-16 units, as QString::left() takes them. A hanzi costs two bytes and one
    // unit, a surrogate pair four bytes and two units: 4,092 + 4 bytes just fit and give 4,094
    // units, while after 4,093 characters the whole pair is left out.
    QTest::addColumn<int>("characters");
    QTest::newRow("single-byte") << QStringLiteral("x").repeated(6000) << 4096;
    QTest::newRow("double-byte") << QStringLiteral("自").repeated(3000) << 2048;
    QTest::newRow("short line") << QStringLiteral("x").repeated(100) << 100;
    QTest::newRow("pair across the limit")
            << QStringLiteral("x").repeated(4093) + QStringLiteral("\U0001F600").repeated(2) << 4093;
    // At the limit of 4,096 bytes: one below, at it and one past it.
    QTest::newRow("4,095 bytes") << QStringLiteral("x").repeated(4095) << 4095;
    QTest::newRow("4,096 bytes") << QStringLiteral("x").repeated(4096) << 4096;
    QTest::newRow("4,097 bytes") << QStringLiteral("x").repeated(4097) << 4096;
    QTest::newRow("double-byte ending at byte 4,096") << QStringLiteral("x").repeated(4094) + u'自' << 4095;
    QTest::newRow("double-byte ending at byte 4,097") << QStringLiteral("x").repeated(4095) + u'自' << 4095;
    QTest::newRow("pair ending at byte 4,096")
        << QStringLiteral("x").repeated(4092) + QStringLiteral("\U0001F600") << 4094;
}

void CodeViewTest::firstLineIsCappedInBytes()
{
    QFETCH(QString, text);
    QFETCH(int, characters);
    CodeView view(CodeView::Editable);
    // Wrapping would end the first line long before the byte limit. The text is repeated as a
    // second line so that reading on past the break shows in the short rows.
    view.setLineWrapMode(QPlainTextEdit::NoWrap);
    view.setPlainText(text + u'\n' + text);
    QCOMPARE(view.firstLine(), text.left(characters));
}

void CodeViewTest::copyPlacesPlainTextAndKeepsSelection()
{
    CodeView view(CodeView::ReadOnly);
    view.showSnippet("{\\rtf1 {\\b line one}\\par line two}");
    // Text put there beforehand makes a copy that does nothing fail.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    view.selectAll();
    view.copyToClipboard();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(data->text(), QStringLiteral("line one\nline two"));
    // Only the sizes are compared, because selectedText() has U+2029 where toPlainText() has a
    // line feed.
    QCOMPARE(view.textCursor().selectedText().size(), view.toPlainText().size());
}

void CodeViewTest::leadingMarksAreKept_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QByteArray rich("{\\rtf1\\uc0\\u769\\u769 x<b>y</b>}");
    const QByteArray plain("\xcc\x81\xcc\x81x<b>y</b>\n");
    const QByteArray selector("{\\rtf1\\uc0\\u65039\\u8205 a}");
    for (const int mode : {int(CodeView::ReadOnly), int(CodeView::Editable)}) {
        const char *const name = mode == CodeView::ReadOnly ? "read-only" : "editable";
        QTest::addRow("combining marks in rich text, %s", name) << mode << rich << QStringLiteral("\u0301\u0301x<b>y</b>");
        QTest::addRow("combining marks in plain text, %s", name) << mode << plain << QStringLiteral("\u0301\u0301x<b>y</b>\n");
        QTest::addRow("selector and joiner, %s", name) << mode << selector << QStringLiteral("\uFE0F\u200Da");
    }
}

// Marks that combine with what comes before them, at the very start of a
// file, show and copy as the file holds them.
void CodeViewTest::leadingMarksAreKept()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    CodeView view{CodeView::Mode(mode)};
    view.showSnippet(bytes);
    QCOMPARE(view.toPlainText(), text);
    view.selectAll();
    view.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), text);
}

void CodeViewTest::readOnlySurvivesALoad()
{
    CodeView view(CodeView::ReadOnly);
    view.showSnippet("text\r\n");
    QVERIFY(view.isReadOnly());
    // Qt's setReadOnly() sets the interaction flags anew, without selection by keyboard. A load
    // that switched it off and on would lose the flag even though isReadOnly() still held.
    QVERIFY(view.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // pixelSize() is -1 for a font sized in points, so this also checks that the size is set in
    // pixels.
    QCOMPARE(view.font().pixelSize(), 13);
}

void CodeViewTest::loadIsNoEditToUndo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QByteArray("a\r\nb");
    QTest::newRow("rich") << QByteArray("{\\rtf1 a\\par {\\b b}}");
}

// What the user types into the explanation can be undone, but undoing never
// takes the loaded text away.
void CodeViewTest::loadIsNoEditToUndo()
{
    QFETCH(QByteArray, bytes);
    CodeView view(CodeView::Editable);
    view.setPlainText(QStringLiteral("before"));
    view.showSnippet(bytes);
    QTextDocument *document = view.document();
    QVERIFY(document->isUndoRedoEnabled());
    // The load replaces "before" and leaves nothing on the undo stack, while undo itself stays
    // enabled for what is typed later.
    QVERIFY(!document->isUndoAvailable());
    QCOMPARE(document->blockCount(), 2);

    view.moveCursor(QTextCursor::End);
    QTest::keyClicks(&view, QStringLiteral("c"));
    QCOMPARE(view.toPlainText(), QStringLiteral("a\nbc"));
    document->undo();
    QCOMPARE(view.toPlainText(), QStringLiteral("a\nb"));
    // The typed "c" was the one step to undo. A further step here would reach into the loaded
    // text.
    QVERIFY(!document->isUndoAvailable());
}

// The application object made here has to exist before any widget or the clipboard is used. The
// class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(CodeViewTest)
#include "tst_codeview.moc"
