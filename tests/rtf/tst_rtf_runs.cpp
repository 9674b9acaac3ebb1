/*
 * Feeds small RTF documents to the reader and compares the exact sequence of runs, paragraph ends
 * and closing alignment that the sink receives. A row pairs a document with a list of entries;
 * runs() gets the real list from a RecordingSink through recorded() and compares the two. The sink
 * joins neighbouring text of one look, so a row does not depend on how the reader cuts its text.
 * The same list must come out again for the copies that paddedDocuments() makes, so a row's
 * outcome may not hang on the byte offsets of its input.
 */
#include "PaddedDocuments.h"
#include "RecordingSink.h"

#include <QTest>

// What the sink receives: runs of one look, paragraph ends with their
// alignment, and the end.
class RtfRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
};

void RtfRunsTest::runs_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("expected");

    // The fields are family, fixed pitch, size in half points, the four digits for bold, italic,
    // underline and strike, then foreground and background in hex. Here nothing has been set.
    const QString plain = QStringLiteral("[ 0 0 0000 0 0] ");
    const QString bold = QStringLiteral("[ 0 0 1000 0 0] ");
    // The sink writes an alignment as its integer, and 0 where the paragraph has set none, so "end
    // 0" differs from the end after an explicit \ql.
    const QString centre = QString::number(int(Qt::AlignHCenter));
    QTest::newRow("a format change parts runs")
            << QByteArray(R"({\rtf1 a{\b b}c})") << QStringList{plain + "a", bold + "b", plain + "c", "end 0"};
    QTest::newRow("a group of the same format does not")
            << QByteArray(R"({\rtf1 a{b}\b0 c})") << QStringList{plain + "abc", "end 0"};
    // \pard drops the centring, hence "end 0". The look stands before "b" again because the sink
    // forgets it at a paragraph end.
    QTest::newRow("paragraphs with their alignment")
            << QByteArray(R"({\rtf1\qc a\par\pard b})")
            << QStringList{plain + "a", "paragraph " + centre, plain + "b", "end 0"};
    // The \cell after "b" is followed by \row, so it gives no tab; the row ends the paragraph
    // instead.
    QTest::newRow("a tab only between cells")
            << QByteArray(R"({\rtf1 a\cell b\cell\row c})")
            << QStringList{plain + "a\tb", "paragraph 0", plain + "c", "end 0"};
    QTest::newRow("CR LF in a run is one line break")
            << QByteArray(R"({\rtf1 a\'0d\'0ab})") << QStringList{plain + QStringLiteral("a\u2028b"), "end 0"};
    // The LF is bold and the CR is not. Joining them would lose one of the two runs, so both
    // breaks stay.
    QTest::newRow("CR and LF in runs of their own are two")
            << QByteArray(R"({\rtf1 a\'0d{\b\'0a}b})")
            << QStringList{plain + QStringLiteral("a\u2028"), bold + QStringLiteral("\u2028"), plain + "b", "end 0"};
    // Code page 936's text goes eight bytes at a time: a line break at
    // every place among them.
    for (const int at : {0, 1, 6, 7, 8, 9, 15, 16, 17}) {
        for (const auto &[escape, name] : {std::pair{"\\'0d", "CR"}, std::pair{"\\'0a", "LF"}}) {
            QTest::addRow("%s after %d bytes of code page 936", name, at)
                << "{\\rtf1\\ansicpg936 " + QByteArray(at, 'a') + escape + QByteArray(20, 'b') + "\\'d6\\'d0}"
                << QStringList{plain + QString(at, u'a') + u'\u2028' + QString(20, u'b') + u'中', "end 0"};
        }
    }
    QTest::newRow("decoded text and characters in one run")
            << QByteArray(R"({\rtf1\ansicpg936 \'d7\'d4\u21160?x\'b6})")
            << QStringList{plain + QStringLiteral("自动x\uFFFD"), "end 0"};
    // The words the scan takes among code page 936's text, in the order
    // and at the place the reader's own path meets them.
    const QByteArray fonts =
        R"({\fonttbl{\f0\fcharset134 A;}{\f1\fcharset0 B;}{\f70\fcharset0 C;}{\f2\fcharset134 D;}})"
        R"({\colortbl;\red255\green0\blue0;})";
    QTest::newRow("format words among decoded text") << "{\\rtf1\\ansicpg936\\deff0" + fonts
            + R"(\f0 a\b \'d7\'d4\i\cf1 b\b0\i0\cf0 \u21160?\ul\fs30 c\ulnone\strike d})"
                                                     << QStringList{"[A 0 0 0000 0 0] a",
                                                                    "[A 0 0 1000 0 0] 自",
                                                                    "[A 0 0 1100 ffff0000 0] b",
                                                                    "[A 0 0 0000 0 0] 动",
                                                                    "[A 0 30 0010 0 0] c",
                                                                    "[A 0 30 0001 0 0] d",
                                                                    "end 0"};
    // \f0 and \f2 share a code page but not a family, so their text must not join. \f9 is not in
    // the font table and leaves the font as it was: the last two characters form one run in D.
    QTest::newRow("fonts of the same code page and of another among decoded text")
        << "{\\rtf1\\ansicpg936\\deff0" + fonts
            + R"(\f0 \'d7\'d4\f2 \'d7\'d4\f1 \'e9\'e9\f70 \'e9\'e9\f2 \'d7\'d4\f9 \'d7\'d4})"
        << QStringList{"[A 0 0 0000 0 0] 自",
                       "[D 0 0 0000 0 0] 自",
                       QStringLiteral("[B 0 0 0000 0 0] \u00E9\u00E9"),
                       QStringLiteral("[C 0 0 0000 0 0] \u00E9\u00E9"),
                       "[D 0 0 0000 0 0] 自自",
                       "end 0"};
    // \plain must switch the code page along with the font: E9 E9 is two letters in font B, but
    // would be a single pair in code page 936.
    QTest::newRow("plain among decoded text returns to the default font")
        << "{\\rtf1\\ansicpg936\\deff1" + fonts + R"(\f2\b \'d7\'d4\plain \'e9\'e9})"
        << QStringList{"[D 0 0 1000 0 0] 自", QStringLiteral("[B 0 0 0000 0 0] \u00E9\u00E9"), "end 0"};
    QTest::newRow("paragraphs among decoded text keep their alignment")
        << QByteArray(R"({\rtf1\ansicpg936\qc \'d7\'d4\par\pard\qr \'b6\'af\par\ql a\tab b\line c})")
        << QStringList{plain + "自",
                       "paragraph " + centre,
                       plain + "动",
                       "paragraph " + QString::number(int(Qt::AlignRight)),
                       plain + QStringLiteral("a\tb\u2028c"),
                       "end " + QString::number(int(Qt::AlignLeft))};
    // Of the two spaces after \b0 the first delimits the word and the second is text. 81 has no
    // character in code page 1252. The raw byte needs an ordinary literal, as a raw one would keep
    // the backslash.
    QTest::newRow("a code page of one byte a character among format words")
        << QByteArray(R"({\rtf1\ansi\ansicpg1252 caf\'e9 \b na\'efve\b0  \'80 x\'81y\'41\'0d\'0az)"
                      "\xe9}")
        << QStringList{plain + QStringLiteral("café "), bold + QStringLiteral("naïve"),
                       plain + QStringLiteral(" € x\uFFFDyA\u2028zé"), "end 0"};
    // The scan hands over 256 words at once: one fewer, as many, one more,
    // and several times as many.
    for (const int words : {255, 256, 257, 600}) {
        // Bold goes on at even steps and off at odd ones, so that no two neighbours share a look
        // and a word lost or applied too late shows up: 257 words must give 257 runs and the end.
        QByteArray rtf = "{\\rtf1\\ansicpg936 ";
        QStringList expected;
        for (int i = 0; i < words; ++i) {
            rtf += i % 2 ? "\\b0 \\'d7\\'d4" : "\\b \\'b6\\'af";
            expected << (i % 2 ? plain + "自" : bold + "动");
        }
        QTest::addRow("%d words among decoded text", words) << rtf + '}' << expected + QStringList{"end 0"};
    }
    // The literal is split because a hex escape in C++ takes every hex digit that follows, and "b"
    // and "c" are such digits.
    QTest::newRow("controls after the last brace left out")
            << QByteArray("{\\rtf1 a}}\x01" "b\x1f" "c") << QStringList{plain + "abc", "end 0"};
    // Past the depth limit a group has no state of its own to restore.
    QTest::newRow("formatting past the depth limit keeps its last state")
            << "{\\rtf1 " + QByteArray(1000, '{') + "{\\b a}b" + QByteArray(1000, '}') + "c}"
            << QStringList{bold + "ab", plain + "c", "end 0"};
    // The field's 12 points are the 24 half points that the sink shows. After the field the text
    // is back in Times at 20.
    QTest::newRow("a symbol field in the font and size it names")
            << QByteArray(R"({\rtf1{\fonttbl{\f0 Times;}{\f3\fcharset2 Symbol;}}\f0\fs20 a)"
                          R"({\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 12}{\fldrslt\f3\fs24}}b})")
            << QStringList{"[Times 0 20 0000 0 0] a", QStringLiteral("[Symbol 0 24 0000 0 0] α"),
                           "[Times 0 20 0000 0 0] b", "end 0"};
    // Word's largest size is 1638 points.
    QTest::newRow("symbol fields' sizes up to the largest and past it")
        << QByteArray(R"({\rtf1{\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 1637}})"
                      R"({\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 1638}})"
                      R"({\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 1639}})"
                      R"({\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 1677285371}}})")
        << QStringList{QStringLiteral("[Symbol 0 3274 0000 0 0] α"), QStringLiteral("[Symbol 0 3276 0000 0 0] ααα"),
                       "end 0"};
    QTest::newRow("nothing before the first group") << QByteArray("text") << QStringList{"end 0"};
}

// Compares the row's own document first, then its padded copies. The padding shows nothing, so the
// expected list is the same for all of them.
void RtfRunsTest::runs()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, expected);
    QCOMPARE(recorded(rtf), expected);
    for (const QByteArray &padded : paddedDocuments(rtf)) {
        // QCOMPARE takes no message, so a mismatch is compared once more with the padded document
        // in front of both lists, which makes the failure show its input.
        if (recorded(padded) != expected)
            QCOMPARE(QStringList{QString::fromLatin1(padded)} + recorded(padded),
                     QStringList{QString::fromLatin1(padded)} + expected);
    }
}

QTEST_APPLESS_MAIN(RtfRunsTest)

#include "tst_rtf_runs.moc"
