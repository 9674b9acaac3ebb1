#include "rtf/RtfEquationField.h"

#include <QStringList>
#include <algorithm>

namespace {

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

QChar closingBracket(QChar opening)
{
    switch (opening.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return opening;
    }
}

// What a piece of field code shows, and whether it is nothing but a raised
// or lowered text, which an overstrike takes for ruby.
struct Shown
{
    QString text;
    bool raised = false;
};

// Reads the code a switch at a time. A switch nests only as deep as the
// reader's cut of the instruction allows.
class Equation
{
public:
    explicit Equation(QStringView code)
        : m_code(code)
    {
    }

    // The text up to the end, or in an argument up to the ',' or ')' that
    // ends it.
    Shown sequence(bool argument)
    {
        Shown shown;
        int switches = 0;
        bool raised = false;
        bool otherText = false;
        int open = 0; // parentheses of the text itself
        while (m_at < m_code.size()) {
            const QChar c = m_code[m_at];
            if (argument && open == 0 && (c == u',' || c == u')'))
                break;
            if (c == u'\\' && m_at + 1 < m_code.size() && isLetter(m_code[m_at + 1])) {
                const Shown inner = switchText();
                shown.text += inner.text;
                raised = inner.raised;
                ++switches;
                continue;
            }
            if (c == u'\\' && m_at + 1 < m_code.size() && m_code[m_at + 1] == u'*') {
                m_at += 2;
                skipFormat();
                continue;
            }
            if (c == u'\\') {
                // An escaped character stands for itself.
                if (m_at + 1 < m_code.size())
                    shown.text += m_code[m_at + 1];
                m_at = std::min(m_at + 2, m_code.size());
                otherText = true;
                continue;
            }
            if (c == u'(')
                ++open;
            else if (c == u')' && open > 0)
                --open;
            otherText = otherText || !isBlank(c);
            shown.text += c;
            ++m_at;
        }
        shown.raised = switches == 1 && raised && !otherText;
        return shown;
    }

private:
    QString letters()
    {
        const qsizetype start = m_at;
        while (m_at < m_code.size() && isLetter(m_code[m_at]))
            ++m_at;
        return m_code.sliced(start, m_at - start).toString().toLower();
    }

    void skipBlanks()
    {
        while (m_at < m_code.size() && isBlank(m_code[m_at]))
            ++m_at;
    }

    // Word's formatting switch, \* and a word or a quoted text.
    void skipFormat()
    {
        skipBlanks();
        if (m_at < m_code.size() && m_code[m_at] == u'"') {
            const qsizetype end = m_code.indexOf(u'"', m_at + 1);
            m_at = end < 0 ? m_code.size() : end + 1;
            return;
        }
        while (m_at < m_code.size() && !isBlank(m_code[m_at]) && m_code[m_at] != u'\\')
            ++m_at;
    }

    // At a backslash and a letter: the switch, its options and its
    // arguments in parentheses.
    Shown switchText()
    {
        ++m_at;
        const QString name = letters();
        QString left = QStringLiteral("(");
        QString right = QStringLiteral(")");
        QString symbol = QStringLiteral("∫");
        bool raised = false;
        for (;;) {
            const qsizetype before = m_at;
            skipBlanks();
            if (m_at + 1 >= m_code.size() || m_code[m_at] != u'\\' || !isLetter(m_code[m_at + 1])) {
                m_at = before;
                break;
            }
            ++m_at;
            const QString option = letters();
            if (option == u"lc" || option == u"rc" || option == u"bc") {
                const QChar bracket = takeBracket();
                if (option != u"rc")
                    left = bracket;
                if (option != u"lc")
                    right = option == u"bc" ? closingBracket(bracket) : bracket;
            } else if (option == u"up" || option == u"do") {
                raised = true;
            } else if (option == u"su") {
                symbol = QStringLiteral("∑");
            } else if (option == u"pr") {
                symbol = QStringLiteral("∏");
            }
            skipNumber();
        }
        const QList<Shown> read = argumentList();
        QStringList arguments;
        for (const Shown &argument : read)
            arguments << argument.text;
        Shown shown;
        if (name == u"o") {
            QString ruby;
            for (const Shown &argument : read)
                (argument.raised ? ruby : shown.text) += argument.text;
            if (!ruby.isEmpty())
                shown.text += u'(' + ruby + u')';
        } else if (name == u"f") {
            shown.text = arguments.join(u'/');
        } else if (name == u"r") {
            shown.text = arguments.size() < 2 ? u'√' + arguments.join(QString())
                                              : arguments.first() + u'√' + arguments.sliced(1).join(QString());
        } else if (name == u"b") {
            shown.text = left + arguments.join(u',') + right;
        } else if (name == u"l") {
            shown.text = arguments.join(u',');
        } else if (name == u"i") {
            shown.text = symbol + arguments.join(u' ');
        } else if (name == u"s") {
            shown.text = arguments.join(QString());
            shown.raised = raised;
        } else if (name == u"x" || name == u"d") {
            shown.text = arguments.join(QString());
        } else { // \a, an array, and any other
            shown.text = arguments.join(u' ');
        }
        return shown;
    }

    // The sign after \lc, \rc or \bc, mostly escaped.
    QChar takeBracket()
    {
        if (m_at < m_code.size() && m_code[m_at] == u'\\')
            ++m_at;
        return m_at < m_code.size() ? m_code[m_at++] : QChar(u' ');
    }

    // The number of an option such as \up 8 or \co2.
    void skipNumber()
    {
        qsizetype at = m_at;
        while (at < m_code.size() && isBlank(m_code[at]))
            ++at;
        if (at < m_code.size() && (m_code[at].isDigit() || m_code[at] == u'-')) {
            ++at;
            while (at < m_code.size() && m_code[at].isDigit())
                ++at;
            m_at = at;
        }
    }

    // The arguments in parentheses, if they follow.
    QList<Shown> argumentList()
    {
        const qsizetype before = m_at;
        skipBlanks();
        QList<Shown> read;
        if (m_at >= m_code.size() || m_code[m_at] != u'(') {
            m_at = before;
            return read;
        }
        ++m_at;
        for (;;) {
            read << sequence(true);
            if (m_at >= m_code.size() || m_code[m_at++] == u')')
                break;
        }
        return read;
    }

    QStringView m_code;
    qsizetype m_at = 0;
};

} // namespace

QString RtfEquationField::text(QStringView code)
{
    return Equation(code).sequence(false).text.trimmed();
}
