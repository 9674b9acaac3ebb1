/*
 * Loads generated text and checks the limits on paragraphs, formats, runs and fonts, mostly with
 * rows just below, at and just past a limit. The paragraph tests go through paragraphLengths,
 * which calls buildDocument; the format tests call RichText::read directly with character formats,
 * then look at the formats it returns or at the document. A document has one paragraph more than
 * it has paragraph ends, which explains the odd one in the expected counts. Lines that share a
 * paragraph are joined by a line separator, which toPlainText() also gives as a line feed, so most
 * tests compare the text as well to show that no limit costs any.
 */
#include "document/DocumentBuilding.h"
#include "document/RichText.h"

#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

namespace {

// The lengths of the document's paragraphs once the bytes are loaded into
// it, as a view loads them.
QList<int> paragraphLengths(const QByteArray &bytes, QTextDocument &document)
{
    // Puts old content into the document first, as in a view that is loaded again. The expected
    // lengths have no room for this blank, so they also show that the load replaces it.
    QTextCursor(&document).insertText(QStringLiteral(" "));
    buildDocument(bytes, document, HeldFormats::WithoutCharacterFormats);
    QList<int> lengths;
    // length() counts the paragraph's end as a character, hence the 1 taken off.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lengths << block.length() - 1;
    return lengths;
}

// What the formats ask the layout for: family, size, weight and slant.
int distinctFonts(const HeldFormats &formats)
{
    // Formats are reduced to a string of the four properties and counted as a set. Colours are
    // left out, so two formats that differ in colour alone count as one font.
    QSet<QString> fonts;
    for (const QTextCharFormat &format : formats.formats)
        fonts.insert(QStringLiteral("%1/%2/%3/%4")
                         .arg(format.fontFamilies().toStringList().join(u','))
                         .arg(format.fontPointSize())
                         .arg(format.fontWeight())
                         .arg(format.fontItalic()));
    return int(fonts.size());
}

// Wraps the body in a document whose font table has entries \f0 to \f(count - 1), each with a
// family name of its own, so that choosing another entry is choosing another font.
QByteArray withFonts(int count, const QByteArray &body)
{
    QByteArray rtf("{\\rtf1{\\fonttbl");
    for (int font = 0; font < count; ++font)
        rtf += "{\\f" + QByteArray::number(font) + " Family " + QByteArray::number(font) + ";}";
    return rtf + "}" + body + "}";
}

} // namespace

class ParagraphBudgetTest : public QObject
{
    Q_OBJECT

private slots:
    void everyParagraphEndAsksTheBudget_data();
    void everyParagraphEndAsksTheBudget();
    void ownParagraphsAndGroups_data();
    void ownParagraphsAndGroups();
    void lastLinesKeepTheirParagraphs_data();
    void lastLinesKeepTheirParagraphs();
    void longLinesAreSplit_data();
    void longLinesAreSplit();
    void formatsPastTheBudgetArePlain_data();
    void formatsPastTheBudgetArePlain();
    void runsPastTheAppliedOnesArePlain_data();
    void runsPastTheAppliedOnesArePlain();
    void fontsPastTheBudgetTakeTheNearest_data();
    void fontsPastTheBudgetTakeTheNearest();
    void manyFontsInOneParagraph_data();
    void manyFontsInOneParagraph();
};

// 300,000 lines of one character: 1,024 paragraphs of their own, then one
// per 1,024 lines, whatever ends them, and the last 64 lines of their own.
void ParagraphBudgetTest::everyParagraphEndAsksTheBudget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const int lines = 300000;
    QTest::newRow("LF") << QByteArray("x\n").repeated(lines);
    QTest::newRow("CR") << QByteArray("x\r").repeated(lines);
    QTest::newRow("CR LF") << QByteArray("x\r\n").repeated(lines);
    // QTextCursor::insertText() starts a new paragraph at U+2029, U+FDD0 and U+FDD1 as it does at
    // a line feed. A loader that watched for CR and LF alone would let these three past the limit.
    QTest::newRow("U+2029 in UTF-8") << QByteArray("x\xe2\x80\xa9").repeated(lines);
    QTest::newRow("U+FDD0 in UTF-8") << QByteArray("x\xef\xb7\x90").repeated(lines);
    QTest::newRow("U+FDD1 in UTF-8") << QByteArray("x\xef\xb7\x91").repeated(lines);
    QTest::newRow("rich text, \\par") << "{\\rtf1 " + QByteArray("x\\par ").repeated(lines) + "}";
    // Here and in the next row the alignment changes at each line. If a change of alignment ended
    // a shared paragraph, there would be 300,000 of them again.
    QTest::newRow("rich text, alternating \\qc and \\qr")
        << "{\\rtf1 " + QByteArray("\\qc x\\par\\qr x\\par ").repeated(lines / 2) + "}";
    QTest::newRow("rich text, alternating \\qc and \\pard")
        << "{\\rtf1 " + QByteArray("\\qc x\\par\\pard x\\par ").repeated(lines / 2) + "}";
    // A row with one cell has to give one line end: a second one for \cell would double the lines
    // and fail the text comparison.
    QTest::newRow("rich text, table rows")
        << "{\\rtf1 " + QByteArray("\\trowd\\qc x\\cell\\row\\trowd\\qr x\\cell\\row ").repeated(lines / 2) + "}";
}

