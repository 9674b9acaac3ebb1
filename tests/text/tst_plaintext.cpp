/*
 * Checks how PlainText chooses between UTF-8 and code page 936 for bytes that do not name their
 * encoding, and that reading in pieces gives the same text as reading at once. CodePage::decode()
 * serves as the reference wherever code page 936 is expected. Table rows cover marks, malformed
 * UTF-8 and awkward cuts, while shipped files, ordered hanzi, prose and random hanzi show that
 * real GBK text is not taken for UTF-8. The helpers build those samples as GBK bytes, two to a
 * character.
 */
#include "text/CodePage.h"
#include "text/PlainText.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

// Three of the tests take their rows from a _data slot; shippedPlainFilesAreGbk() reads files from
// the data folder instead.
class PlainTextTest : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void piecesMakeTheWhole_data();
    void piecesMakeTheWhole();
    void shippedPlainFilesAreGbk();
    void gbkTextIsNotUtf8_data();
    void gbkTextIsNotUtf8();
};

namespace {

// The GB2312 hanzi of level 1, in code order.
QByteArray levelOneHanzi()
{
    QByteArray bytes;
    for (int lead = 0xB0; lead <= 0xD7; ++lead) {
        // The last row is shorter: 39 rows of 94 and one of 89 make the 3755 characters that
        // gbkTextIsNotUtf8_data() counts on.
        for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
            bytes += char(lead);
            bytes += char(trail);
        }
    }
    return bytes;
}

bool isAscii(QByteArrayView bytes)
{
    // A byte is ASCII if its top bit is clear. Empty input counts as ASCII.
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
}

// Takes every run of that many characters, each starting one character after the last, so the runs
// overlap. The input must consist of two-byte characters only, or the steps of 2 would cut through
// pairs. Input shorter than one run gives an empty list.
QByteArrayList windows(const QByteArray &gbk, int characters)
{
    QByteArrayList all;
    for (qsizetype at = 0; at + 2 * characters <= gbk.size(); at += 2)
        all += gbk.mid(at, 2 * characters);
    return all;
}

} // namespace

void PlainTextTest::decode_data()
{
    // A null text: read as code page 936.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("mark and text") << QByteArray("\xef\xbb\xbf<p>\xe4\xb8\xad</p>") << "<p>中</p>";
    // The text is empty but not null, and decode() below tells the two apart: null would mean code
    // page 936.
    QTest::newRow("mark only") << QByteArray("\xef\xbb\xbf") << "";
    // The mark settles the encoding, so D6 D0, a valid GBK pair, still reads as two bad UTF-8
    // bytes.
    QTest::newRow("mark before bad UTF-8") << QByteArray("\xef\xbb\xbf\xd6\xd0") << "\uFFFD\uFFFD";
    // Only the first mark is the file's; a narrow literal would drop the
    // second itself, as QString::fromUtf8 does.
    QTest::newRow("mark twice") << QByteArray("\xef\xbb\xbf\xef\xbb\xbfz") << QStringLiteral("\uFEFFz");
    QTest::newRow("mark after text") << QByteArray("y\xef\xbb\xbfz") << QStringLiteral("y\uFEFFz");
    QTest::newRow("UTF-8 Chinese") << QByteArray("<b>\xe4\xb8\xad\xe6\x96\x87</b>") << "<b>中文</b>";
    // The first byte that tells anything comes after 17 ASCII bytes, so a look at the first 16
    // would not be enough.
    QTest::newRow("UTF-8 after a long ASCII run")
        << QByteArray("0123456789abcdefg\xc3\xa9") << "0123456789abcdefgé";
    QTest::newRow("UTF-8 four bytes") << QByteArray("\xf0\x9f\x98\x80") << "😀";
    QTest::newRow("UTF-8 highest") << QByteArray("\xf4\x8f\xbf\xbf") << "\U0010FFFF";
    QTest::newRow("ASCII") << QByteArray("<a href=\"#\">\r\n") << "<a href=\"#\">\r\n";
    QTest::newRow("GBK") << QByteArray("<p>\xd6\xd0\xce\xc4</p>") << QString();
    QTest::newRow("GBK after a long ASCII run") << QByteArray("0123456789abcdefg\xd6\xd0") << QString();
    // One bad sequence makes the whole text code page 936, even after valid UTF-8.
    QTest::newRow("GBK after UTF-8") << QByteArray("\xe4\xb8\xad\xd6\xd0") << QString();
    QTest::newRow("cut off") << QByteArray("ok \xe4\xb8") << QString();
    QTest::newRow("lone continuation") << QByteArray("a\x80" "b") << QString();
    // C0 AF, E0 80 AF and F0 80 80 AF all spell "/" in more bytes than it needs, which UTF-8
    // forbids.
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf") << QString();
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << QString();
    QTest::newRow("overlong four bytes") << QByteArray("\xf0\x80\x80\xaf") << QString();
    // ED A0 80 would be U+D800, half of a surrogate pair and no character in UTF-8.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QString();
    // F4 90 80 80 would be U+110000, one past the highest code point, which is the row "UTF-8
    // highest".
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QString();
    QTest::newRow("F5 lead") << QByteArray("\xf5\x80\x80\x80") << QString();
    // The price of guessing: a few GBK pairs are also UTF-8.
    QTest::newRow("GBK that is also UTF-8") << QByteArray("\xc2\xa1\xc2\xa2") << "¡¢";
}

