/*
 * Works out what a field shows from its instruction alone. The entry point reads the first word as
 * the field's type and hands the same cursor, already past that word, to the reader for that type.
 * FieldCode is that cursor: its position only moves forward and its public calls skip blanks
 * first, so the order of calls decides what each one gets. Equation code goes on unsplit to
 * RtfEquationField. An unknown type, a SYMBOL without a valid number and an empty text leave the
 * kind at Nothing.
 */
#include "rtf/RtfFieldInstruction.h"

#include "rtf/RtfEquationField.h"

#include <optional>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

// Reads field code a piece at a time: words, quoted arguments and switches.
class FieldCode
{
public:
    explicit FieldCode(QStringView code)
        : m_code(code)
    {
    }

    bool atEnd()
    {
        skipBlanks();
        return m_at >= m_code.size();
    }
    QStringView rest()
    {
        skipBlanks();
        return m_code.sliced(m_at);
    }
    // A word or a quoted argument, without its quotes.
    QStringView argument()
    {
        skipBlanks();
        if (m_at < m_code.size() && m_code[m_at] == u'"') {
            const qsizetype start = ++m_at;
            // A quote that is never closed takes everything up to the end of the code.
            while (m_at < m_code.size() && m_code[m_at] != u'"')
                ++m_at;
            const QStringView quoted = m_code.sliced(start, m_at - start);
            if (m_at < m_code.size())
                ++m_at;
            return quoted;
        }
        const qsizetype start = m_at;
        while (m_at < m_code.size() && !isBlank(m_code[m_at]))
            ++m_at;
        return m_code.sliced(start, m_at - start);
    }
    // The letter or sign of a switch, when one comes next.
    std::optional<QChar> takeSwitch()
    {
        skipBlanks();
        // The backslash and its letter must both be there. A lone backslash at the end is no
        // switch and is left for argument() to take.
        if (m_at + 1 >= m_code.size() || m_code[m_at] != u'\\')
            return std::nullopt;
        m_at += 2;
        return m_code[m_at - 1].toLower();
    }

private:
    void skipBlanks()
    {
        while (m_at < m_code.size() && isBlank(m_code[m_at]))
            ++m_at;
    }

    // Only a view: the text behind it must outlive this object and the views it returns.
    QStringView m_code;
    qsizetype m_at = 0;
};

// Decimal, or hexadecimal after 0x; nothing past the last code point.
std::optional<char32_t> characterNumber(QStringView text)
{
    bool ok = false;
    // The prefix is cut off before parsing: 0x41 is read as 41 in base 16 and gives 65.
    const bool hex = text.startsWith(u"0x", Qt::CaseInsensitive);
    const uint value = (hex ? text.sliced(2) : text).toUInt(&ok, hex ? 16 : 10);
    if (!ok || value > 0x10FFFF)
        return std::nullopt;
    return char32_t(value);
}

RtfFieldDisplay symbol(FieldCode &code)
{
    RtfFieldDisplay shown;
    const std::optional<char32_t> number = characterNumber(code.argument());
    if (!number)
        return shown;
    shown.kind = RtfFieldDisplay::Kind::Symbol;
    shown.code = *number;
    shown.codeKind = *number > 0xFF ? RtfFieldDisplay::Code::Unicode : RtfFieldDisplay::Code::Font;
    while (!code.atEnd()) {
        const std::optional<QChar> option = code.takeSwitch();
        if (!option) {
            // A stray word is consumed and dropped; otherwise the position would stay put and the
            // loop would never end.
            code.argument();
            continue;
        }
        switch (option->unicode()) {
        case u'a':
            shown.codeKind = RtfFieldDisplay::Code::Font;
            break;
        case u'u':
            shown.codeKind = RtfFieldDisplay::Code::Unicode;
            break;
        case u'j':
            shown.codeKind = RtfFieldDisplay::Code::ShiftJis;
            break;
        case u'f':
            shown.font = code.argument().trimmed().toString();
            break;
        case u's':
            // A missing or malformed number gives 0, the same as naming no size.
            shown.points = code.argument().toInt();
            break;
        case u'*':
        case u'#':
        case u'@':
            code.argument();
            break;
        default: // \h and any other leave the character as it is
            break;
        }
    }
    return shown;
}

// The text after the macro or bookmark name; the formatting switches that
// Word adds to any field are no part of it.
RtfFieldDisplay displayText(FieldCode &code)
{
    // A field of switches only names nothing.
    if (!code.rest().startsWith(u'\\'))
        code.argument();
    const QStringView rest = code.rest();
    QString text;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] != u'\\' || i + 1 >= rest.size()) {
            text += rest[i];
            continue;
        }
        const QChar sign = rest[++i];
        if (sign == u'*' || sign == u'#' || sign == u'@') {
            FieldCode format(rest.sliced(i + 1));
            format.argument();
            // Continues after the format's argument and the blanks behind it; the 1 makes up for
            // the loop's own step. In "Click \* MERGEFORMAT here", 25 characters long, 4 remain,
            // so i becomes 20 and the loop goes on at the "h" at 21, giving "Click here".
            i = rest.size() - format.rest().size() - 1;
        } else if (sign != u'!') {
            text += sign;
        }
    }
    RtfFieldDisplay shown;
    shown.text = text.trimmed();
    if (!shown.text.isEmpty())
        shown.kind = RtfFieldDisplay::Kind::Text;
    return shown;
}

} // namespace

RtfFieldDisplay RtfFieldInstruction::display(QStringView instruction)
{
    FieldCode code(instruction);
    const QStringView type = code.argument();
    if (type.compare(u"SYMBOL", Qt::CaseInsensitive) == 0)
        return symbol(code);
    if (type.compare(u"MACROBUTTON", Qt::CaseInsensitive) == 0
        || type.compare(u"GOTOBUTTON", Qt::CaseInsensitive) == 0)
        return displayText(code);
    if (type.compare(u"EQ", Qt::CaseInsensitive) == 0) {
        RtfFieldDisplay shown;
        shown.text = RtfEquationField::text(code.rest());
        if (!shown.text.isEmpty())
            shown.kind = RtfFieldDisplay::Kind::Text;
        return shown;
    }
    return {};
}
