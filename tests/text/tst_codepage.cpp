#include "text/CodePage.h"

#include <QTest>

class CodePageTest : public QObject
{
    Q_OBJECT

private slots:
    void codePageRoundTrip_data();
    void codePageRoundTrip();
    void otherCodePages_data();
    void otherCodePages();
};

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
    QTest::newRow("unknown code page reads as 1252") << 4242 << QByteArray("\x80\xe9") << "€é";
}

void CodePageTest::otherCodePages()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::decode(bytes, codePage), text);
}

QTEST_GUILESS_MAIN(CodePageTest)
#include "tst_codepage.moc"
