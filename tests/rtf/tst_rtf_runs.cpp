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

    const QString plain = QStringLiteral("[ 0 0 0000 0 0] ");
    const QString bold = QStringLiteral("[ 0 0 1000 0 0] ");
    const QString centre = QString::number(int(Qt::AlignHCenter));
    QTest::newRow("a format change parts runs")
            << QByteArray(R"({\rtf1 a{\b b}c})") << QStringList{plain + "a", bold + "b", plain + "c", "end 0"};
    QTest::newRow("a group of the same format does not")
            << QByteArray(R"({\rtf1 a{b}\b0 c})") << QStringList{plain + "abc", "end 0"};
    QTest::newRow("paragraphs with their alignment")
            << QByteArray(R"({\rtf1\qc a\par\pard b})")
            << QStringList{plain + "a", "paragraph " + centre, plain + "b", "end 0"};
    QTest::newRow("a tab only between cells")
            << QByteArray(R"({\rtf1 a\cell b\cell\row c})")
            << QStringList{plain + "a\tb", "paragraph 0", plain + "c", "end 0"};
    QTest::newRow("CR LF in a run is one line break")
            << QByteArray(R"({\rtf1 a\'0d\'0ab})") << QStringList{plain + QStringLiteral("a\u2028b"), "end 0"};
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
    QTest::newRow("controls after the last brace left out")
            << QByteArray("{\\rtf1 a}}\x01" "b\x1f" "c") << QStringList{plain + "abc", "end 0"};
    // Past the depth limit a group has no state of its own to restore.
    QTest::newRow("formatting past the depth limit keeps its last state")
            << "{\\rtf1 " + QByteArray(1000, '{') + "{\\b a}b" + QByteArray(1000, '}') + "c}"
            << QStringList{bold + "ab", plain + "c", "end 0"};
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

void RtfRunsTest::runs()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, expected);
    QCOMPARE(recorded(rtf), expected);
    for (const QByteArray &padded : paddedDocuments(rtf)) {
        if (recorded(padded) != expected)
            QCOMPARE(QStringList{QString::fromLatin1(padded)} + recorded(padded),
                     QStringList{QString::fromLatin1(padded)} + expected);
    }
}

QTEST_APPLESS_MAIN(RtfRunsTest)

#include "tst_rtf_runs.moc"
