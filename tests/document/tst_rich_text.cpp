/*
 * Feeds small RTF snippets to RichText and checks the resulting QTextDocument: its text, character
 * formats, paragraph alignments and limits on large input. The tests with data tables take their
 * snippets and expected values from the function of the same name ending in _data, while the last
 * three build their input themselves. Apart from the signature check, each test reads into a
 * document of its own through a cursor, then looks up words, positions or blocks there. The large
 * inputs sit just past a limit, so a changed limit in the reader means new repeat counts and
 * positions here.
 */
#include "document/RichText.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// One property of a character format, invalid where the format leaves it to
// the document's default.
QVariant formatProperty(const QTextCharFormat &format, const QString &name)
{
    // The five flags come back as a valid bool, false where the format doesn't set them. Their
    // rows therefore expect QVariant(false), not the unset variant.
    if (name == u"bold")
        return format.fontWeight() >= QFont::Bold;
    if (name == u"italic")
        return format.fontItalic();
    if (name == u"underline")
        return format.fontUnderline();
    if (name == u"strike")
        return format.fontStrikeOut();
    // Both the fixed pitch and the typewriter hint have to be set; a format with one of them alone
    // counts as not monospace here.
    if (name == u"monospace")
        return format.fontFixedPitch() && format.fontStyleHint() == QFont::TypeWriter;
    // fontPointSize() gives 0 for a missing size, so the property itself is asked for, to tell
    // "left to the default" from a size that was set.
    if (name == u"size")
        return format.hasProperty(QTextFormat::FontPointSize) ? QVariant(format.fontPointSize()) : QVariant();
    // The families are joined into one string, so an extra fallback family would show up as
    // "Courier New,Other" and fail a row that expects the bare name.
    if (name == u"family")
        return format.hasProperty(QTextFormat::FontFamilies)
                ? QVariant(format.fontFamilies().toStringList().join(u','))
                : QVariant();
    // name() gives lower-case #rrggbb without alpha, which is the form the rows have to use: green
    // 128 is "#008000".
    if (name == u"colour")
        return format.hasProperty(QTextFormat::ForegroundBrush) ? QVariant(format.foreground().color().name())
                                                               : QVariant();
    if (name == u"background")
        return format.hasProperty(QTextFormat::BackgroundBrush) ? QVariant(format.background().color().name())
                                                               : QVariant();
    // Aborts the test program, so a misspelt property in a row can't pass as an unset value. It
    // doesn't return, which is why no value follows.
    qFatal("unknown property");
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in this order. A slot
// ending in _data isn't run as a test but fills the rows for the slot it is named after.
class RichTextTest : public QObject
{
    Q_OBJECT

private slots:
    void isRichText_data();
    void isRichText();
    void characterFormat_data();
    void characterFormat();
    void alignment_data();
    void alignment();
    void alignmentKeepsToItsParagraph_data();
    void alignmentKeepsToItsParagraph();
    void lastLinesKeepTheirAlignment_data();
    void lastLinesKeepTheirAlignment();
    void readsInAtTheCursor();
    void newFormatOnEveryRun();
    void runsPastTheBudgetArePlain();
};

void RichTextTest::isRichText_data()
{
    // Column names and types have to match the QFETCH calls in the test, as they are looked up by
    // name at run time, not by the compiler.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("expected");
    QTest::newRow("rtf1") << QByteArray(R"({\rtf1\ansi x})") << true;
    // The five bytes are enough, without a version digit. The rows below show that they must be
    // the very first bytes, in lower case, and that a brace with some other backslash word doesn't
    // count.
    QTest::newRow("bare signature") << QByteArray(R"({\rtf)") << true;
    QTest::newRow("CSS block") << QByteArray("{ color: red }") << false;
    QTest::newRow("script block") << QByteArray("{\\n var x; }") << false;
    QTest::newRow("leading blank") << QByteArray(R"( {\rtf1 x})") << false;
    QTest::newRow("upper case") << QByteArray(R"({\RTF1 x})") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void RichTextTest::isRichText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, expected);
    QCOMPARE(RichText::isRichText(bytes), expected);
}

