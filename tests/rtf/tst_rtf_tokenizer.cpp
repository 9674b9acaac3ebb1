#include "rtf/RtfTokenizer.h"

#include <QStringList>
#include <QTest>
#include <vector>

namespace {

QString describeWord(QByteArrayView name, bool hasParameter, int parameter)
{
    return QStringLiteral("w:") + QString::fromLatin1(name) + (hasParameter ? QString::number(parameter) : QString());
}

// One line per token, e.g. "{", "w:fs24", "s:~", "t:abc", "b:xyz"; text
// bytes past ASCII as Latin-1.
// Units the tokenizer decoded show as "u:" and their text, from `decoded`,
// the words among them as the plain twin gives them, each alone.
QString describe(RtfTokenizer &tokenizer, const char16_t *decoded = nullptr,
                 const RtfTokenizer::TextWord *words = nullptr)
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
            tokens << describeWord(token.data, token.hasParameter, token.parameter);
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
        case RtfToken::Kind::Units: {
            const auto units = [&](qsizetype from, qsizetype to, bool lineBreaks) {
                return QStringLiteral("u:") + QStringView(decoded + from, to - from).toString()
                    + (lineBreaks ? QStringLiteral(" (breaks)") : QString());
            };
            qsizetype from = 0;
            for (qsizetype i = 0; i < token.words; ++i) {
                const RtfTokenizer::TextWord &word = words[i];
                if (word.at > from)
                    tokens << units(from, word.at, word.lineBreaks);
                tokens << describeWord(word.name, word.hasParameter, word.parameter);
                from = word.at;
            }
            if (token.units > from || token.words == 0)
                tokens << units(from, token.units, token.lineBreaks);
            break;
        }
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

// Lengths and offsets around those the scans take bytes in at once.
constexpr int paddings[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33};

bool isRawText(char c)
{
    return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n' && c != '\0';
}

// The same row with its bytes at other offsets and its first and last text
// longer, so that every case meets the scans that take several bytes at
// once: what each padding makes of the row's tokens.
QList<std::pair<QByteArray, QString>> paddedRows(const QByteArray &input, const QString &expected)
{
    QList<std::pair<QByteArray, QString>> rows;
    for (const int n : paddings) {
        const QByteArray letters(n, 'x');
        const QString text = QString(n, QLatin1Char('x'));
        // Line breaks of the source are no tokens.
        rows.append({QByteArray(n, '\n') + input, expected});
        const QString group = QStringLiteral("{|t:") + text + QStringLiteral("|}");
        rows.append({'{' + letters + '}' + input, expected.isEmpty() ? group : group + '|' + expected});
        if (!input.isEmpty() && isRawText(input.front()) && expected.startsWith(QLatin1String("t:")))
            rows.append({letters + input, QStringLiteral("t:") + text + expected.mid(2)});
        // Not after a cut-off escape, which the letters would complete.
        const qsizetype last = expected.lastIndexOf(QLatin1Char('|')) + 1;
        if (!input.isEmpty() && isRawText(input.back()) && !input.right(3).contains('\\')
            && expected.mid(last).startsWith(QLatin1String("t:")))
            rows.append({input + letters, expected + text});
    }
    return rows;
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
    void textAtEveryPlace_data();
    void textAtEveryPlace();
    void decodedText_data();
    void decodedText();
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
    QTest::newRow("CR, LF and NUL in a long text")
        << QByteArray("abcdefghijklmnopq\rrstuvwxyzABCDEFG\0HIJKLMNOPQRSTUVW\nXYZ", 55)
        << "t:abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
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
    for (const auto &[padded, tokens] : paddedRows(input, expected)) {
        if (describe(padded) != tokens)
            QCOMPARE(describe(padded), tokens);
    }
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
    // Line breaks of the source count as no unit.
    for (const int n : paddings) {
        const QByteArray bytes = QByteArray(n, '\n') + input;
        RtfTokenizer padded(bytes);
        padded.skipUnits(units);
        QCOMPARE(describe(padded), expected);
    }
}

void RtfTokenizerTest::endRepeats()
{
    RtfTokenizer tokenizer("{}");
    tokenizer.next();
    tokenizer.next();
    QCOMPARE(tokenizer.next().kind, RtfToken::Kind::End);
    QCOMPARE(tokenizer.next().kind, RtfToken::Kind::End);
}

// Each byte that ends or parts a text, at every place of a text longer than
// the scans take at once.
void RtfTokenizerTest::textAtEveryPlace_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    const QByteArray text = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const QByteArray before = text.first(at);
        const QByteArray after = text.sliced(at);
        const auto row = [&](const char *what, const QByteArray &inserted, const QString &expected) {
            QTest::addRow("%s at %d", what, int(at)) << before + inserted + after << expected;
        };
        const QString joined = QStringLiteral("t:") + QString::fromLatin1(text);
        row("NUL", QByteArray(1, '\0'), joined);
        row("CR", "\r", joined);
        row("LF", "\n", joined);
        row("escaped NUL", "\\'00", joined);
        const QString beforeToken = before.isEmpty() ? QString() : "t:" + QString::fromLatin1(before) + '|';
        const QString afterToken = after.isEmpty() ? QString() : "|t:" + QString::fromLatin1(after);
        row("opening brace", "{", beforeToken + '{' + afterToken);
        row("closing brace", "}", beforeToken + '}' + afterToken);
        row("escape", "\\'e9", "t:" + QString::fromLatin1(before + "\xe9" + after));
        row("symbol", "\\~", beforeToken + "s:~" + afterToken);
    }
}

