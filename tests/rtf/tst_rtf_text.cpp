/*
 * Checks the plain text that the RTF reader yields for documents of many kinds: syntax, skipped
 * groups, code pages, Unicode escapes, damaged input, long input and the habits of real writers.
 * Most slots only call checkText(), which reads the current row's document through a TextSink and
 * then repeats that for the padded copies. In the expected text '\n' is a paragraph end, U+2028 a
 * line break and U+FFFD a byte or code without a character. Two tests build their input
 * themselves: gbkPairs() compares the fast decoder with CodePage::decode(), and everyCodePage()
 * goes through the code pages that iconv can open.
 */
#include "PaddedDocuments.h"
#include "RecordingSink.h"
#include "rtf/RtfTextDecoder.h"
#include "text/CodePage.h"

#include <QTest>
#include <iconv.h>

namespace {

// Keeps the NUL bytes inside a literal.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    // N counts the NUL that the compiler appends, so N - 1 keeps those written out: "a\0b" has N =
    // 4 and gives three bytes. Without a length QByteArray would stop at the first NUL.
    return QByteArray(literal, N - 1);
}

// checkText() fetches these columns by name and type, so both must stay in step with its QFETCH
// lines.
void addColumns()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
}

} // namespace

// Qt Test finds the rows for a slot by its name with "_data" appended, so the two must be renamed
// together. A new group of documents needs a data slot that calls addColumns() and a slot that
// calls checkText().
class RtfTextTest : public QObject
{
    Q_OBJECT

private slots:
    void syntax_data();
    void syntax() { checkText(); }
    void destinations_data();
    void destinations() { checkText(); }
    void codePages_data();
    void codePages() { checkText(); }
    void everyCodePage_data();
    void everyCodePage();
    void everyNamedCodePageListed();
    void unicode_data();
    void unicode() { checkText(); }
    void hostileInput_data();
    void hostileInput() { checkText(); }
    void longText_data();
    void longText() { checkText(); }
    void realWriters_data();
    void realWriters() { checkText(); }
    void gbkPairs_data();
    void gbkPairs();

private:
    // Not a slot, since Qt Test would then run it as a test of its own, without any rows.
    void checkText();
};

// QFETCH looks up the row that is running, so this works for whichever slot calls it. A row must
// hold with line feeds before and after it and with hidden text behind its header, as the padded
// copies expect the same text.
void RtfTextTest::checkText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readText(rtf), expected);
    for (const QByteArray &padded : paddedDocuments(rtf)) {
        // Compared once more with the document in front of both sides, because QCOMPARE has no
        // message of its own and the row's name does not tell which padded copy failed.
        if (readText(padded) != expected)
            QCOMPARE(QString::fromLatin1(padded) + ": " + readText(padded),
                     QString::fromLatin1(padded) + ": " + expected);
    }
}

// The decoder's ASCII and whole pairs of code page 936, with ASCII before
// and after them at lengths and offsets around 8, 16 and 32 bytes: the same
// text as the code page's own decoder and the place where a byte needs
// collecting.
void RtfTextTest::gbkPairs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Counts bytes, not characters: two pairs are 4. Where it is below the row's size, the decoder
    // has to stop and leave the rest to its caller.
    QTest::addColumn<int>("read"); // without padding after them

    QTest::newRow("ASCII") << QByteArray("abcdefghij") << 10;
    QTest::newRow("pairs") << QByteArray("\xd7\xd4\xb6\xaf") << 4;
    QTest::newRow("CR among ASCII") << QByteArray("abc\rdefghijk") << 12;
    QTest::newRow("LF after a pair") << QByteArray("\xd7\xd4\nabcdefgh") << 11;
    // Seven of the eight bytes are read. The lead byte must stay unread, as its trail may still
    // come.
    QTest::newRow("lead byte at the end") << QByteArray("abcdefg\xd7") << 7;
    // 80 is no lead byte in this row's sense, so the decoder stops in front of it, whatever
    // follows.
    QTest::newRow("no pair") << QByteArray("ab\x80 cd") << 2;
    QTest::newRow("user-defined pair") << QByteArray("\xaa\xa1x") << 3;
}

void RtfTextTest::gbkPairs()
{
    // Hides the helper function of the same name within this test.
    QFETCH(QByteArray, bytes);
    // Holds without padding after the row. Where a row is read to its end, the decoder goes on
    // into the 'y's as well, so the count is then not compared.
    QFETCH(int, read);
    for (const int before : paddings) {
        for (const int after : {0, 1, 7, 8, 9, 16, 33}) {
            const QByteArray padded = QByteArray(before, 'x') + bytes + QByteArray(after, 'y');
            // One UTF-16 unit a byte is room enough, since an ASCII byte gives one unit and a pair
            // of two bytes gives one as well.
            std::u16string out(size_t(padded.size()), u'\0');
            qsizetype pairsRead = 0;
            bool lineBreaks = false;
            // The decoder returns the units it wrote and sets pairsRead to the bytes it took; the
            // string is cut to the former.
            out.resize(size_t(RtfTextDecoder::decodeGbkPairs(padded, out.data(), pairsRead, lineBreaks)));
            // The reference decoder gets just the bytes that were taken, so that a stop before an
            // unfinished pair does not count as a difference.
            const QByteArray complete = padded.first(pairsRead);
            // Added to both sides of the comparison, so that a failure names the paddings it
            // happened with.
            const QString where = QStringLiteral(" (%1 before, %2 after)").arg(before).arg(after);
            QCOMPARE(QString::fromStdU16String(out) + where, CodePage::decode(complete, CodePage::Gbk) + where);
            // The flag must be exact both ways: set for a CR or LF among the bytes taken, and not
            // for one that lies behind the place where the decoder stopped.
            QCOMPARE(lineBreaks, complete.contains('\r') || complete.contains('\n'));
            // Padding after a lone lead byte may make it a pair.
            if (after == 0 || read < bytes.size() - 1)
                QCOMPARE(pairsRead, before + read);
        }
    }
}