void ParagraphBudgetTest::everyParagraphEndAsksTheBudget()
{
    QFETCH(QByteArray, bytes);
    QTextDocument document;
    // The first 1,024 line ends and the last 64 end paragraphs. Of the 298,912 between them, one
    // in 1,024 does, which makes 291. That is 1,379 ends and so 1,380 paragraphs. The 928 lines
    // left over join the paragraph that the first of the last 64 ends closes.
    QCOMPARE(paragraphLengths(bytes, document).size(), 1380);
    QCOMPARE(document.toPlainText(), QStringLiteral("x\n").repeated(300000));
}

void ParagraphBudgetTest::ownParagraphsAndGroups_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("paragraphs");
    // Uses up the paragraphs that lines get for themselves, so that what follows starts a group.
    const QByteArray own = QByteArray("\n").repeated(1024);
    // A long line that ends any group, then 100 lines, of which the last 64
    // keep paragraphs of their own.
    const QByteArray last = QByteArray(2047, 'z') + "\n" + QByteArray("\n").repeated(100);
    QTest::newRow("1,023 line ends") << QByteArray("\n").repeated(1023) << 1024;
    QTest::newRow("1,024 line ends") << QByteArray("\n").repeated(1024) << 1025;
    QTest::newRow("1,025 line ends") << QByteArray("\n").repeated(1025) << 1026;
    QTest::newRow("1,087 line ends") << QByteArray("\n").repeated(1087) << 1088;
    QTest::newRow("1,088 line ends") << QByteArray("\n").repeated(1088) << 1089;
    // Up to 1,088 line ends, the first 1,024 and the last 64 cover them all. With one more, the
    // 1,025th falls between and becomes a separator, so the count stays at 1,089.
    QTest::newRow("1,089 line ends") << QByteArray("\n").repeated(1089) << 1089;
    // A group of 1,023 lines is still open when the long line comes, and that line closes it:
    // 1,024 + 1 + 64 ends, 1,090 paragraphs. With 1,024 lines the group closes by itself and the
    // long line closes a second one, hence 1,091 in the next row.
    QTest::newRow("a group of 1,023 lines") << own + QByteArray("\n").repeated(1023) + last << 1090;
    QTest::newRow("a group of 1,024 lines") << own + QByteArray("\n").repeated(1024) + last << 1091;
    QTest::newRow("a group of 1,025 lines") << own + QByteArray("\n").repeated(1025) + last << 1091;
    // Counted with the line end.
    QTest::newRow("a group of 2,047 characters") << own + QByteArray(2046, 'x') + "\ny" + last << 1090;
    // 2,047 characters and the line end make 2,048, which closes the group at once. The "y" then
    // opens another, closed by the long line. One character fewer leaves "y" in the first group.
    QTest::newRow("a group of 2,048 characters") << own + QByteArray(2047, 'x') + "\ny" + last << 1091;
    QTest::newRow("a group of 2,049 characters") << own + QByteArray(2048, 'x') + "\ny" + last << 1091;
    QTest::newRow("rich text: 1,024 paragraph ends") << "{\\rtf1 " + QByteArray("\\par ").repeated(1024) + "}" << 1025;
    // The centred line comes first after the 1,024 and still joins the lines after it: 1,024 + 64
    // ends make 1,089 paragraphs.
    QTest::newRow("rich text: 1,025 paragraph ends, the last aligned otherwise")
        << "{\\rtf1 " + QByteArray("\\par ").repeated(1024) + "\\qc\\par " + QByteArray("\\par ").repeated(100) + "}"
        << 1089;
}

