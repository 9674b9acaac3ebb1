#include "text/CodePage.h"

#include <QRandomGenerator>
#include <QTest>
#include <cerrno>
#include <iconv.h>
#include <map>

class CodePageTest : public QObject
{
    Q_OBJECT

private slots:
    void codePageRoundTrip_data();
    void codePageRoundTrip();
    void otherCodePages_data();
    void otherCodePages();
    void gbkAgainstIconv();
    void singleByteTables_data();
    void singleByteTables();
};

namespace {

// Where our code page 936 deliberately differs from glibc's: the user-defined
// areas, which glibc leaves undecoded and Windows gives Private Use, row by
// row. Pair (lead << 8 | trail) to character.
std::map<int, char16_t> userDefinedPairs()
{
    struct Area
    {
        int firstLead, lastLead, firstTrail, lastTrail;
        char16_t first;
    };
    const Area areas[] = {
        {0xAA, 0xAF, 0xA1, 0xFE, 0xE000},
        {0xF8, 0xFE, 0xA1, 0xFE, 0xE234},
        {0xA1, 0xA7, 0x40, 0xA0, 0xE4C6},
    };
    std::map<int, char16_t> pairs;
    for (const Area &area : areas) {
        char16_t next = area.first;
        for (int lead = area.firstLead; lead <= area.lastLead; ++lead) {
            for (int trail = area.firstTrail; trail <= area.lastTrail; ++trail) {
                if (trail != 0x7F)
                    pairs[lead << 8 | trail] = next++;
            }
        }
    }
    return pairs;
}

// glibc's CP936 a character at a time, with our rule for bad bytes (one
// U+FFFD, then on after the first byte) and the exceptions above.
class IconvGbk
{
public:
    IconvGbk() : handle_(iconv_open("UTF-16LE", "CP936")), exceptions_(userDefinedPairs()) {}
    ~IconvGbk() { iconv_close(handle_); }
    IconvGbk(const IconvGbk &) = delete;
    IconvGbk &operator=(const IconvGbk &) = delete;

    bool isOpen() const { return handle_ != iconv_t(-1); }
    const std::map<int, char16_t> &exceptions() const { return exceptions_; }

    // The one character that the bytes start with, and how many
    // bytes it takes; 0 bytes where iconv finds none.
    std::pair<char16_t, size_t> next(QByteArrayView bytes) const
    {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        char16_t unit = 0;
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char *out = reinterpret_cast<char *>(&unit);
        size_t outLeft = sizeof unit;
        iconv(handle_, &in, &inLeft, &out, &outLeft);
        return {unit, outLeft == 0 ? size_t(bytes.size()) - inLeft : 0};
    }

    QString decode(QByteArrayView bytes) const
    {
        QString text;
        while (!bytes.isEmpty()) {
            if (bytes.size() > 1) {
                const auto found = exceptions_.find(uchar(bytes[0]) << 8 | uchar(bytes[1]));
                if (found != exceptions_.end()) {
                    text += QChar(found->second);
                    bytes = bytes.sliced(2);
                    continue;
                }
            }
            const auto [unit, size] = next(bytes);
            text += size ? QChar(unit) : QChar::ReplacementCharacter;
            bytes = bytes.sliced(qMax<size_t>(size, 1));
        }
        return text;
    }

private:
    iconv_t handle_;
    std::map<int, char16_t> exceptions_;
};

} // namespace