void RtfTextTest::syntax_data()
{
    addColumns();
    QTest::newRow("plain text") << QByteArray(R"({\rtf1 Hello, world.})") << "Hello, world.";
    // The first space ends the control word and is dropped; the second is text.
    QTest::newRow("delimiting space only") << QByteArray(R"({\rtf1\b  two})") << " two";
    QTest::newRow("source line breaks") << QByteArray("{\\rtf1 one\r\ntwo\nthree\r}") << "onetwothree";
    QTest::newRow("escaped braces and backslash") << QByteArray(R"({\rtf1 a\\b\{c\}d})") << "a\\b{c}d";
    // \~ is a no-break space and \_ a no-break hyphen. \- merely marks where a word may be divided
    // and leaves nothing.
    QTest::newRow("space, hyphens") << QByteArray(R"({\rtf1 a\~b\-c\_d})")
                                     << QStringLiteral("a\u00A0bc\u2011d");
    QTest::newRow("breaks and tab") << QByteArray(R"({\rtf1 one\par two\line three\tab four})")
                                    << QStringLiteral("one\ntwo\u2028three\tfour");
    QTest::newRow("page and section end paragraphs") << QByteArray(R"({\rtf1 a\page b\sect c})") << "a\nb\nc";
    // A backslash before a source line break means \par. The CR and LF after it count as one, or
    // there would be an empty paragraph.
    QTest::newRow("backslash and line break") << QByteArray("{\\rtf1 a\\\r\nb}") << "a\nb";
    QTest::newRow("named characters")
            << QByteArray(R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})")
            << QStringLiteral("—–•‘’“”");
    QTest::newRow("unknown words keep their text") << QByteArray(R"({\rtf1 a\foo b{\bar c}\baz7 d})") << "abcd";
    QTest::newRow("formatting keeps the text") << QByteArray(R"({\rtf1\pard\plain{\b a}\i b\b0 c})") << "abc";
    // A cell gives a tab when another cell follows and nothing when the row ends, so a row of two
    // cells reads "a\tb" and a line end.
    QTest::newRow("cells and rows")
            << QByteArray(R"({\rtf1\trowd\cellx100\cellx200\intbl a\cell b\cell\row\intbl c\cell d\cell\row end})")
            << "a\tb\nc\td\nend";
    QTest::newRow("empty paragraphs") << QByteArray(R"({\rtf1 a\par\par b\par})") << "a\n\nb\n";
    // Needs bytes(), as the document ends in a NUL. Blanks, a surplus brace and a NUL behind the
    // document show nothing, whereas letters there do; see the rows for unbalanced braces.
    QTest::newRow("blanks after the last brace") << bytes("{\\rtf1 a} \t\r\n}\0") << "a";
}

