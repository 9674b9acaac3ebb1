/*
 * Turns rich text or plain text into the string that a view's copy is compared with. For rich
 * text, read() moves m_at over the input once; text bytes and \'hh escapes gather in m_bytes, and
 * decodeBytes() adds them to m_paragraph before a brace, control word or symbol takes effect.
 * endParagraph() then moves the paragraph through asCopiedText() into m_text. What this reading
 * does not cover throws NotCovered, which referenceText() turns into no result. Plain text shares
 * only asCopiedText() and the code page decoding.
 */
#include "ReferenceReader.h"

#include "rtf/RtfControlWords.h"
#include "rtf/RtfReader.h"
#include "text/CodePage.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

// CR LF, CR, LF and the characters a document takes for paragraph breaks
// are line breaks inside a paragraph.
QString asCopiedText(const QString &paragraph)
{
    QString copied;
    for (qsizetype i = 0; i < paragraph.size(); ++i) {
        const char16_t c = paragraph[i].unicode();
        // The CR of a pair is dropped and its LF makes the break, so CR LF gives one '\n' but LF
        // CR gives two.
        if (c == u'\r' && i + 1 < paragraph.size() && paragraph[i + 1] == u'\n')
            continue;
        // The mask ignores the lowest bit, so it matches U+FDD0 and U+FDD1, which a QTextDocument
        // uses to mark frames.
        if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029' || (c & 0xFFFE) == 0xFDD0)
            copied += u'\n';
        else if (c == u'\u00A0')
            copied += u' ';
        else
            copied += QChar(c);
    }
    return copied;
}

struct Word
{
    QByteArray name;
    bool hasNumber = false;
    int number = 0;
};

// Outside the part of rich text this reading covers.
struct NotCovered
{
};

class ReferenceReader
{
public:
    explicit ReferenceReader(QByteArrayView rtf)
        : m_in(rtf)
    {
    }