void CodePageTest::codePageRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("title") << QByteArray("\xca\xd5\xb2\xd8\xb1\xbe\xd5\xbe") << "收藏本站";
    QTest::newRow("ascii") << QByteArray("<a href=\"#\">") << "<a href=\"#\">";
    QTest::newRow("euro sign") << QByteArray("\x80") << "€";
    QTest::newRow("lone lead byte at the end") << QByteArray("ab\xd7") << "ab\uFFFD";
    QTest::newRow("invalid trail byte") << QByteArray("\xd7\x20x") << "\uFFFD x";
    QTest::newRow("nul inside") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
    // The user-defined areas, at both ends of each.
    QTest::newRow("user area AAA1") << QByteArray("\xaa\xa1") << "\uE000";
    QTest::newRow("user area AFFE") << QByteArray("\xaf\xfe") << "\uE233";
    QTest::newRow("user area F8A1") << QByteArray("\xf8\xa1") << "\uE234";
    QTest::newRow("user area FEFE") << QByteArray("\xfe\xfe") << "\uE4C5";
    QTest::newRow("user area A140") << QByteArray("\xa1\x40") << "\uE4C6";
    QTest::newRow("user area A17E") << QByteArray("\xa1\x7e") << "\uE504";
    QTest::newRow("user area A180, after the 7F gap") << QByteArray("\xa1\x80") << "\uE505";
    QTest::newRow("user area A240, next row") << QByteArray("\xa2\x40") << "\uE526";
    QTest::newRow("user area A7A0") << QByteArray("\xa7\xa0") << "\uE765";
    QTest::newRow("user area among text")
        << QByteArray("a\xaa\xa1\xd6\xd0\xa7\xa0z") << "a\uE000中\uE765z";
    QTest::newRow("7F is no trail byte") << QByteArray("\xa1\x7f") << "\uFFFD\x7f";
    QTest::newRow("A1 row past the user area") << QByteArray("\xa1\xa1") << "\u3000";
    QTest::newRow("lead then lead") << QByteArray("\xaa\x20\xaa\xa1") << "\uFFFD \uE000";
}

void CodePageTest::codePageRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::decode(bytes, CodePage::Gbk), text);
    std::u16string appended = u"x";
    CodePage::decode(bytes, CodePage::Gbk, appended);
    QCOMPARE(QString::fromStdU16String(appended), "x" + text);
    if (bytes.size() == 2 && text.size() == 1)
        QCOMPARE(QChar(CodePage::gbkPair(uchar(bytes[0]), uchar(bytes[1]))), text[0]);
    if (!text.contains(QChar::ReplacementCharacter))
        QCOMPARE(CodePage::encode(text, CodePage::Gbk).value_or("<none>"), bytes);
}