void RtfTextTest::destinations_data()
{
    addColumns();
    QTest::newRow("header tables")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;})"
                          R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}body})")
            << "body";
    // An object's \result is skipped along with its data, although a field's result is shown.
    QTest::newRow("pictures, objects, headers")
            << QByteArray(R"({\rtf1 a{\pict\wmetafile8 0102ff}b{\object{\objdata 01}{\result r}}c)"
                          R"({\header h}{\footer f}{\footnote n}d})")
            << "abcd";
    QTest::newRow("starred unknown group") << QByteArray(R"({\rtf1 a{\*\unknown b{c}}d})") << "ad";
    // The reader knows \b, but it is not a destination. After a star that is no reason to show the
    // group.
    QTest::newRow("starred known non-destination") << QByteArray(R"({\rtf1 a{\*\b b}c})") << "ac";
    QTest::newRow("unknown group without star") << QByteArray(R"({\rtf1 a{\unknown b}c})") << "abc";
    QTest::newRow("field result shown")
            << QByteArray(R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}} here})")
            << "see link here";
    QTest::newRow("field instruction without star")
            << QByteArray(R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 7}}})") << "7";
    // The star hides groups whose word is unknown; \fldrslt is known as a destination with text to
    // show, so it stays visible.
    QTest::newRow("starred field result") << QByteArray(R"({\rtf1{\field{\*\fldinst X}{\*\fldrslt shown}}})")
                                           << "shown";
    // Word's Insert > Symbol: the result is empty, the instruction names
    // the character.
    QTest::newRow("symbol field")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Times;}{\f3\fcharset2 Symbol;}}\f0 a)"
                          R"({\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 12}{\fldrslt\f3\fs24}}b})")
            << "aαb";
    QTest::newRow("symbol fields' codes and fonts")
            << QByteArray(R"({\rtf1\ansi{\field{\*\fldinst SYMBOL 0xB7 \\f "Symbol"}})"
                          R"({\field{\*\fldinst SYMBOL 252 \\f Wingdings \\h}{\fldrslt }})"
                          R"({\field{\*\fldinst SYMBOL 8364 \\u}}{\field{\*\fldinst SYMBOL 169 \\a}})"
                          R"({\field{\*\fldinst {\f1 SYMBOL 0x82A0 \\j}}}{\field{\*\fldinst SYMBOL 61623 \\f Symbol \\u}})"
                          R"({\v{\field{\*\fldinst SYMBOL 97}}}{\field{\*\fldinst SYMBOL x}}{\field{\*\fldinst SYMBOL 9}}})")
            << "•✓€©あ•";
    // The instruction is a fallback: with a result present, its character must not be added as
    // well.
    QTest::newRow("symbol field with a result") << QByteArray(R"({\rtf1{\field{\*\fldinst SYMBOL 97}{\fldrslt x}}})")
                                                << "x";
    // MathType's equation numbers: a display text and nested fields' results.
    QTest::newRow("display text of a field without a result")
            << QByteArray(R"({\rtf1 Equation {\field{\*\fldinst {MACROBUTTON MTPlaceRef \\* MERGEFORMAT })"
                          R"({\field{\*\fldinst {SEQ MTEqn \\h}}{\fldrslt }}{(}{\field{\*\fldinst {SEQ MTSec \\c}})"
                          R"({\fldrslt {1}}}{.}{\field{\*\fldinst {SEQ MTEqn \\c}}{\fldrslt {2}}}{)}}} end})")
            << "Equation (1.2) end";
    // A button's own text shows only where the result is missing or empty. Four backslashes in the
    // document are two after RTF's escaping and one after the field's own. A link with an empty
    // result has no such text and gives nothing.
    QTest::newRow("display texts and results")
            << QByteArray(R"({\rtf1{\field{\*\fldinst MACROBUTTON NoMacro [Click here]}{\fldrslt Typed}}\par)"
                          R"({\field{\*\fldinst MACROBUTTON NoMacro [Click here]}}\par)"
                          R"({\field{\*\fldinst GOTOBUTTON intro See the \\\\ introduction}{\fldrslt }}\par)"
                          R"( a{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt }}b})")
            << "Typed\n[Click here]\nSee the \\ introduction\nab";
    // What follows the button's name here is a switch, which must not be taken for display text.
    QTest::newRow("button fields of switches only")
        << QByteArray(R"({\rtf1 a{\field{\*\fldinst GOTOBUTTON \\* MERGEFORMAT}{\fldrslt }}b)"
                      R"({\field{\*\fldinst {MACROBUTTON \\* MERGEFORMAT }}}c})")
        << "abc";
    // Word and LibreOffice write ruby as an equation with an empty result.
    QTest::newRow("ruby after its base") << QByteArray(R"({\rtf1 a{\field{\*\fldinst EQ \\o\\ad(\\s\\up 8(ruby),base)})"
                                                       R"({\fldrslt }}b})")
                                         << "abase(ruby)b";
    // The switches before \o are formatting and leave no text. The raised part comes first in the
    // instruction, but is put in parentheses behind its base.
    QTest::newRow("ruby with Word's formatting switches")
        << QByteArray(R"({\rtf1{\field{\*\fldinst {EQ \\* jc2 \\* "Font:MS Mincho" \\* hps12 )"
                      R"(\\o\\ad(\\s\\up 11(\u12363?\u12435?),\u28450?)}}{\fldrslt }}})")
        << "漢(かん)";
    // Layout becomes plain text: \f(1,2) is "1/2", \r(3,x) is "3√x", and array cells are parted by
    // spaces. Escaped brackets and commas are text and must not end an argument, as the last item
    // shows.
    QTest::newRow("equation switches in reading order")
        << QByteArray(R"({\rtf1{\field{\*\fldinst EQ \\f(1,2) \\r(3,x) \\r(2) \\b \\bc\\[(x) \\b(y) )"
                      R"(\\l(a,b,c) \\a \\al \\co2(1,2,3,4) \\x(box) \\i \\su(1,n,k) \\o(=,/) )"
                      R"(\\f(\\r(2),3) x\\s\\up8(2) \\s\\do4(i) \\b(f(x)) \\(\\,\\)}}})")
        << "1/2 3√x √2 [x] (y) a,b,c 1 2 3 4 box ∑1 n k =/ √2/3 x2 i (f(x)) (,)";
    // The four bytes after the delimiting space are "}}{x". Were they parsed as RTF, the braces
    // would close the document before "b".
    QTest::newRow("binary in a skipped group") << QByteArray(R"({\rtf1 a{\*\blob\bin4 }}{x}b})") << "ab";
    QTest::newRow("binary in the body") << QByteArray(R"({\rtf1 a\bin3 xyzb})") << "ab";
    // Word and the rich-edit control hide it; a copy must not hold it.
    QTest::newRow("hidden text") << QByteArray(R"({\rtf1\ansi Visible {\v hidden} text\par})") << "Visible  text\n";
    // Traced through: b, d and f are hidden and end with \v0, the group and \plain in turn. After
    // the last \v the escape, the Unicode character and the tab must be hidden as well.
    QTest::newRow("hidden until v0, plain or the group's end")
            << QByteArray(R"({\rtf1 a\v b\v0 c{\v d}e\v f\plain g\v h\'e9\u8226?\tab})") << "aceg";
    QTest::newRow("hidden paragraph end joins paragraphs") << QByteArray(R"({\rtf1 a{\v b\par}c\par})") << "ac\n";
    // The text of the cell goes but its tab stays, or "y" would move into the first column.
    QTest::newRow("hidden cell keeps its place")
            << QByteArray(R"({\rtf1\intbl{\v x\cell}y\cell\row})") << "\ty\n";
    // A pasted snippet must not carry code its author deleted.
    QTest::newRow("tracked changes as Word writes them")
        << QByteArray(R"({\rtf1 The {\deleted\revauthdel1\revdttmdel2 old}{\revised\revauth1\insrsid3 new} word})")
        << "The new word";
    // A \par within deleted text is deleted too, so no line end comes between "a" and "c".
    QTest::newRow("deleted until deleted0, plain or the group's end")
        << QByteArray(R"({\rtf1 a{\deleted b\par}c\deleted d\deleted0 e{\deleted f}g\plain\deleted h\plain i})")
        << "acegi";
    // Two separate states: \deleted0 does not reveal hidden text and \v0 does not reveal deleted
    // text.
    QTest::newRow("deleted and hidden apart") << QByteArray(R"({\rtf1{\v a\deleted0 b}{\deleted c\v0 d}e})") << "e";
    // The cells' text lies inside a starred group, which must be known to the reader and not
    // skipped like other starred groups.
    QTest::newRow("cells inside nested table properties")
            << QByteArray(R"({\rtf1\intbl Book\cell\itap2{\*\nesttableprops\trowd\cellx968\cellx1815\itap2)"
                          R"(\nestcell Author Name\par Second Author\nestcell\nestrow}\itap1\cell\row})")
            << "Book\tAuthor Name\nSecond Author\n";
    // The \par in \nonesttables stands in for nested tables and would add a line end here if it
    // were read.
    QTest::newRow("nested row as Word writes it")
            << QByteArray(R"({\rtf1\intbl a\nestcell b\nestcell{\*\nesttableprops\trowd\cellx100\cellx200\nestrow})"
                          R"({\nonesttables\par}\cell c\cell\row})")
            << "a\tb\tc\n";
    // Both groups describe the same bullet. The starred one is skipped and \pntext is shown, so
    // the bullet appears once.
    QTest::newRow("list text for old readers")
            << QByteArray(R"({\rtf1{\*\pn\pnlvlblt{\pntxtb X}}{\pntext\'b7\tab}item})")
            << QStringLiteral("·\titem");
}