void ParagraphBudgetTest::ownParagraphsAndGroups()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, paragraphs);
    QTextDocument document;
    QCOMPARE(paragraphLengths(bytes, document).size(), paragraphs);
}

// 1,024 paragraphs of their own, one that a long line ends, then short
// lines that would share one, of which the last 64 keep paragraphs of their
// own, also where the last piece that goes into the document starts among
// them: plain text goes in by the megabyte, rich text by 65,536 characters.
void ParagraphBudgetTest::lastLinesKeepTheirParagraphs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("paragraphs");
    const QByteArray own = QByteArray("\n").repeated(1024) + QByteArray(2047, 'x') + "\n";
    const QByteArray ownRich = QByteArray("\\par ").repeated(1024) + QByteArray(2047, 'x') + "\\par ";
    // 1,025 paragraph ends come before these lines. 63 or 64 lines add an end each, for 1,089 and
    // 1,090 paragraphs. Of 65 the first shares its paragraph with the second, so the count stays
    // at 1,090.
    for (const auto &[lines, paragraphs] : {std::pair{63, 1089}, std::pair{64, 1090}, std::pair{65, 1090}}) {
        const QByteArray text = own + QByteArray("y\n").repeated(lines);
        QTest::addRow("%d lines", lines) << text << text << paragraphs;
        QTest::addRow("rich text: %d lines", lines)
            << "{\\rtf1 " + ownRich + QByteArray("y\\par ").repeated(lines) + "}" << text << paragraphs;
    }
    // 1,047,552 bytes, then 544 lines, the last 32 past the first megabyte.
    const QByteArray longLines = own + (QByteArray(2047, 'x') + "\n").repeated(510);
    // The megabyte ends after 512 of the 544 lines, so 32 of the last 64 have already gone in with
    // the piece before. They must keep their paragraphs too: 1,024 + 511 + 64 ends make 1,600
    // paragraphs.
    QTest::newRow("the last piece starting among the last lines")
        << longLines + QByteArray("y\n").repeated(544) << longLines + QByteArray("y\n").repeated(544) << 1600;
    // 64,512 characters, then 544 lines: the 513th line's text is the
    // 65,536th character.
    QTest::newRow("rich text: the last piece starting among the last lines")
        << "{\\rtf1 " + ownRich + (QByteArray(2047, 'x') + "\\par ").repeated(30) + QByteArray("y\\par ").repeated(544)
            + "}"
        << own + (QByteArray(2047, 'x') + "\n").repeated(30) + QByteArray("y\n").repeated(544) << 1120;
}

void ParagraphBudgetTest::lastLinesKeepTheirParagraphs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    QFETCH(int, paragraphs);
    QTextDocument document;
    QCOMPARE(paragraphLengths(bytes, document).size(), paragraphs);
    QCOMPARE(document.toPlainText(), QString::fromLatin1(text));
}

void ParagraphBudgetTest::longLinesAreSplit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("16,383 characters") << QByteArray(16383, 'x') << QList<int>{16383};
    QTest::newRow("16,384 characters") << QByteArray(16384, 'x') << QList<int>{16384};
    QTest::newRow("16,385 characters") << QByteArray(16385, 'x') << QList<int>{16384, 1};
    // Cutting at 16,384 would part the two halves of the pair, so the cut moves one back and the
    // rest is the pair and "y", three units. In the next row the pair ends right at the cut and
    // stays whole.
    QTest::newRow("a pair across the cut") << QByteArray(16383, 'x') + "\xf0\x9f\x98\x80y" << QList<int>{16383, 3};
    QTest::newRow("a pair before the cut") << QByteArray(16382, 'x') + "\xf0\x9f\x98\x80y" << QList<int>{16384, 1};
    QTest::newRow("a blank last before the cut")
        << QByteArray(16383, 'x') + " " + QByteArray(10, 'y') << QList<int>{16384, 10};
    QTest::newRow("a blank first after the cut")
        << QByteArray(16384, 'x') + " " + QByteArray(10, 'y') << QList<int>{16384, 11};
    QTest::newRow("a blank 1,024 before the cut")
        << QByteArray(15360, 'x') + " " + QByteArray(2000, 'y') << QList<int>{16384, 977};
    // A blank is looked for up to 1,023 characters before the cut, and the cut goes right after
    // it: 15,361 characters and the blank make 15,362. In the row above, the blank is one
    // character too far away and the cut stays at 16,384.
    QTest::newRow("a blank 1,023 before the cut")
        << QByteArray(15361, 'x') + " " + QByteArray(2000, 'y') << QList<int>{15362, 2000};
    // 1,023 separators make 1,024 lines, the most one paragraph holds: 1,023 * 2 + 1 = 2,047
    // characters.
    QTest::newRow("1,023 lines of a paragraph") << QByteArray("x\xe2\x80\xa8").repeated(1023) + "x" << QList<int>{2047};
    // The 1,024th separator turns into the paragraph's end and is no longer counted, so 2,049
    // characters give lengths of 2,047 and 1.
    QTest::newRow("1,024 lines of a paragraph")
        << QByteArray("x\xe2\x80\xa8").repeated(1024) + "x" << QList<int>{2047, 1};
    QTest::newRow("1,025 lines of a paragraph")
        << QByteArray("x\xe2\x80\xa8").repeated(1025) + "x" << QList<int>{2047, 3};
}

