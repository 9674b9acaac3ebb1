#include "system/MessagePath.h"

#include <QList>
#include <QStringView>

namespace {

constexpr char16_t FirstStrongIsolate = u'\u2068';
constexpr char16_t PopDirectionalIsolate = u'\u2069';

// Invisible characters that change how the text around them is ordered.
bool isBidiControl(char32_t c)
{
    return c == U'\u061C' || c == U'\u200E' || c == U'\u200F' || (c >= U'\u202A' && c <= U'\u202E')
        || (c >= U'\u2066' && c <= U'\u2069');
}

// Controls, invisible formatting characters, line or paragraph separators
// and every blank but a single U+0020: each could break the message's
// lines, hide what it holds or, in a run of blanks that wraps, set a name's
// own words at the start of a line of the message.
bool isEscaped(char32_t c, char32_t previous)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return c != U' ' || previous == U' ';
    default:
        return false;
    }
}

bool turnsDirection(QStringView path)
{
    for (const char32_t c : path.toUcs4()) {
        const QChar::Direction direction = QChar::direction(c);
        if (direction == QChar::DirR || direction == QChar::DirAL || isBidiControl(c))
            return true;
    }
    return false;
}

QString escape(char32_t c)
{
    switch (c) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\t':
        return QStringLiteral("\\t");
    case U'\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    if (c < 0x10000)
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

} // namespace

QString messagePath(const QString &path)
{
    // An isolate only where the path could turn the text around it, so that
    // an ordinary path reads as it always did.
    const bool isolated = turnsDirection(path);
    QString shown;
    shown.reserve(path.size() + 2);
    if (isolated)
        shown += QChar(FirstStrongIsolate);
    char32_t previous = 0;
    for (const char32_t c : path.toUcs4()) {
        if (c == U'\\')
            shown += QStringLiteral("\\\\");
        else if (isEscaped(c, previous))
            shown += escape(c);
        else
            shown += QStringView(QChar::fromUcs4(c));
        previous = c;
    }
    if (isolated)
        shown += QChar(PopDirectionalIsolate);
    return shown;
}