void RtfTextTest::codePages_data()
{
    addColumns();
    QTest::newRow("ansicpg 936") << QByteArray(R"({\rtf1\ansi\ansicpg936 \'d7\'d4\'b6\'af})") << "自动";
    QTest::newRow("charset 134 font")
            << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset134 SimSun;}}\f0 \'d7\'d4\'b6\'af})") << "自动";
    // \deff0 comes before the font table, so the font it names is not yet known when it is read.
    // The charset has to be looked up later, although no \f selects the font.
    QTest::newRow("default font's charset")
            << QByteArray(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fcharset134 SimSun;}}\'d7\'d4})") << "自";
    QTest::newRow("current font wins")
            << QByteArray(R"({\rtf1\ansicpg936\deff0{\fonttbl{\f0\fcharset134 A;}{\f1\fcharset0 B;}}\f1 \'e9})")
            << "é";
    // CF is read in code page 1251 inside the group and in 1252 after it, so the end of a group
    // must bring back the code page as well as the font.
    QTest::newRow("font scoped to its group")
            << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\f0{\f1 \'cf}\'cf})") << "ПÏ";
    QTest::newRow("1252 by default") << QByteArray(R"({\rtf1 \'e9\'80})") << "é€";
    QTest::newRow("Cyrillic") << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset204 X;}}\f0 \'cf\'f0\'e8})") << "При";
    QTest::newRow("Shift-JIS") << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset128 X;}}\f0 \'93\'fa\'96\'7b})") << "日本";
    QTest::newRow("Korean") << QByteArray(R"({\rtf1\ansicpg949 \'c7\'d1\'b1\'b9})") << "한국";
    QTest::newRow("mac") << QByteArray(R"({\rtf1\mac \'8e})") << "é";
    QTest::newRow("pc") << QByteArray(R"({\rtf1\pc \'82})") << "é";
    QTest::newRow("first ansicpg counts") << QByteArray(R"({\rtf1\ansicpg936\ansicpg1252 \'d7\'d4})") << "自";
    // Line breaks of the source are no text, not even between the two bytes of a pair, so the
    // waiting lead byte has to outlast them.
    QTest::newRow("pair split by a line break") << QByteArray("{\\rtf1\\ansicpg936 \\'d7\r\n\\'d4}") << "自";
    // The trail may be an ordinary letter: B0 41 is one character, and "A" must not appear on its
    // own.
    QTest::newRow("escaped lead, raw trail") << QByteArray(R"({\rtf1\ansicpg936 \'b0A})") << "癆";
    QTest::newRow("quote and hex digits without a backslash")
            << QByteArray(R"({\rtf1\ansicpg936 \'b0A'ab})") << "癆'ab";
    QTest::newRow("raw double bytes") << QByteArray("{\\rtf1\\ansicpg936 \xd7\xd4\xb6\xaf}") << "自动";
    QTest::newRow("lone lead byte at the end") << QByteArray(R"({\rtf1\ansicpg936 a\'d7})")
                                               << QStringLiteral("a\uFFFD");
    // A lead byte still waiting is given out as U+FFFD before the paragraph ends; otherwise it
    // would land in the next one or take "b" as its trail.
    QTest::newRow("lead byte before a paragraph") << QByteArray(R"({\rtf1\ansicpg936 \'d7\par b})")
                                                  << QStringLiteral("\uFFFD\nb");
    QTest::newRow("unknown code page reads as 1252") << QByteArray(R"({\rtf1\ansicpg4242 \'e9})") << "é";
    // 20 cannot be a trail. The lead byte alone becomes U+FFFD and the space is kept as text.
    QTest::newRow("lead byte with a trail of no character") << QByteArray(R"({\rtf1\ansicpg936 \'81\'20x})")
                                                            << QStringLiteral("\uFFFD x");
    QTest::newRow("raw byte after ASCII") << QByteArray("{\\rtf1 caf\xe9 \\'d7\\'d4}") << "café ×Ô";
    // A pair may begin as a raw byte and end as an escape, so both ways of writing bytes must
    // share one waiting lead byte.
    QTest::newRow("pairs after a raw lead byte")
            << QByteArray("{\\rtf1\\ansicpg936 \xd7\\'d4\\'b6\\'af\\'d7}") << QStringLiteral("自动\uFFFD");
    // The converters of these two hold a letter back in case a combining
    // mark follows.
    QTest::newRow("Hebrew keeps the last letter of each stretch")
            << QByteArray(R"({\rtf1\ansi\ansicpg1255 \'f9\'ec\'e5\'ed \'f2\'e5\'ec\'ed\par})") << "שלום עולם\n";
    QTest::newRow("Hebrew by charset")
            << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset177 David;}}\f0 \'f9\'ec\'e5\'ed})") << "שלום";
    // F2 is a combining mark in code page 1258 and belongs to the letter before it, so that letter
    // cannot be given out too early.
    QTest::newRow("Vietnamese keeps the last letter")
            << QByteArray(R"({\rtf1\ansi\ansicpg1258 Vi\'ea\'f2t Nam})") << "Việt Nam";
    // Both letters must survive: the first is possibly still held back by the converter when the
    // invalid byte arrives.
    QTest::newRow("invalid byte between two letters")
            << QByteArray(R"({\rtf1\ansicpg1255 \'e0\'ff\'e1})") << QStringLiteral("א\uFFFDב");
}

namespace {

// Each code page the reader decodes with a converter: those glibc knows as
// CPn, and those it knows by other names.
QList<int> everyCodePageList()
{
    // These numbers have no "CPn" name to be found by in the loop below, so they are put in first.
    // everyNamedCodePageListed() fails when one is missing.
    QList<int> codePages = {10000, 10001, 10002, 10003, 10008, 20127, 65001};
    // Code page numbers have 16 bits, so trying them all is complete. The rows therefore depend on
    // the converters installed on the machine.
    for (int codePage = 1; codePage <= 0xFFFF; ++codePage) {
        const QByteArray name = "CP" + QByteArray::number(codePage);
        const iconv_t handle = iconv_open("UTF-16LE", name.constData());
        if (handle == iconv_t(-1))
            continue;
        // Opened just to learn whether the name is known. Closed at once, or the loop would pile
        // up descriptors.
        iconv_close(handle);
        codePages << codePage;
    }
    return codePages;
}

} // namespace

void RtfTextTest::everyCodePage_data()
{
    QTest::addColumn<int>("codePage");
    for (const int codePage : everyCodePageList())
        QTest::newRow(qPrintable(QString::number(codePage))) << codePage;
}

// The list above is kept by hand; a code page the converter reads by a
// name of its own must be on it.
void RtfTextTest::everyNamedCodePageListed()
{
    // Checked in one direction: the list may hold more than the named code pages, as it also has
    // those found as CPn.
    const QList<int> listed = everyCodePageList();
    for (const int codePage : CodePage::namedCodePages())
        QVERIFY2(listed.contains(codePage), qPrintable(QStringLiteral("code page %1 is not listed").arg(codePage)));
}