void CodePageTest::otherCodePages_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Mac Roman") << 10000 << QByteArray("\x8e\xa5\\") << "é•\\";
    QTest::newRow("Mac Japanese") << 10001 << QByteArray("\x82\xa0\x93\xfa\\~") << "あ日\\~";
    QTest::newRow("Mac Japanese cut off") << 10001 << QByteArray("a\x82") << "a\uFFFD";
    QTest::newRow("Mac Traditional Chinese") << 10002 << QByteArray("\xa4\xa4\xb0\xea") << "中國";
    QTest::newRow("Mac Korean") << 10003 << QByteArray("\xc7\xd1\xb1\xdb") << "한글";
    QTest::newRow("Mac Simplified Chinese") << 10008 << QByteArray("\xd6\xd0\xce\xc4") << "中文";
    QTest::newRow("GBK-only bytes are not GB2312") << 10008 << QByteArray("\x81\x40") << "\uFFFD@";
    // Apple's single bytes beside the character sets its code pages are
    // built on, also where those take the byte for a lead byte.
    QTest::newRow("Mac Japanese single bytes, and pairs with their trails")
        << 10001 << QByteArray("\x80\xa0\xfd\xfe\xff\xb1\x82\xa0\x81\x80") << "\\\u00A0©™…ｱあ÷";
    QTest::newRow("Mac Japanese signs as JIS maps them")
        << 10001 << QByteArray("\x81\x5c\x81\x60\x81\x61\x81\x7c\x81\x91\x81\x92\x81\xca\x81\x5f") << "—〜‖−¢£¬＼";
    QTest::newRow("Mac Japanese lead byte before a single byte") << 10001 << QByteArray("\x82\xfd") << "\uFFFD©";
    // Apple's own pair rows, where Windows 932 has NEC's and IBM's
    // characters or none: the first and last code of runs, codes just past
    // them that Apple leaves empty, and codes that Apple maps with its
    // transcoding hints, which read as their base characters.
    QTest::newRow("Mac Japanese numbers and numerals")
        << 10001
        << QByteArray("\x85\x40\x85\x53\x85\x5e\x85\x71\x85\x7c\x85\x7e\x85\x80\x85\x85\x85\x91"
                      "\x85\x9f\x85\xaa\x85\xab\x85\xb3\x85\xbe\x85\xc1\x85\xc2\x85\xdb\x85\xf4")
        << "①⑳⑴⒇❶❸❹❾0.ⅠⅫXIIIⅰⅻxv\uFFFD⒜⒵";
    QTest::newRow("Mac Japanese units, signs and squared words")
        << 10001
        << QByteArray("\x86\x40\x86\x45\x86\x50\x86\x5c\x86\x5d\x86\x5e\x86\xa3\x86\xd2\x86\xd6"
                      "\x87\x40\x87\x54\x87\x58\x87\x59\x87\x91\x87\x93\x87\xe5\x87\xe8\x87\xfa"
                      "\x87\xfc\x88\x40\x88\x6d\x88\x6e")
        << "㎜ｍℓ㎇TB\uFFFD♠⇩⇩㈰㈵㈸\uFFFD大\u20DD㊤㍾㍻㍿財団法人∮ヺ\uFFFD";
    QTest::newRow("Mac Japanese vertical forms")
        << 10001
        << QByteArray("\xeb\x40\xeb\x41\xeb\x51\xeb\x5c\xeb\x63\xeb\x64\xeb\x69\xeb\x7a\xeb\x81"
                      "\xec\x9f\xed\x40\xed\x96\xed\x97\xee\xfc")
        << "\uFFFD、︳︱…︰︵︼＝ぁァヶ\uFFFD\uFFFD";
    QTest::newRow("Mac Japanese user-defined rows")
        << 10001 << QByteArray("\xf0\x40\xf9\xfc\xfa\x40\xfa\x7e\xfa\x80\xfc\xfc")
        << "\uE000\uE757\uE758\uE796\uE797\uE98B";
    QTest::newRow("Mac Traditional Chinese single bytes, and a pair with one's trail")
        << 10002 << QByteArray("\xfd\xfe\xff\x80\xa0\xa4\xfd") << "©™…\\\u00A0王";
    QTest::newRow("Mac Korean single bytes") << 10003 << QByteArray("\x80\x81\x82\x83\xfe\xff") << "\u00A0₩—©™…";
    QTest::newRow("Mac Simplified Chinese single bytes")
        << 10008 << QByteArray("\x80\xa0\xfd\xfe\xff\xd6\xd0") << "ü\u00A0©™…中";
    QTest::newRow("UTF-8") << 65001 << QByteArray("\xe4\xb8\xad\xff") << "中\uFFFD";
    QTest::newRow("Symbol Greek")
        << CodePage::Symbol << QByteArray("abgABGW") << "αβγΑΒΓΩ";
    QTest::newRow("Symbol signs")
        << CodePage::Symbol << QByteArray("\xb3\xa3\xb7\xb9\xa5\xae\xd6\xe5\xf2")
        << "≥≤•≠∞→√∑∫";
    QTest::newRow("Symbol keeps digits and punctuation")
        << CodePage::Symbol << QByteArray("(1+2)=3.\t[x];") << "(1+2)=3.\t[ξ];";
    QTest::newRow("Symbol's own forms of ASCII")
        << CodePage::Symbol << QByteArray("\"$'*-@\\^~") << "∀∃∋∗−≅∴⊥∼";
    QTest::newRow("Symbol pieces and euro")
        << CodePage::Symbol << QByteArray("\xa0\xe6\xe8\xf4\xfe") << "€⎛⎝⎮⎭";
    QTest::newRow("Symbol bytes without a glyph")
        << CodePage::Symbol << QByteArray("\x7f\x80\x9f\xf0\xff") << "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD";
    QTest::newRow("symbol font's own code")
        << CodePage::SymbolFontCode << QByteArray("a\xb7\xff\t") << "\uF061\uF0B7\uF0FF\t";
    QTest::newRow("Wingdings 2") << CodePage::Wingdings2 << QByteArray("\x21\x52\x54\x7f\xff")
                                 << "🖊☑☒\uFFFD\uFFFD";
    QTest::newRow("Wingdings 3") << CodePage::Wingdings3 << QByteArray("\x21\x70\x71\xf0\xf1") << "⭠▲▼🢗\uFFFD";
    QTest::newRow("Webdings") << CodePage::Webdings << QByteArray("\x21\x61\xff") << "🕷✔🕊";
    QTest::newRow("Zapf Dingbats and the characters Unicode had before")
        << CodePage::ZapfDingbats << QByteArray("!%*+AHlnstuw~") << "✁☎☛☞✡★●■▲▼◆◗❞";
    QTest::newRow("Zapf Dingbats' upper half")
        << CodePage::ZapfDingbats << QByteArray("\x80\x8d\xa1\xa8\xab\xac\xb5\xb6\xd4\xd5\xd7\xd8\xef\xf1\xfe")
        << "❨❵❡♣♠①⑩❶➔→↕➘➯➱➾";
    QTest::newRow("Zapf Dingbats bytes without a glyph")
        << CodePage::ZapfDingbats << QByteArray("\x7f\x8e\xa0\xf0\xff") << "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD";
    QTest::newRow("unknown code page reads as 1252") << 4242 << QByteArray("\x80\xe9") << "€é";
}