void RichTextTest::characterFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    // An invalid variant equals the one formatProperty() returns for a property the format doesn't
    // have.
    const QVariant unset;
    // One snippet serves many rows, so each word looked up must occur once as a whole word. The
    // blank after a control word ends that word and isn't text; state set outside a group, such as
    // \b before "on", lasts until it is switched off.
    const QByteArray toggles(R"({\rtf1 {\b bold} plain \b on \b0 off \i it \i0 up \ul u \ulnone nu \uldb db \ul0 nd)"
                             R"( \strike st \strike0 ns})");
    QTest::newRow("bold group") << toggles << "bold" << "bold" << QVariant(true);
    QTest::newRow("bold ends with its group") << toggles << "plain" << "bold" << QVariant(false);
    QTest::newRow("b0") << toggles << "off" << "bold" << QVariant(false);
    QTest::newRow("italic") << toggles << "it" << "italic" << QVariant(true);
    QTest::newRow("i0") << toggles << "up" << "italic" << QVariant(false);
    QTest::newRow("underline") << toggles << "u" << "underline" << QVariant(true);
    QTest::newRow("ulnone") << toggles << "nu" << "underline" << QVariant(false);
    QTest::newRow("double underline") << toggles << "db" << "underline" << QVariant(true);
    QTest::newRow("ul0") << toggles << "nd" << "underline" << QVariant(false);
    QTest::newRow("strike") << toggles << "st" << "strike" << QVariant(true);
    QTest::newRow("strike0") << toggles << "ns" << "strike" << QVariant(false);

    // \fs counts half points: 28 gives 14 and 21 gives 10.5. \fs0 drops the size back to the
    // default, and 99999, which would be 49999.5 points, is held at 1638.
    const QByteArray sizes(R"({\rtf1 none \fs28 big \fs21 half \fs0 zero \fs99999 huge \b\i\fs40 x \plain reset})");
    QTest::newRow("size left to the default") << sizes << "none" << "size" << unset;
    QTest::newRow("size in half points") << sizes << "big" << "size" << QVariant(14.0);
    QTest::newRow("odd half points") << sizes << "half" << "size" << QVariant(10.5);
    QTest::newRow("fs0") << sizes << "zero" << "size" << unset;
    QTest::newRow("size capped") << sizes << "huge" << "size" << QVariant(1638.0);
    QTest::newRow("plain resets size") << sizes << "reset" << "size" << unset;
    QTest::newRow("plain resets bold") << sizes << "reset" << "bold" << QVariant(false);

    // The entries reach a name or a monospace flag in different ways: \f1 by its family, \f2 by
    // its name alone, \f3 by its pitch. \f4 spells its name in bytes of charset 134 and \f5 in
    // code points, 23435 being U+5B8B and 20307 U+4F53, each with a "?" fallback to be skipped;
    // both give the same two characters.
    const QByteArray fonts(R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}{\f2\fnil Courier New;})"
                           R"({\f3\fnil\fprq1 Mono;}{\f4\fcharset134 \'cb\'ce\'cc\'e5;}{\f5 \u23435?\u20307?;})"
                           R"({\f6 Times{\*\falt Tms};}{\f7  Consolas ;}}plain \f1 modern \f2 named \f3 pitch \f4 gbk \f5 uni)"
                           R"( \f6 alt \f7 padded \f0 arial \f77 unknown})");
    QTest::newRow("no font") << fonts << "plain" << "family" << unset;
    QTest::newRow("family") << fonts << "modern" << "family" << QVariant("Courier New");
    QTest::newRow("fmodern is monospace") << fonts << "modern" << "monospace" << QVariant(true);
    QTest::newRow("Courier New is monospace") << fonts << "named" << "monospace" << QVariant(true);
    QTest::newRow("fprq1 is monospace") << fonts << "pitch" << "monospace" << QVariant(true);
    QTest::newRow("Arial is not monospace") << fonts << "arial" << "monospace" << QVariant(false);
    QTest::newRow("name in its charset") << fonts << "gbk" << "family" << QVariant("宋体");
    QTest::newRow("name in unicode") << fonts << "uni" << "family" << QVariant("宋体");
    QTest::newRow("alternative name skipped") << fonts << "alt" << "family" << QVariant("Times");
    QTest::newRow("name trimmed") << fonts << "padded" << "family" << QVariant("Consolas");
    // \f77 has no entry in the table, so the Arial chosen by \f0 just before stays in force
    // instead of falling back to no font.
    QTest::newRow("unknown number keeps the font") << fonts << "unknown" << "family" << QVariant("Arial");
    // Every run carries the name; an endless one would cost the whole name
    // per run.
    QTest::newRow("overlong name cut")
            << "{\\rtf1{\\fonttbl{\\f0 " + QByteArray(50, 'A') + QByteArray("\\'42").repeated(50) + ";}}\\f0 x}"
            << "x" << "family" << QVariant(QString(50, u'A') + QString(14, u'B'));

    // Here the entries stand straight in the table, so the semicolon and the next \f have to part
    // them instead of braces.
    QTest::newRow("table without groups")
            << QByteArray(R"({\rtf1{\fonttbl\f0\fswiss Arial;\f1\froman Times New Roman;}\f1 t})") << "t"
            << "family" << QVariant("Times New Roman");
    // The body's "x" is read through the symbol charset and becomes "ξ", which is why that is the
    // word looked for. The font's name must not go the same way, or it would come out in Greek
    // letters.
    QTest::newRow("Symbol font's name in letters")
            << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0 x})") << "ξ" << "family" << QVariant("Symbol");
    QTest::newRow("words in a fallback do nothing")
            << QByteArray(R"({\rtf1\uc2\u24180\b\i x y})") << "y" << "bold" << QVariant(false);
    // The entry has no \fcharset, so its bytes are decoded by the document's \ansicpg936.
    QTest::newRow("name in the document code page")
            << QByteArray(R"({\rtf1\ansicpg936{\fonttbl{\f0 \'cb\'ce\'cc\'e5;}}\f0 x})") << "x" << "family"
            << QVariant("宋体");
    // \deff1 comes before the table that defines font 1, so its name can't be looked up yet when
    // the number is read.
    const QByteArray defaultFont(R"({\rtf1\deff1{\fonttbl{\f0 Arial;}{\f1 Georgia;}}first \f0 a \plain second})");
    QTest::newRow("default font") << defaultFont << "first" << "family" << QVariant("Georgia");
    QTest::newRow("plain restores the default font") << defaultFont << "second" << "family" << QVariant("Georgia");
    // Text already read keeps the name the number had then; the second table affects what follows
    // it.
    const QByteArray redefined(R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 before {\fonttbl{\f0 Georgia;}}\f0 after})");
    QTest::newRow("font named again: text before") << redefined << "before" << "family" << QVariant("Arial");
    QTest::newRow("font named again: text after") << redefined << "after" << "family" << QVariant("Georgia");

    // The entries count from 0, and the lone semicolons make 0 and 3 empty, meaning the default
    // colour. Entry 1 is red, 2 is green, and 4 is clamped from 300, -5, 0 to 255, 0, 0. \cf99 is
    // past the end and leaves the red of \cf1 in place.
    const QByteArray colours(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue0;;\red300\green-5\blue0;})"
                             R"(none \cf2 green \cf0 auto \cf1 red \cf99 kept \cf3 autoentry \cf4 clamped)"
                             R"( {\highlight1 hi} lo {\cb2 cb}})");
    QTest::newRow("no colour") << colours << "none" << "colour" << unset;
    QTest::newRow("colour") << colours << "green" << "colour" << QVariant("#008000");
    QTest::newRow("cf0 is the default") << colours << "auto" << "colour" << unset;
    QTest::newRow("unknown colour keeps the colour") << colours << "kept" << "colour" << QVariant("#ff0000");
    QTest::newRow("auto entry") << colours << "autoentry" << "colour" << unset;
    QTest::newRow("components clamped") << colours << "clamped" << "colour" << QVariant("#ff0000");
    QTest::newRow("highlight") << colours << "hi" << "background" << QVariant("#ff0000");
    QTest::newRow("highlight ends with its group") << colours << "lo" << "background" << unset;
    QTest::newRow("cb") << colours << "cb" << "background" << QVariant("#008000");
}