void RtfTokenizerTest::textAtEveryPlace()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(describe(input), expected);
}

// Body text in code page 936, decoded in the scan.
void RtfTokenizerTest::decodedText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("unicodeSkip");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ASCII") << QByteArray("abc") << 1 << 100 << "u:abc";
    QTest::newRow("escaped pair") << QByteArray(R"(\'d7\'d4x)") << 1 << 100 << "u:自x";
    QTest::newRow("raw pair") << QByteArray("\xd7\xd4") << 1 << 100 << "u:自";
    QTest::newRow("pair across line breaks") << QByteArray("\xd7\r\n\xd4") << 1 << 100 << "u:自";
    QTest::newRow("pair across an escaped NUL") << QByteArray(R"(\'d7\'00\'d4)") << 1 << 100 << "u:自";
    QTest::newRow("escape and raw byte") << QByteArray("\\'d7\xd4") << 1 << 100 << "u:自";
    QTest::newRow("unicode and its fallback") << QByteArray(R"(\u33258?x)") << 1 << 100 << "u:自x";
    QTest::newRow("fallback of two escapes") << QByteArray(R"(\u33258\'d7\'d4x)") << 2 << 100 << "u:自x";
    QTest::newRow("no fallback") << QByteArray(R"(\u33258 ?)") << 0 << 100 << "u:自?";
    QTest::newRow("fallback cut by a brace") << QByteArray(R"(\u33258{x})") << 1 << 100 << "u:自|{|u:x|}";
    QTest::newRow("negative and clamped unicode")
        << QByteArray(R"(\u-32768?\u-3?\u99999999999?)") << 1 << 100 << QStringLiteral("u:\u8000\uFFFD\uFFFD");
    QTest::newRow("unicode 0 is no text") << QByteArray(R"(\u0 ?)") << 1 << 100 << "u:";
    QTest::newRow("escaped line breaks") << QByteArray(R"(a\'0d\'0ab)") << 1 << 100 << "u:a\r\nb (breaks)";
    QTest::newRow("line separator") << QByteArray(R"(\u8232?)") << 1 << 100 << QStringLiteral("u:\u2028 (breaks)");
    QTest::newRow("symbols") << QByteArray(R"(\\\{\}\~\_\-a)") << 1 << 100 << QStringLiteral("u:\\{}\u00A0\u2011a");
    QTest::newRow("stops at other words") << QByteArray(R"(ab\par c\uc2 d)") << 1 << 100 << "u:ab|w:par|u:c|w:uc2|u:d";
    QTest::newRow("format words") << QByteArray(R"(a\b b\i0 c\fs24  d\cf-2\ulnone\plain e\f1)") << 1 << 100
                                  << "u:a|w:b|u:b|w:i0|u:c|w:fs24|u: d|w:cf-2|w:ulnone|w:plain|u:e|w:f1";
    QTest::newRow("words that start as format words")
        << QByteArray(R"(a\bold b\fsx c\ulnonex d\ulnoneabc e\pardx f\b)") << 1 << 100
        << "u:a|w:bold|u:b|w:fsx|u:c|w:ulnonex|u:d|w:ulnoneabc|u:e|w:pardx|u:f|w:b";
    QTest::newRow("stops at other symbols") << QByteArray(R"(a\*b\
c)") << 1 << 100 << "u:a|s:*|u:b|s:\n|u:c";
    QTest::newRow("stops at binary data") << QByteArray(R"(a\bin1 xb)") << 1 << 100 << "u:a|b:x|u:b";
    QTest::newRow("stops at braces") << QByteArray("a{b}") << 1 << 100 << "u:a|{|u:b|}";
    QTest::newRow("a byte without its pair goes to the reader") << QByteArray("a\x80"
                                                                              "b\xd7")
                                                                << 1 << 100
                                                                << QString::fromLatin1("u:a|t:\x80"
                                                                                       "b\xd7");
    QTest::newRow("a lead byte cut off") << QByteArray(R"(a\'d7)") << 1 << 100 << QString::fromLatin1("u:a|t:\xd7");
    QTest::newRow("a broken escape goes to the reader") << QByteArray(R"(a\'zz)") << 1 << 100 << "u:a|t:zz";
    QTest::newRow("surrogates go to the reader")
        << QByteArray(R"(a\u-10179?\u-8704?)") << 1 << 100 << "u:a|w:u-10179|u:?|w:u-8704|u:?";
    QTest::newRow("a paragraph end goes to the reader") << QByteArray(R"(\u8233?)") << 1 << 100 << "w:u8233|u:?";
    QTest::newRow("escaped NUL alone") << QByteArray(R"(\'00{)") << 1 << 100 << "{";
    QTest::newRow("a full buffer") << QByteArray("abcdefghij") << 1 << 4 << "u:abcd|u:efgh|u:ij";
    QTest::newRow("a full buffer, long") << QByteArray(
        40, 'a') << 1 << 17 << "u:" + QString(17, u'a') + "|u:" + QString(17, u'a') + "|u:" + QString(6, u'a');
}

