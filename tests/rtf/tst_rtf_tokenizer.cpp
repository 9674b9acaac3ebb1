#include "rtf/RtfTokenizer.h"

#include <QStringList>
#include <QTest>

namespace {

// One line per token, e.g. "{", "w:fs24", "s:~", "t:abc", "b:xyz"; text
// bytes past ASCII as Latin-1.
QString describe(RtfTokenizer &tokenizer)
{
    QStringList tokens;
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::Kind::End; token = tokenizer.next()) {
        const QString data = QString::fromLatin1(token.data.data(), token.data.size());
        switch (token.kind) {
        case RtfToken::Kind::GroupOpen:
            tokens << QStringLiteral("{");
            break;
        case RtfToken::Kind::GroupClose:
            tokens << QStringLiteral("}");
            break;
        case RtfToken::Kind::ControlWord:
            tokens << QStringLiteral("w:") + data
                            + (token.hasParameter ? QString::number(token.parameter) : QString());
            break;
        case RtfToken::Kind::ControlSymbol:
            tokens << QStringLiteral("s:") + data;
            break;
        case RtfToken::Kind::Text:
            tokens << QStringLiteral("t:") + data;
            break;
        case RtfToken::Kind::Binary:
            tokens << QStringLiteral("b:") + data;
            break;
        case RtfToken::Kind::End:
            break;
        }
    }
    return tokens.join(QLatin1Char('|'));
}

QString describe(const QByteArray &input)
{
    RtfTokenizer tokenizer(input);
    return describe(tokenizer);
}

} // namespace

class RtfTokenizerTest : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void skipUnits_data();
    void skipUnits();
    void endRepeats();
};

void RtfTokenizerTest::tokens_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    const QByteArray digits(200, '9');

    // Groups, words and their delimiters
    QTest::newRow("groups and words") << QByteArray(R"({\rtf1\ansi x})") << "{|w:rtf1|w:ansi|t:x|}";
    QTest::newRow("one space delimits") << QByteArray(R"(\b  two)") << "w:b|t: two";
    QTest::newRow("other characters delimit and stay") << QByteArray(R"(\par;\tab.)") << "w:par|t:;|w:tab|t:.";
    QTest::newRow("negative parameter") << QByteArray(R"(\li-720 x)") << "w:li-720|t:x";
    QTest::newRow("hyphen without digits is text") << QByteArray(R"(\b-x)") << "w:b|t:-x";
    QTest::newRow("parameter clamps") << "\\fs" + digits + " x" << "w:fs2147483647|t:x";
    QTest::newRow("negative parameter clamps") << "\\fs-" + digits + "x" << "w:fs-2147483647|t:x";
    QTest::newRow("word capped at 32 letters")
            << "\\" + QByteArray(40, 'a') + "7 x" << "w:" + QString(32, QLatin1Char('a')) + "7|t:x";
    QTest::newRow("mixed-case word") << QByteArray(R"(\clFitText x)") << "w:clFitText|t:x";

    // Symbols and escapes
    QTest::newRow("control symbols") << QByteArray(R"(\\\{\}\~\-\_\*\:)") << "s:\\|s:{|s:}|s:~|s:-|s:_|s:*|s::";
    QTest::newRow("symbols take no delimiter") << QByteArray(R"(\~ x)") << "s:~|t: x";
    QTest::newRow("backslash before a line break") << QByteArray("a\\\nb") << "t:a|s:\n|t:b";
    QTest::newRow("hex bytes, either case") << QByteArray(R"(\'d7\'D4x)") << QString::fromLatin1("t:\xd7\xd4x");
    QTest::newRow("hex needs two digits") << QByteArray(R"(\'zz\'4)") << "t:zz|t:4";
    QTest::newRow("escapes are text with the text around") << QByteArray(R"(a\'41b\'00c)") << "t:aAbc";
    QTest::newRow("an escape needs its backslash") << QByteArray(R"(\'41'42)") << "t:A'42";
    QTest::newRow("escape before a brace") << QByteArray(R"(\'41{'42})") << "t:A|{|t:'42|}";
    QTest::newRow("escaped NUL alone") << QByteArray(R"(\'00\par)") << "w:par";
    QTest::newRow("hex cut off at the end") << QByteArray(R"(a\')") << "t:a";
    QTest::newRow("backslash at the end") << QByteArray("a\\") << "t:a";

    // Text
    QTest::newRow("CR, LF and NUL are not text") << QByteArray("a\r\nb\0c\rd", 8) << "t:abcd";
    // Long enough for the scans that take many bytes at a time, at every
    // place within them.
    for (const int at : {7, 8, 9, 15, 16, 17, 31, 32, 33}) {
        for (const char layout : {'\0', '\r', '\n'}) {
            QTest::addRow("byte %d of a long text is %d", at, int(layout))
                << QByteArray(at, 'a') + layout + QByteArray(40, 'b') << "t:" + QString(at, u'a') + QString(40, u'b');
            QTest::addRow("byte %d of a long text before an escape is %d", at, int(layout))
                << QByteArray(at, 'a') + layout + QByteArray(40, 'b') + "\\'41"
                << "t:" + QString(at, u'a') + QString(40, u'b') + u'A';
        }
    }
    QTest::newRow("text keeps high bytes") << QByteArray("\xd7\xd4 ok") << QString::fromLatin1("t:\xd7\xd4 ok");

    // Binary data
    QTest::newRow("binary holds braces and backslashes") << QByteArray(R"(\bin4 }{\xy)") << "b:}{\\x|t:y";
    QTest::newRow("binary past the end is cut") << QByteArray(R"(\bin99 abc)") << "b:abc";
    QTest::newRow("negative binary length") << QByteArray(R"(\bin-5 ab)") << "b:|t:ab";
    QTest::newRow("clamped binary length") << "\\bin" + digits + " ab" << "b:ab";
    QTest::newRow("binary without length") << QByteArray(R"(\bin ab)") << "b:|t:ab";
}