void RichTextTest::characterFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, word);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    QTextDocument document;
    RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    // Whole words and case matter: without them "u" would be found inside "up". The found cursor
    // stands at the end of the word, so charFormat() is the format of its last letter.
    const QTextCursor found = document.find(word, 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
    QVERIFY2(!found.isNull(), qPrintable(document.toPlainText()));
    QCOMPARE(formatProperty(found.charFormat(), property), expected);
}

void RichTextTest::alignment_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QList<int>>("expected");

    const int left = Qt::AlignLeft;
    const int centre = Qt::AlignHCenter;
    const int right = Qt::AlignRight;
    const int justify = Qt::AlignJustify;
    // Each alignment is the one in force when the paragraph ends, not when it starts: in the next
    // row \qc follows "a" and still centres it, and "b" inherits it until \pard.
    QTest::newRow("each paragraph")
            << QByteArray(R"({\rtf1\qc a\par\pard b\par\qr c\par\qj d\par\ql e})")
            << QList<int>{centre, left, right, justify, left};
    QTest::newRow("kept until pard") << QByteArray(R"({\rtf1 a\qc\par b\par\pard c})")
                                     << QList<int>{centre, centre, left};
    QTest::newRow("scoped to its group") << QByteArray(R"({\rtf1{\qr a\par}b})") << QList<int>{right, left};
    QTest::newRow("last paragraph") << QByteArray(R"({\rtf1 a\par\qc b})") << QList<int>{left, centre};
    QTest::newRow("row ends a paragraph") << QByteArray(R"({\rtf1\qr a\cell\row\pard b})") << QList<int>{right, left};
}