void RtfTokenizerTest::decodedText()
{
    QFETCH(QByteArray, input);
    QFETCH(int, unicodeSkip);
    QFETCH(int, room);
    QFETCH(QString, expected);
    std::vector<char16_t> out(static_cast<size_t>(room));
    std::vector<RtfTokenizer::TextWord> words(8);
    // Every font keeps the code page.
    const RtfTokenizer::DecodedText text{out.data(),       room, unicodeSkip, words.data(), qsizetype(words.size()),
                                         ~std::uint64_t(0)};
    // The scan leaves the last bytes of its input to the reader's own path,
    // which line breaks after the row take.
    const auto read = [&](const QByteArray &bytes) {
        const QByteArray input = bytes + QByteArray(16, '\n');
        RtfTokenizer tokenizer(input);
        tokenizer.decodeInto(&text);
        return describe(tokenizer, out.data(), words.data());
    };
    QCOMPARE(read(input), expected);
    // Line breaks of the source are no tokens; nor are raw letters before
    // the text, which decodes with them.
    for (const int n : paddings) {
        QCOMPARE(read(QByteArray(n, '\n') + input), expected);
        if (room == 100 && expected.startsWith(QLatin1String("u:")))
            QCOMPARE(read(QByteArray(n, 'x') + input), "u:" + QString(n, u'x') + expected.mid(2));
    }
}

QTEST_APPLESS_MAIN(RtfTokenizerTest)

#include "tst_rtf_tokenizer.moc"