// No character is lost at the end of a stretch of escapes, nor beside an
// invalid byte.
void RtfTextTest::everyCodePage()
{
    QFETCH(int, codePage);
    // Writes the bytes as \'hh escapes and reads the document. The bytes must be 10 hex or more,
    // since number() gives a smaller one a single digit, which is no complete escape. The callers
    // pass 80 and above.
    const auto read = [codePage](std::initializer_list<int> bytes) {
        QByteArray rtf = "{\\rtf1\\ansicpg" + QByteArray::number(codePage) + ' ';
        for (const int byte : bytes)
            rtf += "\\'" + QByteArray::number(byte, 16);
        return readText(rtf + '}');
    };
    const QString invalid(QChar::ReplacementCharacter);
    // What each byte reads as by itself, indexed by the byte; the entries below 80 stay empty.
    std::array<QString, 256> alone;
    QList<int> letters;
    QList<int> invalidBytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        alone[byte] = read({byte});
        // A byte alone must give exactly one unit, a character or U+FFFD. An empty result would
        // mean that the converter held the letter back and nobody asked for it at the end.
        QVERIFY2(alone[byte].size() == 1, qPrintable(QStringLiteral("byte %1 reads as \"%2\"")
                                                           .arg(byte, 0, 16).arg(alone[byte])));
        // Lead bytes count as invalid here, since alone they read as U+FFFD. Characters that are
        // neither letters nor U+FFFD are left out of the second part.
        if (alone[byte][0].isLetter())
            letters << byte;
        else if (alone[byte] == invalid)
            invalidBytes << byte;
    }
    // In UTF-8, for one, no byte from 80 up is a character by itself, so there is nothing to place
    // beside an invalid byte.
    if (letters.isEmpty())
        return;
    for (const int bad : std::as_const(invalidBytes)) {
        // A lead byte takes the letter after it as its trail.
        if (read({bad, letters.front()}) != invalid + alone[letters.front()])
            continue;
        // The first letter is followed by an invalid byte and the second by the end of the
        // document, the two places where a held letter could get lost. The code page's first and
        // last letter stand for the rest.
        for (const int letter : {letters.front(), letters.back()}) {
            QCOMPARE(read({letter, bad, letter}), alone[letter] + invalid + alone[letter]);
        }
    }
}

void RtfTextTest::unicode_data()
{
    addColumns();
    QTest::newRow("uc1 fallback skipped") << QByteArray(R"({\rtf1\uc1\u24180?\u21160?})") << "年动";
    QTest::newRow("one unit by default") << QByteArray(R"({\rtf1 \u24180?x})") << "年x";
    QTest::newRow("uc0") << QByteArray(R"({\rtf1\uc0\u24180 x})") << "年x";
    QTest::newRow("each escape is one unit") << QByteArray(R"({\rtf1\ansicpg936\uc2\u24180\'c4\'ea!})") << "年!";
    QTest::newRow("a control word is one unit") << QByteArray(R"({\rtf1\u8220\ldblquote x})") << "“x";
    // The number is a signed 16-bit value: -10916 + 65536 = 54620, which is U+D55C.
    QTest::newRow("negative value") << QByteArray(R"({\rtf1\u-10916?})") << "한";
    // The values are D83D and DE00, the halves of U+1F600. The skipped "?" between them must not
    // part them.
    QTest::newRow("surrogate pair") << QByteArray(R"({\rtf1\u-10179?\u-8704?})") << "😀";
    QTest::newRow("lone high surrogate") << QByteArray(R"({\rtf1\u-10179?a})") << QStringLiteral("\uFFFDa");
    QTest::newRow("lone low surrogate") << QByteArray(R"({\rtf1 a\u-8704?})") << QStringLiteral("a\uFFFD");
    QTest::newRow("uc scoped to its group") << QByteArray(R"({\rtf1\uc0{\uc2\u24180 ab}\u24180 c})") << "年年c";
    QTest::newRow("inner uc ends with its group") << QByteArray(R"({\rtf1{\uc0 }\u24180?x})") << "年x";
    // Text, control words and escapes are a unit each; a word's delimiting
    // space is none.
    QTest::newRow("fallback of words and text") << QByteArray(R"({\rtf1\uc5\u24180 a\b b\i c d})") << "年 d";
    // The three units are the escape, \bin1 together with its byte, and the second escape.
    // Counting the binary byte separately would let "B" through.
    QTest::newRow("fallback of escapes and binary")
            << QByteArray(R"({\rtf1\uc3\u24180\'41\bin1 x\'42C})") << "年C";
    // One of the three units is used up when the group ends. The other two lapse, or "b" and what
    // follows would be lost.
    QTest::newRow("skipping stops at a group end") << QByteArray(R"({\rtf1\uc3{\u24180 a}b})") << "年b";
    QTest::newRow("skipping stops at a group start") << QByteArray(R"({\rtf1\u24180{'ab}c})") << "年'abc";
    QTest::newRow("fallback after a line break") << QByteArray("{\\rtf1\\u24180\r\n?x}") << "年x";
    // "?" and \par are the two units, so the \par is part of the fallback and ends no paragraph.
    QTest::newRow("fallback past a paragraph") << QByteArray(R"({\rtf1\uc2\u24180?\par x})") << "年x";
    QTest::newRow("no number") << QByteArray(R"({\rtf1 a\u b\u-c})") << "ab-c";
    QTest::newRow("CR, LF and CR LF are line breaks")
            << QByteArray(R"({\rtf1\uc0 a\u13\u10 b\u10 c\u13 d})") << QStringLiteral("a\u2028b\u2028c\u2028d");
    QTest::newRow("escaped CR LF is a line break") << QByteArray(R"({\rtf1 a\'0d\'0ab})") << QStringLiteral("a\u2028b");
    // Code page 936 text is read eight ASCII bytes at a time.
    QTest::newRow("escaped CR LF among ASCII in code page 936")
        << QByteArray(R"({\rtf1\ansicpg936 abcdefgh\'d7\'d4ij\'0d\'0aklmnopqrstu\'0dv})")
        << QStringLiteral("abcdefgh自ij\u2028klmnopqrstu\u2028v");
    QTest::newRow("pairs at every offset of ASCII in code page 936")
        << QByteArray(R"({\rtf1\ansicpg936 a\'d7\'d4bcdefghi\'b6\'af\'d7\'d4jklmnopqrstuvw\'b0A'xyz})")
        << QStringLiteral("a自bcdefghi动自jklmnopqrstuvw癆'xyz");
    QTest::newRow("lone high surrogate before a pair")
            << QByteArray(R"({\rtf1\ansicpg936 \u-10179?\'d7\'d4})") << QStringLiteral("\uFFFD自");
    // \uN in other places than plain body text.
    QTest::newRow("after a lone lead byte")
        << QByteArray(R"({\rtf1\ansicpg936 \'d7\u24180?x})") << QStringLiteral("\uFFFD年x");
    QTest::newRow("in hidden text") << QByteArray(R"({\rtf1 a{\v \u24180?}b})") << "ab";
    // 56 is the digit "8", which has to go into the instruction and not into the text. The field
    // then names a control character and shows nothing.
    QTest::newRow("in a field instruction")
        << QByteArray(R"({\rtf1{\field{\*\fldinst SYMBOL \u56?}{\fldrslt }}x})") << "x";
    QTest::newRow("starred") << QByteArray(R"({\rtf1 a{\*\u24180?b}c})") << "ac";
    // 8233 is U+2029, the paragraph separator, and ends a paragraph as \par does.
    QTest::newRow("as a paragraph break") << QByteArray(R"({\rtf1 a\u8233?b})") << "a\nb";
    QTest::newRow("zero") << QByteArray(R"({\rtf1 a\u0?b})") << "ab";
    // 70000 does not fit into 16 bits. It becomes U+FFFD, whereas cutting off the upper bits would
    // give an unrelated character.
    QTest::newRow("past 16 bits") << QByteArray(R"({\rtf1 a\u70000?b})") << QStringLiteral("a\uFFFDb");
    QTest::newRow("after the last brace") << QByteArray(R"({\rtf1 a}\u24180?b)") << "a年b";
}