void PlainTextTest::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const bool gbk = text.isNull();
    // For a null text the expected value comes from CodePage, so these rows test the choice of
    // encoding and not the characters.
    QCOMPARE(PlainText::decode(bytes), gbk ? CodePage::decode(bytes, CodePage::Gbk) : text);
    QCOMPARE(PlainText::hasUtf8Bom(bytes), bytes.startsWith("\xef\xbb\xbf"));
    // ASCII reads the same either way; it is not called UTF-8.
    if (!PlainText::hasUtf8Bom(bytes) && !gbk)
        QCOMPARE(PlainText::isUtf8(bytes), !isAscii(bytes));
}

// Cut at any size, the pieces read as the whole does, and a CR LF pair
// stays in one piece.
void PlainTextTest::piecesMakeTheWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 40 and 7E are @ and ~ when alone but trail bytes after 81, so a cut before an ASCII byte may
    // split a pair. The last D6 has no trail byte.
    QTest::newRow("GBK pairs with ASCII trail bytes") << QByteArray("\x81\x40\xd6\xd0@A\x81\x7e~ \xd6");
    QTest::newRow("GBK lead before a line end") << QByteArray("a\xd6\r\n\xd6\xd0\r\n\r\rb\n");
    QTest::newRow("UTF-8 sequences") << QByteArray("\xe4\xb8\xad\xf0\x9f\x98\x80\xe2\x80\xa8\r\nz\xc2\xa1");
    QTest::newRow("mark before bad UTF-8") << QByteArray("\xef\xbb\xbf\xe4\xb8"
                                                         "a\xd6\xd0\r\n\x80\xe4\xb8\xad");
    QTest::newRow("mark alone") << QByteArray("\xef\xbb\xbf");
    // A mark where a piece starts is text, as anywhere past the first.
    QTest::newRow("marks after the first")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfz\xef\xbb\xbf\xef\xbb\xbf\r\n\xef\xbb\xbf");
    QTest::newRow("marks without a first") << QByteArray("y\xef\xbb\xbfz\xe4\xb8\xad\xef\xbb\xbf");
    QTest::newRow("ASCII without blanks") << QByteArray("abcdefgh\r\n");
    // 300 bytes without one that surely ends a character, more than the 256 that
    // piecesMakeTheWhole() allows for looking ahead.
    QTest::newRow("bytes of no code page") << QByteArray(300, '\xff');
    // Longer than a piece looks ahead for a byte that ends a character.
    QTest::newRow("GBK pairs alone") << "\xd6" + QByteArray("\xd6\xd0\xce\xc4\x81\x80").repeated(100) + "\r\n";
    // Cut and short sequences, stray and surplus continuation bytes, bytes
    // that start none.
    QTest::newRow("bad UTF-8 without ASCII after a mark") << "\xef\xbb\xbf"
            + QByteArray("\xe4\xb8\xd6\xd0\x80\x80\x80\x80\x80\xc0\xaf\xf5\x80\xe4\xb8\xad\xf0\x9f\x98").repeated(20);
}

void PlainTextTest::piecesMakeTheWhole()
{
    QFETCH(QByteArray, bytes);
    // Tries each size from one byte, smaller than a character, up to the whole input in one piece.
    for (qsizetype pieceBytes = 1; pieceBytes <= bytes.size(); ++pieceBytes) {
        QString whole;
        bool lastCame = false;
        // QVERIFY returns from the function it stands in, here just the lambda; the failure is
        // recorded all the same.
        PlainText::decodeInPieces(bytes, pieceBytes, [&](QString piece, bool last) {
            // Nothing may follow the piece that was marked as last.
            QVERIFY(!lastCame);
            lastCame = last;
            // A CR at the end of one piece and an LF at the start of the next would look like two
            // line ends to a reader that takes pieces one by one.
            QVERIFY(!(whole.endsWith(u'\r') && piece.startsWith(u'\n')));
            // Cut close to the size asked: within the reach for a byte that
            // ends a code page 936 character.
            QVERIFY(piece.size() <= pieceBytes + 256 + 2);
            whole += piece;
        });
        // Text must end with a piece marked last. Where there is none, as with the mark alone, no
        // such call may come.
        QCOMPARE(lastCame, !whole.isEmpty());
        QCOMPARE(whole, PlainText::decode(bytes));
    }
}