    QString read();

private:
    bool atEnd() const { return m_at >= m_in.size(); }
    char byteAt(qsizetype at) const { return at < m_in.size() ? m_in[at] : '\0'; }
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexDigit(char c)
    {
        if (isDigit(c))
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    // An escape \'hh at the reading position, its byte or -1.
    int escapeHere() const
    {
        // The length is tested first, so the four bytes can be read; \'e9 gives 14 * 16 + 9 = 233.
        if (m_in.size() - m_at < 4 || m_in[m_at] != '\\' || m_in[m_at + 1] != '\'')
            return -1;
        const int high = hexDigit(m_in[m_at + 2]);
        const int low = hexDigit(m_in[m_at + 3]);
        return high < 0 || low < 0 ? -1 : high * 16 + low;
    }
    Word readWord();
    void skipFallback(int units);
    void controlWord(const Word &word);
    void controlSymbol(char symbol);
    void unicode(int value);
    void character(char16_t c);
    void decodeBytes();
    void dropHighSurrogate();
    void endParagraph();

    QByteArrayView m_in;
    qsizetype m_at = 0;
    std::vector<int> m_unicodeSkips; // one per open group
    std::optional<int> m_codePage;
    QByteArray m_bytes; // text not decoded yet
    // Waits here for its low half; 0 when none is waiting.
    char16_t m_highSurrogate = 0;
    QString m_paragraph;
    QString m_text;
};

QString ReferenceReader::read()
{
    while (!atEnd()) {
        const char c = m_in[m_at];
        if (c == '\r' || c == '\n' || c == '\0') {
            // m_bytes stays undecoded here, so a two-byte character split over two source lines
            // still decodes whole.
            ++m_at;
        } else if (c == '{') {
            ++m_at;
            decodeBytes();
            if (m_unicodeSkips.size() >= size_t(RtfReader::MaxDepth))
                throw NotCovered();
            // A group starts with its parent's count, the outermost with 1, and closing it brings
            // the parent's back.
            m_unicodeSkips.push_back(m_unicodeSkips.empty() ? 1 : m_unicodeSkips.back());
        } else if (c == '}') {
            ++m_at;
            if (m_unicodeSkips.empty())
                continue;
            decodeBytes();
            // The outermost entry is never popped: after the loop an empty stack must mean that no
            // group was ever opened.
            if (m_unicodeSkips.size() > 1) {
                m_unicodeSkips.pop_back();
                continue;
            }
            // What follows the last brace is read another way.
            for (; !atEnd(); ++m_at) {
                if (!QByteArrayView(" \t\r\n}", 5).contains(m_in[m_at]) && m_in[m_at] != '\0')
                    throw NotCovered();
            }
        } else if (c == '\\') {
            const int escaped = escapeHere();
            if (escaped >= 0) {
                // Escapes only gather, so that the two bytes of \'d6\'d0 reach the decoder
                // together.
                m_at += 4;
                // NUL is no text.
                if (escaped != 0 && !m_unicodeSkips.empty())
                    m_bytes += char(escaped);
            } else if (byteAt(m_at + 1) == '\'') {
                // Only the two bytes of \' go; \'4g leaves the text 4g.
                m_at += 2; // a broken escape is left out
            } else if (m_at + 1 >= m_in.size()) {
                ++m_at;
            } else if (isLetter(m_in[m_at + 1])) {
                // Bytes before the word belong to the code page in force so far and come before
                // what the word adds.
                decodeBytes();
                const Word word = readWord();
                if (!m_unicodeSkips.empty())
                    controlWord(word);
            } else {
                decodeBytes();
                const char symbol = m_in[m_at + 1];
                m_at += 2;
                if (!m_unicodeSkips.empty())
                    controlSymbol(symbol);
            }
        } else {
            if (!m_unicodeSkips.empty())
                m_bytes += c;
            ++m_at;
        }
    }
    if (m_unicodeSkips.empty())
        return {};
    // The last paragraph gets no break of its own: {a\par b} reads as a, '\n', b.
    decodeBytes();
    dropHighSurrogate();
    return m_text + asCopiedText(m_paragraph);
}

// At a backslash and a letter: the letters, a number maybe, and a space
// that ends the word.
Word ReferenceReader::readWord()
{
    Word word;
    ++m_at;
    while (!atEnd() && isLetter(m_in[m_at])) {
        // Letters past the 32nd are consumed but not kept.
        if (word.name.size() < 32)
            word.name += m_in[m_at];
        ++m_at;
    }
    // A minus with no digit after it is not part of the word, so \par-x gives a break and then the
    // text -x.
    const bool negative = byteAt(m_at) == '-' && m_at + 1 < m_in.size() && isDigit(m_in[m_at + 1]);
    if (negative)
        ++m_at;
    if (!atEnd() && isDigit(m_in[m_at])) {
        word.hasNumber = true;
        long long number = 0;
        while (!atEnd() && isDigit(m_in[m_at])) {
            // Clamping at each digit keeps any run of digits from overflowing, and the negated
            // limit still fits an int.
            number = std::min<long long>(number * 10 + (m_in[m_at] - '0'), INT_MAX);
            ++m_at;
        }
        word.number = int(negative ? -number : number);
    }
    if (byteAt(m_at) == ' ' && !atEnd())
        ++m_at;
    // Thrown here rather than in controlWord(), so that a \bin inside skipped fallback text is
    // caught too.
    if (word.name == "bin")
        throw NotCovered();
    return word;
}

// What readers without \uN show instead: text bytes, escapes, control words
// and symbols, one unit each; a brace ends it.
void ReferenceReader::skipFallback(int units)
{
    while (units > 0 && !atEnd()) {
        const char c = m_in[m_at];
        if (c == '{' || c == '}')
            return;
        if (c == '\r' || c == '\n' || c == '\0') {
            ++m_at;
            continue;
        }
        if (c != '\\') {
            ++m_at;
            --units;
        } else if (escapeHere() >= 0) {
            m_at += 4;
            --units;
        } else if (byteAt(m_at + 1) == '\'') {
            m_at += 2;
        } else if (m_at + 1 >= m_in.size()) {
            ++m_at;
        } else if (isLetter(m_in[m_at + 1])) {
            readWord();
            --units;
        } else {
            m_at += 2;
            --units;
        }
    }
}

// Needs an open group, since it uses the last entry of m_unicodeSkips; read() checks that first.
void ReferenceReader::controlWord(const Word &word)
{
    if (word.name == "u") {
        if (word.hasNumber) {
            unicode(word.number);
            skipFallback(m_unicodeSkips.back());
        }
    } else if (word.name == "uc") {
        if (word.hasNumber)
            m_unicodeSkips.back() = std::max(word.number, 0);
    } else if (word.name == "par") {
        endParagraph();
    } else if (word.name == "ansicpg") {
        // The first usable code page wins; later ones, and numbers of zero or below, change
        // nothing.
        if (word.hasNumber && word.number > 0 && word.number != CodePage::SymbolFontCode && !m_codePage) {
            m_codePage = word.number;
            // The reader takes ASCII for itself in every code page.
            QByteArray ascii;
            for (char c = ' '; c < 0x7F; ++c)
                ascii += c;
            if (CodePage::decode(ascii + "\t\r\n", *m_codePage) != QString::fromLatin1(ascii + "\t\r\n"))
                throw NotCovered();
        }
    } else if (word.name == "pard" || word.name == "ql" || word.name == "qc" || word.name == "qr"
               || word.name == "qj") {
        // Alignment only; the text stays as it is.
    } else if (RtfControlWords::find(word.name)) {
        // A word the table knows but this reading does not handle may change the text, so the
        // reading gives up; unknown words are ignored.
        throw NotCovered();
    }
}

void ReferenceReader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        character(char16_t(symbol));
        break;
    case '~':
        character(u'\u00A0');
        break;
    case '_':
        character(u'\u2011');
        break;
    case '\r':
    case '\n':
        endParagraph();
        break;
    case '*':
        throw NotCovered();
    default:
        break;
    }
}