void RtfTextTest::hostileInput_data()
{
    addColumns();
    // More digits than an integer holds, for the rows on overflowing parameters below.
    const QByteArray digits(200, '9');
    QTest::newRow("missing final brace") << QByteArray(R"({\rtf1 a{\b b)") << "ab";
    QTest::newRow("missing brace in a table") << QByteArray(R"({\rtf1{\fonttbl{\f0 A;)") << "";
    // Word and LibreOffice end the document at the brace; the rest of the
    // file is no less the user's.
    QTest::newRow("unbalanced close") << QByteArray(R"({\rtf1 a}}b)") << "ab";
    // Groups, formatting and escapes go on being parsed after the surplus brace; they are not
    // shown as raw source.
    QTest::newRow("stray brace, then more groups")
            << QByteArray(R"({\rtf1{\b a}}} b\par{\i c}\'41})") << "a b\ncA";
    // "b" is hidden until the group closes, and the state must not leak into the text behind it.
    QTest::newRow("text after the last brace shown after hidden text")
            << QByteArray(R"({\rtf1 a\v b} c)") << "a c";
    QTest::newRow("second document") << QByteArray(R"({\rtf1 a}b{\rtf1 c})") << "abc";
    // Nothing counts before the first group, neither the text nor its \par.
    QTest::newRow("text before the first group") << QByteArray(R"(x\par{\rtf1 a})") << "a";
    QTest::newRow("empty") << QByteArray() << "";
    // The closing braces must still be matched past the depth limit, so that "y" is read as part
    // of the outer group.
    QTest::newRow("100000 nested groups")
            << "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}" << "xy";
    // Groups have no state of their own at this depth, yet the starred group and the font table
    // must stay hidden and "a" must not.
    QTest::newRow("text and words past the depth limit")
            << "{\\rtf1 " + QByteArray(1500, '{') + "\\b a{\\*\\x b}{\\fonttbl c}" + QByteArray(1500, '}') + "d}"
            << "ad";
    // As a mail with encapsulated HTML nests them, thousands deep.
    QTest::newRow("destinations past the depth limit stay hidden")
            << "{\\rtf1 " + QByteArray(1200, '{')
                    + R"({\*\htmltag84 <SPAN lang=EN-US>}Hello{\*\bkmkstart b}{\field{\*\fldinst HYPERLINK "x"})"
                      R"({\fldrslt link}}{\*\x{\b y}{\*\z w}v}{\pict 0a}!)"
                    + QByteArray(1200, '}') + " end}"
            << "Hellolink! end";
    QTest::newRow("200-digit parameters") << "{\\rtf1\\fs" + digits + " a\\f-" + digits + " b\\cf" + digits + " c}"
                                          << "abc";
    // The overflowing number still counts as a Unicode escape: it gives U+FFFD and skips its
    // fallback "?".
    QTest::newRow("200-digit unicode") << "{\\rtf1\\u" + digits + "?x}" << QStringLiteral("\uFFFDx");
    // The length is cut to what the input has left, so reading stops at its end.
    QTest::newRow("binary past the end") << QByteArray(R"({\rtf1 a\bin999 xyz)") << "a";
    QTest::newRow("negative binary") << QByteArray(R"({\rtf1 a\bin-5 b})") << "ab";
    // The count is far larger than the document, but skipping ends with the group, so "after" is
    // kept.
    QTest::newRow("huge uc") << QByteArray(R"({\rtf1{\uc2147483647\u24180 lost}after})") << "年after";
    QTest::newRow("200-digit uc") << "{\\rtf1{\\uc" + digits + "\\u24180 lost}after}" << "年after";
    // Taken as zero, so "x" is shown and not skipped.
    QTest::newRow("negative uc") << QByteArray(R"({\rtf1\uc-4\u24180 x})") << "年x";
    QTest::newRow("escape at the end") << QByteArray(R"({\rtf1 a\')") << "a";
    // Without two hex digits there is no escape, and what follows is read as usual. In \'4} the
    // brace must still close the group.
    QTest::newRow("escape with non-hex digits") << QByteArray(R"({\rtf1 a\'zzb\'4})") << "azzb4";
    QTest::newRow("NUL bytes") << bytes("{\\rtf1 a\0b\\'00c\\u0?d}") << "abcd";
    // Numbers that are negative, huge or in no table must not be used as an index; the text is
    // kept whatever font or colour they ask for.
    QTest::newRow("odd font and colour numbers")
            << QByteArray(R"({\rtf1{\fonttbl{\f-5 A;}{\f2147483647 B;}}{\colortbl;})"
                          R"(\f-5 x\f99 y\f2147483647 z\cf-1 u\cf2147483647 v\highlight-3 w})")
            << "xyzuvw";
    // An overlong word is dropped as a whole; its last letters must not turn up as text.
    QTest::newRow("40-letter word") << "{\\rtf1 a\\" + QByteArray(40, 'q') + " b}" << "ab";
    QTest::newRow("star at the end") << QByteArray(R"({\rtf1 a{\*)") << "a";
}

