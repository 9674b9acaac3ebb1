#include "text/CodePage.h"

#include <QTest>

class CodePageTest : public QObject
{
    Q_OBJECT

private slots:
    void codePageRoundTrip_data();
    void codePageRoundTrip();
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
}

void CodePageTest::codePageRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::decode(bytes, CodePage::Gbk), text);
    if (!text.contains(QChar::ReplacementCharacter))
        QCOMPARE(CodePage::encode(text, CodePage::Gbk).value_or("<none>"), bytes);
}

QTEST_GUILESS_MAIN(CodePageTest)
#include "tst_codepage.moc"