void RichTextTest::alignment()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QList<int>, expected);

    QTextDocument document;
    RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    QList<int> alignments;
    // alignment() reports a block with none set as left. Comparing whole lists also checks the
    // number of paragraphs, so a \cell that broke the paragraph would fail the row with \row.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        alignments << int(block.blockFormat().alignment());
    QCOMPARE(alignments, expected);
}

// Past the paragraphs of their own, lines share paragraphs, also where
// they are aligned in several ways: the paragraph takes its first line's
// alignment, and each line keeps its own for the layout.
void RichTextTest::alignmentKeepsToItsParagraph_data()
{
    // "before" is the alignment of the shared lines and of "c", "aligned" that of the "b" line
    // between them. 0 stands for no alignment set, as after \pard.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("aligned");
    const QByteArray shared = QByteArray("a\\par ").repeated(70000);
    // More than the last lines, which keep paragraphs of their own.
    const QByteArray last = QByteArray("\\par d").repeated(100);
    QTest::newRow("after shared lines") << "{\\rtf1 " + shared + "\\qc b\\par\\pard c\\par c" + last + "}" << 0
                                        << int(Qt::AlignHCenter);
    QTest::newRow("after centred shared lines")
        << "{\\rtf1\\qc " + shared + "\\pard b\\par\\qc c\\par c" + last + "}" << int(Qt::AlignHCenter) << 0;
    // The "b" paragraph runs on over 40,000 line breaks, so the entry for "c" has to land far
    // behind the one for "b".
    QTest::newRow("long") << "{\\rtf1 " + shared + "\\qr b" + QByteArray("\\line x").repeated(40000) + "\\par\\pard c"
            + last
            + "}" << 0 << int(Qt::AlignRight);
}

void RichTextTest::alignmentKeepsToItsParagraph()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, before);
    QFETCH(int, aligned);

    QTextDocument document;
    const RichText::Read read = RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    // With over 70,000 lines read, so few blocks prove that lines share them.
    QVERIFY(document.blockCount() < 1200);
    const QTextCursor b = document.find(QStringLiteral("b"));
    const QTextCursor c = document.find(QStringLiteral("c"));
    // "b" doesn't start its block, so it shares one with earlier lines. The block's own alignment
    // must then be theirs, with 0 showing as left.
    QVERIFY(b.block().position() < b.selectionStart());
    QCOMPARE(int(b.block().blockFormat().alignment()), before ? before : int(Qt::AlignLeft));
    QList<int> lines;
    for (const HeldFormats::LineAlignment &line : read.formats.lineAlignments) {
        if (line.position == b.selectionStart() || line.position == c.selectionStart())
            lines << int(line.alignment);
    }
    // Exactly one entry for "b" and one for "c", in text order. The second is needed even where it
    // is 0, to end the alignment of "b".
    QCOMPARE(lines, (QList<int>{aligned, before}));
}

// Formats and alignments land on the text read, not on what was there.
// The last lines, which shared paragraphs as they came, get paragraphs of
// their own at the text's end, each aligned as its line was; also where
// they went into the document before its last piece: rich text goes in by
// 65,536 characters, and the ninth line's text is the 65,536th.
void RichTextTest::lastLinesKeepTheirAlignment_data()
{
    QTest::addColumn<QByteArray>("rtf");
    const QByteArray last = QByteArray("\\qc b\\par\\qr c\\par\\pard d\\par\\qj e\\par ").repeated(3)
        + "\\qc b\\par\\qr c\\par\\pard d\\par\\qj e";
    QTest::newRow("after shared lines") << "{\\rtf1 " + QByteArray("a\\par ").repeated(1100) + last + "}";
    // Each "a" line takes two characters with its break: 2,048 + 63,470 + 1 break is 65,519. Eight
    // short lines add 16, so the ninth line's letter is number 65,536. Changing either repeat
    // count moves the piece's end off that line.
    QTest::newRow("across the last piece")
        << "{\\rtf1 " + QByteArray("a\\par ").repeated(1024) + QByteArray(63470, 'x') + "\\par " + last + "}";
}

void RichTextTest::lastLinesKeepTheirAlignment()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    QList<int> alignments;
    // Walks back over the last 16 lines, four rounds of four, and prepends to restore their order.
    // The blocks before them are left unchecked.
    for (QTextBlock block = document.lastBlock(); alignments.size() < 16; block = block.previous())
        alignments.prepend(int(block.blockFormat().alignment()));
    const QList<int> lines{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft, Qt::AlignJustify};
    QCOMPARE(alignments, lines + lines + lines + lines);
}