// Long text reaches the document in parts; no part may split a character.
void RtfTextTest::longText_data()
{
    addColumns();
    const QByteArray zidong("\xd7\xd4\xb6\xaf"); // 自动 in code page 936
    QTest::newRow("ASCII") << "{\\rtf1 " + QByteArray(200000, 'x') + "}" << QString(200000, u'x');
    QTest::newRow("double bytes and blanks") << "{\\rtf1\\ansicpg936 " + (zidong + ' ').repeated(50000) + "}"
                                             << QStringLiteral("自动 ").repeated(50000);
    // With no ASCII between the pairs there is no easy place to cut, so a cut has to look for the
    // border of a pair.
    QTest::newRow("double bytes only") << "{\\rtf1\\ansicpg936 " + zidong.repeated(50000) + "}"
                                       << QStringLiteral("自动").repeated(50000);
    // The dot moves the pairs to odd offsets. A cut at an even offset, harmless in the row above,
    // would fall between a lead byte and its trail here.
    QTest::newRow("lead byte at a part's end") << "{\\rtf1\\ansicpg936 " + ("." + zidong.repeated(40000)) + "}"
                                               << u'.' + QStringLiteral("自动").repeated(40000);
    QTest::newRow("escapes") << "{\\rtf1\\ansicpg936 " + QByteArray("\\'d7\\'d4").repeated(40000) + "}"
                             << QStringLiteral("自").repeated(40000);
    QTest::newRow("runs") << "{\\rtf1 " + QByteArray("{\\b a}b").repeated(40000) + "}"
                          << QStringLiteral("ab").repeated(40000);
}