void ParagraphBudgetTest::longLinesAreSplit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, lengths);
    QTextDocument document;
    QCOMPARE(paragraphLengths(bytes, document), lengths);
}

void ParagraphBudgetTest::formatsPastTheBudgetArePlain_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("formats");
    QTest::addColumn<bool>("lastFormatted");
    QTest::newRow("4,095 formats") << 4095 << 4095 << true;
    QTest::newRow("4,096 formats") << 4096 << 4096 << true;
    QTest::newRow("4,097 formats") << 4097 << 4096 << false;
}

// Formats told apart by their colours only, in one font.
void ParagraphBudgetTest::formatsPastTheBudgetArePlain()
{
    QFETCH(int, runs);
    QFETCH(int, formats);
    QFETCH(bool, lastFormatted);
    // The leading semicolon is entry 0, so the 65 colours are entries 1 to 65. 64 of them would
    // give just 4,096 pairs; the 65th is there for the run past the limit.
    QByteArray rtf("{\\rtf1{\\colortbl;");
    for (int colour = 0; colour < 65; ++colour)
        rtf += "\\red" + QByteArray::number(colour) + "\\green0\\blue0;";
    rtf += "}";
    // Each run gets its own pair of text and background colour. Run 4,095, counted from 0, has 64
    // and 64; run 4,096 goes on with 1 and 65.
    for (int run = 0; run < runs; ++run)
        rtf += "{\\cf" + QByteArray::number(run % 64 + 1) + "\\cb" + QByteArray::number(run / 64 + 1) + " x}";
    rtf += "}";

    QTextDocument document;
    const RichText::Read read = RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    QCOMPARE(read.formats.formats.size(), formats);
    QTextCursor last(&document);
    // At the end the cursor reports the format of the last character, which belongs to the last
    // run. Past the limit that run has no text colour, though its character is still there.
    last.movePosition(QTextCursor::End);
    QCOMPARE(last.charFormat().hasProperty(QTextFormat::ForegroundBrush), lastFormatted);
    QCOMPARE(document.toPlainText(), QString(runs, u'x'));
}

void ParagraphBudgetTest::runsPastTheAppliedOnesArePlain_data()
{
    QTest::addColumn<int>("runs");
    QTest::addColumn<bool>("lastBold");
    QTest::newRow("65,535 runs") << 65535 << true;
    QTest::newRow("65,536 runs") << 65536 << true;
    // The rows count bold runs; the plain "b" between them keeps them from joining. The limit is
    // 65,536 bold runs, and the next one shows plain.
    QTest::newRow("65,537 runs") << 65537 << false;
}

void ParagraphBudgetTest::runsPastTheAppliedOnesArePlain()
{
    QFETCH(int, runs);
    QFETCH(bool, lastBold);
    QTextDocument document;
    QTextCursor edit(&document);
    // Edit blocks are counted per document and not per cursor, so this one also spans what read()
    // does through its own cursor. The document reports its changes once, at the end.
    edit.beginEditBlock();
    RichText::read("{\\rtf1 " + QByteArray("{\\b a}b").repeated(runs) + "}", QTextCursor(&document),
                   HeldFormats::WithCharacterFormats);
    edit.endEditBlock();
    QTextCursor at(&document);
    at.setPosition(2 * runs - 1); // after the last "a"
    QCOMPARE(at.charFormat().font().bold(), lastBold);
    // The first bold run keeps its format in every row: going past the limit costs the later runs
    // theirs, not the earlier ones.
    at.setPosition(1);
    QVERIFY(at.charFormat().font().bold());
}