void PlainTextTest::shippedPlainFilesAreGbk()
{
    const QDir data(ZENDRILO_DATA_DIR);
    QStringList files;
    const QDir classic(data.filePath("classic"));
    // A folder that is missing gives an empty list and no error; the count at the end catches
    // that.
    for (const QString &name : classic.entryList({"*.nls", "*.hlp"}, QDir::Files))
        files += classic.filePath(name);
    const QDir button(data.filePath("button"));
    for (const QString &name : button.entryList(QDir::Files))
        files += button.filePath(name);

    int chinese = 0;
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bytes = file.readAll();
        // Files that start as RTF are not plain text and are left out.
        if (bytes.startsWith("{\\rtf"))
            continue;
        // Holds for pure ASCII files too, since isUtf8() is false for them. They add nothing to
        // the count of Chinese files.
        QVERIFY2(!PlainText::isUtf8(bytes), qPrintable(path));
        QCOMPARE(PlainText::decode(bytes), CodePage::decode(bytes, CodePage::Gbk));
        chinese += !isAscii(bytes);
    }
    // Without Chinese files the check above proves nothing.
    QVERIFY(chinese >= 10);
}

void PlainTextTest::gbkTextIsNotUtf8_data()
{
    QTest::addColumn<QByteArrayList>("samples");
    const QByteArray levelOne = levelOneHanzi();
    // Guards the helper: a wrong range there would quietly change the samples.
    QCOMPARE(levelOne.size(), 2 * 3755);
    QTest::newRow("level-1 hanzi, all in order") << QByteArrayList{levelOne};
    // The lengths are in bytes, two for each character.
    QTest::newRow("level-1 hanzi, first 4, 16 and 100")
        << QByteArrayList{levelOne.left(8), levelOne.left(32), levelOne.left(200)};

    const QString prose = QStringLiteral(
        "这个网页特效代码可以让你的网站更加生动。把下面的代码复制到网页的头部，然后保存文件，"
        "刷新浏览器就能看到效果。如果你在使用中遇到问题，请先检查代码是否完整，再看看浏览器"
        "是否支持脚本。我们收集了很多常用的网页特效，希望对你有所帮助。");
    // If encode() fails, the empty value makes the size check below fail. That check also proves
    // that every character, punctuation included, takes two bytes, as windows() needs.
    const QByteArray gbkProse = CodePage::encode(prose, CodePage::Gbk).value_or("");
    QCOMPARE(gbkProse.size(), 2 * prose.size());
    for (int characters : {4, 8, 16})
        QTest::addRow("prose, every %d characters", characters) << windows(gbkProse, characters);
    QTest::newRow("prose, whole paragraph") << QByteArrayList{gbkProse};

    // Four random hanzi are UTF-8 about once in a thousand; eight, next to
    // never.
    QRandomGenerator random(936);
    QByteArrayList randomHanzi;
    for (int sample = 0; sample < 2000; ++sample) {
        QByteArray text;
        // Picks a character by its index and doubles it for the byte offset, so that a pair is
        // never split.
        for (int character = 0; character < 8; ++character)
            text += levelOne.mid(2 * random.bounded(int(levelOne.size() / 2)), 2);
        randomHanzi += text;
    }
    QTest::newRow("level-1 hanzi at random, 8 characters") << randomHanzi;
}

void PlainTextTest::gbkTextIsNotUtf8()
{
    QFETCH(QByteArrayList, samples);
    // An empty list would pass the loop without checking anything.
    QVERIFY(!samples.isEmpty());
    for (const QByteArray &gbk : std::as_const(samples)) {
        // The message shows the bytes in hex, enough to rebuild the sample that was taken for
        // UTF-8.
        QVERIFY2(!PlainText::isUtf8(gbk), gbk.toHex(' ').constData());
        QCOMPARE(PlainText::decode(gbk), CodePage::decode(gbk, CodePage::Gbk));
    }
}

QTEST_GUILESS_MAIN(PlainTextTest)
#include "tst_plaintext.moc"