// As word processors write it.
void RtfTextTest::realWriters_data()
{
    addColumns();
    // A star hides a group when it comes first in it. Here \f2 stands before it, so the text is
    // shown.
    QTest::newRow("star inside a group is ignored")
            << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Times;}{\f2 Courier New;}}\pard {\f2\*\cs7 The quick brown fox})"
                          R"( jumps\par})")
            << "The quick brown fox jumps\n";
    QTest::newRow("star after text") << QByteArray(R"({\rtf1 a{b\*\cs7 c}d})") << "abcd";
    QTest::newRow("generator hidden")
            << QByteArray(R"({\rtf1\ansi{\*\generator Riched20 10.0.19041;}\viewkind4 text})") << "text";
    // The first half has to wait across the end of one group and the start of the next.
    QTest::newRow("surrogate halves in groups of their own")
            << QByteArray(R"({\rtf1\ansi\uc0 Emoji: {\u55357}{\u56832} end\par})") << "Emoji: 😀 end\n";
    // A waiting half becomes U+FFFD as soon as text or a paragraph end comes, and it is placed
    // before that.
    QTest::newRow("high half in a group, then text")
            << QByteArray(R"({\rtf1\uc0 {\u55357}x{\u55357}\par})") << QStringLiteral("\uFFFDx\uFFFD\n");
    // The second high half takes the place of the first, which becomes U+FFFD, and then pairs with
    // the low one.
    QTest::newRow("high half twice") << QByteArray(R"({\rtf1\uc0 \u55357{\u55357}\u56832})")
                                     << QStringLiteral("\uFFFD😀");
    QTest::newRow("Mac Japanese")
            << QByteArray(R"({\rtf1\mac\ansicpg10001{\fonttbl\f0\fnil\fcharset78 HiraKakuPro-W3;})"
                          R"(\f0 \'82\'a8\'93\'c7\'82\'dd\par})")
            << "お読み\n";
    QTest::newRow("Mac Simplified Chinese")
            << QByteArray(R"({\rtf1\mac\ansicpg10008{\fonttbl\f0\fnil\fcharset80 STSong;}\f0 \'d6\'d0\'ce\'c4\par})")
            << "中文\n";
    QTest::newRow("Mac Traditional Chinese by charset")
            << QByteArray(R"({\rtf1\mac{\fonttbl{\f0\fcharset81 LiSung;}}\f0 \'a4\'a4\'a4\'e5})") << "中文";
    QTest::newRow("Mac Korean by charset")
            << QByteArray(R"({\rtf1\mac{\fonttbl{\f0\fcharset79 AppleGothic;}}\f0 \'c7\'d1\'b1\'b9})") << "한국";
    // FD, FE, FF, A0 and 80 are characters by themselves in this encoding, and must not be taken
    // for lead bytes or as invalid: FE is followed by a comma that has to stay.
    QTest::newRow("Mac Japanese single bytes")
        << QByteArray(R"({\rtf1\mac\ansicpg10001{\fonttbl\f0\fnil\fcharset78 HiraKakuPro-W3;})"
                      R"(\f0 \'fd 2005, Trade\'fe, more\'ff\'a0\'80\'82\'a0\'81\'60})")
        << QStringLiteral("© 2005, Trade™, more…\u00A0\\あ〜");
    // A pair may give more than one character: 85 AB becomes the four letters XIII. FA 40 opens
    // the eleventh user-defined row; with 188 characters in each of the ten before it, that is
    // E000 + 758 hex.
    QTest::newRow("Mac Japanese symbols, vertical forms and user-defined rows")
        << QByteArray(R"({\rtf1\mac\ansicpg10001{\fonttbl\f0\fnil\fcharset78 HiraKakuPro-W3;})"
                      R"(\f0 \'85\'40\'87\'40\'86\'50\'85\'ab\'eb\'64\'ed\'40\'fa\'40})")
        << QStringLiteral("①㈰ℓXIII︰ァ\uE758");
    QTest::newRow("Mac Traditional Chinese single bytes")
        << QByteArray(R"({\rtf1\mac\ansicpg10002 \'a4\'a4\'fd\'fe\'ff\'80\'a0\'a4\'fd})")
        << QStringLiteral("中©™…\\\u00A0王");
    QTest::newRow("Mac Korean single bytes")
        << QByteArray(R"({\rtf1\mac{\fonttbl{\f0\fcharset79 AppleGothic;}}\f0 \'c7\'d1\'80\'81\'82\'83\'fe\'ff})")
        << QStringLiteral("한\u00A0₩—©™…");
    QTest::newRow("Mac Simplified Chinese single bytes")
        << QByteArray(R"({\rtf1\mac\ansicpg10008 \'d6\'d0\'80\'a0\'fd\'fe\'ff})") << QStringLiteral("中ü\u00A0©™…");
    QTest::newRow("Mac Roman by charset")
            << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0\fcharset77 Times;}}\f0 caf\'8e})") << "café";
    // \cpg names the code page outright and wins over the charset, so the six bytes are read as
    // UTF-8.
    QTest::newRow("font code page over charset")
            << QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil\fcharset128\cpg65001 Arial Unicode MS;}})"
                          R"(\f0 \'e4\'b8\'ad\'e5\'9c\'8b\par})")
            << "中國\n";
    // The same with the words the other way round: a later \fcharset must not overwrite the code
    // page.
    QTest::newRow("font code page before charset")
            << QByteArray(R"({\rtf1{\fonttbl{\f0\cpg936\fcharset0 X;}}\f0 \'d7\'d4})") << "自";
    QTest::newRow("Unicode branch of upr")
            << QByteArray(R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 SimSun;}}\f0 a{\upr{\'3f\'3f})"
                          R"({\*\ud{\u20013?\u25991?}}}b\par})")
            << "a中文b\n";
    // The letters themselves are codes of this font, so plain ASCII has to go through its table,
    // too, and not just escaped bytes.
    QTest::newRow("Symbol font")
            << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\f0 Greek: {\f1 abg} and {\f1\'b3}\par})")
            << "Greek: αβγ and ≥\n";
    QTest::newRow("Symbol bullet of a list")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}{\f3\fcharset2 Symbol;}}\f0{\pntext\f3\'b7\tab}item})")
            << "•\titem";
    // As Word writes a list's bullets, U+F000 and the font's byte.
    QTest::newRow("symbol fonts' private-use characters")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2\fcharset2 Wingdings;}}\f0)"
                          R"({\listtext\f1 \u-3913 ?\tab}a\par{\listtext\f2 \u-3929 ?\tab}b\par)"
                          R"({\listtext\f2\uc0\u61692\tab}c\par{\f1\u-3999 ?}\u-3929 ?})")
            << QStringLiteral("•\ta\n▪\tb\n✓\tc\nα\uF0A7");
    // Escaped ASCII (\'76) and a bare letter (J) go through the font's table like the bytes above
    // 80.
    QTest::newRow("Wingdings font")
            << QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset2 Wingdings;}}\f0 \'a7\'fc\'d8\'76J})")
            << QStringLiteral("▪✓➢❖☺");
    // -3999 is U+F061, the private-use form of byte 61. Byte 3C gives a character past 16 bits, so
    // a table entry may need two UTF-16 units. The font is known by its name, without a charset.
    QTest::newRow("Wingdings past the first plane")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Wingdings;}}\f0 \u-3999 ?\'3c})") << QStringLiteral("♋🖫");
    QTest::newRow("Zapf Dingbats by charset")
        << QByteArray(R"({\rtf1{\fonttbl{\f1\fnil\fcharset2 Zapf Dingbats;}}{\f1 A}})") << "✡";
    // The name alone decides here: \f1 has no charset and \f4 an ordinary one, yet both use the
    // table.
    QTest::newRow("Zapf Dingbats by its other names")
        << QByteArray(R"({\rtf1{\fonttbl{\f1 ITC Zapf Dingbats;}{\f2\fcharset2 ZapfDingbats;}{\f3\fcharset2 Dingbats;})"
                      R"({\f4\fcharset0 ZapfDingbatsITC;}}{\f1 H}{\f2 \'a8}{\f3 l}{\f4 \'d5\'80})")
        << "★♣●→❨";
    QTest::newRow("Webdings") << QByteArray(R"({\rtf1{\fonttbl{\f1\fcharset2 Webdings;}}\f1 a\'fc})")
                              << QStringLiteral("✔🌍");
    // -4016 is U+F050, which is byte 50 or "P", so the first and the last character agree.
    QTest::newRow("Wingdings 2") << QByteArray(R"({\rtf1{\fonttbl{\f1\fcharset2 Wingdings 2;}}\f1 PRT\u-4016 ?})")
                                 << QStringLiteral("🗸☑☒🗸");
    // The number in the name matters: the table for plain Wingdings has other characters for these
    // letters.
    QTest::newRow("Wingdings 3") << QByteArray(R"({\rtf1{\fonttbl{\f1\fnil\fcharset2 Wingdings 3;}}\f1 pqu})")
                                 << QStringLiteral("▲▼▶");
    // Only the font draws them: Symbol's Greek would be wrong text that
    // looks right.
    QTest::newRow("symbol font no table knows keeps its code") << QByteArray(
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Marlett;}{\f2\cpg42 Fancy;}}{\f1 a\'b7\u61623 ?}\f2 b})")
                                                               << QStringLiteral("\uF061\uF0B7\uF0B7\uF062");
    // The charset claims ordinary text, but the font's name wins. The same letter in \f0 stays a
    // "p".
    QTest::newRow("font named Symbol") << QByteArray(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset0 Symbol;}}\f1 p\f0 p})")
                                       << "πp";
    // 30 cannot be a trail in code page 950, so it is kept as the digit that it is, behind the
    // U+FFFD for its lead byte.
    QTest::newRow("invalid pair with an ASCII trail") << QByteArray(R"({\rtf1\ansicpg950 \'a4\'a4\'a4\'30})")
                                                      << QStringLiteral("中\uFFFD0");
    // AA A1 is the first user-defined pair and maps to the start of the private-use area; it is
    // not an invalid pair.
    QTest::newRow("user-defined pair") << QByteArray(R"({\rtf1\ansicpg936 \'aa\'a1})") << QStringLiteral("\uE000");
    QTest::newRow("Big5") << QByteArray(R"({\rtf1\ansicpg950 \'a4\'a4\'a4\'e5})") << "中文";
    QTest::newRow("Shift-JIS document") << QByteArray(R"({\rtf1\ansicpg932 \'93\'fa\'96\'7b})") << "日本";
    // The tab is the one control character here that stays. The literal is split so that the hex
    // escapes do not take in the letters after them.
    QTest::newRow("control character after a stray brace")
            << QByteArray("{\\rtf1 a}}\x01" "b\x1f\t" "c") << "ab\tc";
}

// Runs without an application object, which neither the reader nor the decoders need here. The
// generated file below must be included because the class with Q_OBJECT is defined in this source
// file.
QTEST_APPLESS_MAIN(RtfTextTest)

#include "tst_rtf_text.moc"