void ParagraphBudgetTest::fontsPastTheBudgetTakeTheNearest_data()
{
    QTest::addColumn<int>("sizes");
    QTest::addColumn<int>("fonts");
    QTest::addColumn<qreal>("lastSize");
    QTest::addColumn<bool>("lastBold");
    QTest::newRow("62 sizes and a bold one: 63 fonts") << 62 << 63 << 31.0 << true;
    QTest::newRow("63 sizes and a bold one: 64 fonts") << 63 << 64 << 31.5 << true;
    // The 64 sizes use up the 64 fonts, so the bold text takes the plain font of its own size, 32
    // points.
    QTest::newRow("64 sizes and a bold one: 65 fonts") << 64 << 64 << 32.0 << false;
    // The 65th size, 32.5 points, finds no font left and takes the nearest, 32 points. The bold
    // text of that size ends up there too.
    QTest::newRow("65 sizes and a bold one: 66 fonts") << 65 << 64 << 32.0 << false;
}

// Sizes of half a point each, each plain and in a colour, then the last
// size again, bold: past the budget a font takes the nearest size, and a
// bold one the plain font of its size.
void ParagraphBudgetTest::fontsPastTheBudgetTakeTheNearest()
{
    QFETCH(int, sizes);
    QFETCH(int, fonts);
    QFETCH(qreal, lastSize);
    QFETCH(bool, lastBold);
    QByteArray rtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}");
    // "x" and "y" of a size differ in colour alone, so a size makes two formats but one font. What
    // is limited here is the number of fonts, not of formats.
    for (int size = 1; size <= sizes; ++size)
        rtf += "{\\fs" + QByteArray::number(size) + " x}{\\cf1\\fs" + QByteArray::number(size) + " y}";
    rtf += "{\\b\\fs" + QByteArray::number(sizes) + " z}}";

    QTextDocument document;
    const RichText::Read read = RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    QCOMPARE(distinctFonts(read.formats), fonts);
    QTextCursor at(&document);
    // The text is "xy" once per size and then "z". This position follows the last size's "x", 2 *
    // sizes its "y", and the end "z".
    at.setPosition(2 * sizes - 1);
    QCOMPARE(at.charFormat().fontPointSize(), lastSize);
    QVERIFY(!at.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    at.setPosition(2 * sizes);
    QCOMPARE(at.charFormat().fontPointSize(), lastSize);
    // Taking another font must not cost the run its colour, nor give one to the "x" before it.
    QVERIFY(at.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    at.movePosition(QTextCursor::End);
    QCOMPARE(at.charFormat().fontPointSize(), lastSize);
    QCOMPARE(at.charFormat().font().bold(), lastBold);
    QCOMPARE(document.toPlainText(), QStringLiteral("xy").repeated(sizes) + u'z');
}

// 16,384 characters, each in the next of 4,000 fonts.
void ParagraphBudgetTest::manyFontsInOneParagraph_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QByteArray families;
    QByteArray sizes;
    // 16,384 characters are the longest text that stays one paragraph, so the fonts all meet in a
    // single one. The cycle of 4,000 brings each font back at least four times.
    for (int character = 0; character < 16384; ++character) {
        families += "{\\f" + QByteArray::number(character % 4000) + " x}";
        // The 1 added keeps \fs from being zero; the sizes run from half a point to 2,000 points.
        sizes += "{\\fs" + QByteArray::number(character % 4000 + 1) + " x}";
    }
    QTest::newRow("4,000 families") << withFonts(4000, families);
    // The table has one family, so these fonts differ by size alone, while those in the row above
    // differ by family alone.
    QTest::newRow("4,000 sizes") << withFonts(1, sizes);
}

void ParagraphBudgetTest::manyFontsInOneParagraph()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    const RichText::Read read = RichText::read(rtf, QTextCursor(&document), HeldFormats::WithCharacterFormats);
    // Checks the upper bound alone: which fonts fill it, and whether all 64 are used, is left
    // open.
    QVERIFY2(distinctFonts(read.formats) <= 64, qPrintable(QString::number(distinctFonts(read.formats))));
    QCOMPARE(document.toPlainText(), QString(16384, u'x'));
}

// Makes the application object before the tests run; Qt's fonts, which these documents rely on,
// need one.
QTEST_MAIN(ParagraphBudgetTest)

#include "tst_paragraph_budget.moc"