// A signed 16-bit unit; a surrogate pair comes as two.
void ReferenceReader::unicode(int value)
{
    if (value < 0)
        value += 65536;
    const char16_t unit = value >= 0 && value <= 0xFFFF ? char16_t(value) : u'\uFFFD';
    if (QChar::isHighSurrogate(unit)) {
        dropHighSurrogate();
        m_highSurrogate = unit;
    } else if (QChar::isLowSurrogate(unit)) {
        // A low half with no high half waiting becomes a single U+FFFD.
        if (m_highSurrogate != 0)
            m_paragraph += QChar(m_highSurrogate);
        m_paragraph += QChar(m_highSurrogate != 0 ? unit : u'\uFFFD');
        m_highSurrogate = 0;
    } else if (unit == u'\u2029') {
        endParagraph();
    } else if (unit != 0) {
        character(unit);
    }
}

void ReferenceReader::character(char16_t c)
{
    dropHighSurrogate();
    m_paragraph += QChar(c);
}

void ReferenceReader::decodeBytes()
{
    if (m_bytes.isEmpty())
        return;
    dropHighSurrogate();
    m_paragraph += CodePage::decode(m_bytes, m_codePage.value_or(CodePage::Western));
    m_bytes.clear();
}

// Called before anything else is added, so that a high half left alone shows as U+FFFD in its own
// place.
void ReferenceReader::dropHighSurrogate()
{
    if (m_highSurrogate != 0)
        m_paragraph += QChar(u'\uFFFD');
    m_highSurrogate = 0;
}

// Bytes still in m_bytes would land in the next paragraph, so they must be decoded before this
// call, as read() does.
void ReferenceReader::endParagraph()
{
    dropHighSurrogate();
    m_text += asCopiedText(m_paragraph) + u'\n';
    m_paragraph.clear();
}

} // namespace

std::optional<QString> referenceText(QByteArrayView rtf)
{
    try {
        return ReferenceReader(rtf).read();
    } catch (const NotCovered &) {
        return std::nullopt;
    }
}

QString referencePlainText(QByteArrayView bytes)
{
    // The decoder leaves out a mark at the start, and only there; without
    // a state, it shows a sequence cut off at the end.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // hasError() tells of this decoding, so it must run first. Without a mark, the bytes D6 D0 are
    // malformed UTF-8, and the whole input is then decoded again as Gbk.
    const QString text = utf8.decode(bytes);
    const bool marked = bytes.startsWith("\xef\xbb\xbf");
    return asCopiedText(marked || !utf8.hasError() ? text : CodePage::decode(bytes, CodePage::Gbk));
}