void RichTextTest::readsInAtTheCursor()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("one\ntwo"));
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    // The first paragraph read continues the line the cursor stands in, so its \qc centres "two"
    // as well, while "one" stays left.
    RichText::read(R"({\rtf1\qc {\b bold}\par\pard after})", end, HeldFormats::WithCharacterFormats);

    QCOMPARE(document.toPlainText(), QStringLiteral("one\ntwobold\nafter"));
    QList<int> alignments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        alignments << int(block.blockFormat().alignment());
    QCOMPARE(alignments, (QList<int>{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft}));
    // charFormat() describes the character before the position. The old text fills 0 to 6, so 8
    // and 11 look at the "b" and "d" of "bold".
    QTextCursor at(&document);
    at.setPosition(7); // after the "o" of "two"
    QVERIFY(!at.charFormat().font().bold());
    at.setPosition(8);
    QVERIFY(at.charFormat().font().bold());
    at.setPosition(11);
    QVERIFY(at.charFormat().font().bold());
    at.setPosition(13); // after the "a" of "after"
    QVERIFY(!at.charFormat().font().bold());
}

// Every format stays in the document for good; past the limit, the text
// comes in the formats seen so far or plain, and none of it is lost.
void RichTextTest::newFormatOnEveryRun()
{
    const int runs = 4096 + 500;
    QByteArray rtf("{\\rtf1{\\colortbl;");
    // The table's leading semicolon takes entry 0, so \cf1 to \cf256 are the 256 reds.
    for (int colour = 0; colour < 256; ++colour)
        rtf += "\\red" + QByteArray::number(colour) + ";";
    rtf += "}";
    QString expected;
    for (int run = 0; run < runs; ++run) {
        // Colour and size together make each run's format new: run 0 has \cf1\fs1 and run 256 has
        // \cf1\fs2. The size therefore grows by half a point every 256 runs.
        rtf += "{\\cf" + QByteArray::number(run % 256 + 1) + "\\fs" + QByteArray::number(run / 256 + 1) + " "
               + QByteArray::number(run) + ",}";
        expected += QString::number(run) + u',';
    }
    rtf += "{\\b last}}";

    QTextDocument document;
    RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    QCOMPARE(document.toPlainText(), expected + QStringLiteral("last"));
    // The document has a few formats of its own besides those read, hence the margin of 16.
    QVERIFY(document.allFormats().size() < 4096 + 16);
    // Run 4595 asked for \fs18 but is past the limit, so it must carry no size at all, while run 0
    // still has its \fs1, half a point.
    const QTextCharFormat last = document.find(QStringLiteral("%1,").arg(runs - 1)).charFormat();
    QVERIFY(!last.hasProperty(QTextFormat::FontPointSize));
    const QTextCharFormat first = document.find(QStringLiteral("0,")).charFormat();
    QCOMPARE(first.fontPointSize(), 0.5);
}

// A format change at every character would cost the document a piece of
// text each: past the budget, the text is there in full but plain.
void RichTextTest::runsPastTheBudgetArePlain()
{
    const int runs = 65536 + 1000;
    const QByteArray rtf = "{\\rtf1 " + QByteArray("{\\b a}b").repeated(runs) + "}";

    QTextDocument document;
    // As the views read, in one edit: the document lays out once.
    QTextCursor edit(&document);
    // An edit block counts for the whole document, so it also covers the other cursor given to the
    // read.
    edit.beginEditBlock();
    RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    edit.endEditBlock();
    QCOMPARE(document.toPlainText(), QStringLiteral("ab").repeated(runs));
    QTextCursor at(&document);
    at.setPosition(1);
    QVERIFY(at.charFormat().font().bold());
    at.setPosition(2);
    QVERIFY(!at.charFormat().font().bold());
    // The "a" of pair n, counted from 0, is seen from position 2n + 1. This is pair 65,535, the
    // last that is still bold; the next position checked is the "a" of the pair after it, already
    // plain.
    at.setPosition(2 * 65536 - 1);
    QVERIFY(at.charFormat().font().bold());
    at.setPosition(2 * 65536 + 1);
    QVERIFY(!at.charFormat().font().bold());
    at.setPosition(2 * runs - 1);
    QVERIFY(!at.charFormat().font().bold());
}

// The generated .moc has to be included after the class, because a Q_OBJECT class declared in a
// .cpp file gets its meta-object code from there.
QTEST_MAIN(RichTextTest)

#include "tst_rich_text.moc"