void CodePageTest::otherCodePages()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::decode(bytes, codePage), text);
}

void CodePageTest::gbkAgainstIconv()
{
    const IconvGbk iconvGbk;
    QVERIFY(iconvGbk.isOpen());

    for (int byte = 0; byte < 256; ++byte) {
        const char single = char(byte);
        QCOMPARE(CodePage::decode(QByteArrayView(&single, 1), CodePage::Gbk),
                 iconvGbk.decode(QByteArrayView(&single, 1)));
    }

    int pairsIconvLacks = 0;
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const QByteArrayView bytes(pair, 2);
            const auto [unit, size] = iconvGbk.next(bytes);
            const bool exception = iconvGbk.exceptions().count(lead << 8 | trail) > 0;
            if (exception) {
                // Only pairs that glibc cannot read may differ.
                QCOMPARE(size, size_t(0));
                ++pairsIconvLacks;
            }
            const char16_t expected = exception ? iconvGbk.exceptions().at(lead << 8 | trail)
                                      : size == 2 ? unit
                                                  : 0;
            if (CodePage::gbkPair(uchar(lead), uchar(trail)) != expected)
                QFAIL(qPrintable(QString::asprintf("gbkPair %02X %02X", lead, trail)));
            if (CodePage::decode(bytes, CodePage::Gbk) != iconvGbk.decode(bytes))
                QFAIL(qPrintable(QString::asprintf("decode %02X %02X", lead, trail)));
        }
    }
    QCOMPARE(pairsIconvLacks, 564 + 658 + 672);

    // Longer strings, from bytes that make lead and trail bytes meet in
    // every way, cut-off ends among them.
    static const char alphabet[] = "\x00\x20\x40\x7e\x7f\x80\x81\xa1\xa7\xa0\xaa\xb0\xd7\xf8\xfe\xff" "a";
    QRandomGenerator random(936);
    for (int sample = 0; sample < 5000; ++sample) {
        QByteArray bytes(random.bounded(1, 40), Qt::Uninitialized);
        for (char &byte : bytes) {
            byte = random.bounded(2) ? char(random.bounded(256))
                                     : alphabet[random.bounded(int(sizeof alphabet - 1))];
        }
        if (CodePage::decode(bytes, CodePage::Gbk) != iconvGbk.decode(bytes))
            QFAIL(qPrintable("decode " + bytes.toHex(' ')));
    }
}

void CodePageTest::singleByteTables_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<bool>("hasTable");
    for (const int codePage : {437, 850, 866, 874, 1250, 1251, 1252, 1253, 1254, 1256, 1257, 10000, 28591, 28605})
        QTest::addRow("%d", codePage) << codePage << true;
    // Letters and the marks after them join, several bytes make one
    // character, or state is kept: no byte reads alone.
    for (const int codePage : {1255, 1258, 932, 936, 949, 950, 10001, 65001, 50220, 52936, 65000, CodePage::Symbol,
                               CodePage::SymbolFontCode})
        QTest::addRow("%d", codePage) << codePage << false;
}

// A table reads every text as decode() does, a byte at a time: each byte
// after a letter and before another byte from 0x80 on, as text brings them.
void CodePageTest::singleByteTables()
{
    QFETCH(int, codePage);
    QFETCH(bool, hasTable);
    const char16_t *const table = CodePage::singleByteTable(codePage);
    QCOMPARE(table != nullptr, hasTable);
    if (!table)
        return;
    for (int byte = 0; byte < 0x80; ++byte)
        QCOMPARE(table[byte], u'\0');
    QByteArray text;
    QString expected;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        for (const int next : {0x80 + (byte * 37) % 0x80, 0xCC}) {
            if (table[byte] == 0 || table[next] == 0)
                continue;
            text += 'a';
            text += char(byte);
            text += char(next);
            expected += u'a';
            expected += QChar(table[byte]);
            expected += QChar(table[next]);
        }
    }
    QVERIFY(!text.isEmpty());
    QCOMPARE(CodePage::decode(text, codePage), expected);
}

QTEST_GUILESS_MAIN(CodePageTest)
#include "tst_codepage.moc"