void RtfTokenizerTest::tokens()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(describe(input), expected);
}

// What a \\uN's fallback leaves: the input after the units.
void RtfTokenizerTest::skipUnits_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text bytes") << QByteArray("abc") << 2 << "t:c";
    QTest::newRow("an escape is one unit") << QByteArray(R"(\'c4\'eax)") << 2 << "t:x";
    QTest::newRow("a word with its parameter") << QByteArray(R"(\fs24 \b x)") << 2 << "t:x";
    QTest::newRow("a symbol") << QByteArray(R"(\~x)") << 1 << "t:x";
    QTest::newRow("binary data") << QByteArray(R"(\bin2 {}x)") << 1 << "t:x";
    QTest::newRow("CR and LF are none") << QByteArray("\r\na\r\nb") << 1 << "t:b";
    QTest::newRow("a group start ends it") << QByteArray(R"(a{'ab}c)") << 3 << "{|t:'ab|}|t:c";
    QTest::newRow("a group end ends it") << QByteArray(R"(a}b)") << 3 << "}|t:b";
    QTest::newRow("zero units") << QByteArray("ab") << 0 << "t:ab";
    QTest::newRow("past the end") << QByteArray("ab") << 5 << "";
}

void RtfTokenizerTest::skipUnits()
{
    QFETCH(QByteArray, input);
    QFETCH(int, units);
    QFETCH(QString, expected);
    RtfTokenizer tokenizer(input);
    tokenizer.skipUnits(units);
    QCOMPARE(describe(tokenizer), expected);
}

void RtfTokenizerTest::endRepeats()
{
    RtfTokenizer tokenizer("{}");
    tokenizer.next();
    tokenizer.next();
    QCOMPARE(tokenizer.next().kind, RtfToken::Kind::End);
    QCOMPARE(tokenizer.next().kind, RtfToken::Kind::End);
}

QTEST_APPLESS_MAIN(RtfTokenizerTest)

#include "tst_rtf_tokenizer.moc"
