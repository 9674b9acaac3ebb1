/*
 * Builds the displayed path one UTF-16 unit at a time between two isolate marks, replacing control
 * and direction characters with escapes.
 */
#include "system/MessagePath.h"

namespace {

constexpr char16_t FirstStrongIsolate = u'\u2068';
constexpr char16_t PopDirectionalIsolate = u'\u2069';

// Invisible characters that change how the text around them is ordered;
// a stray pop would also end our own isolate early.
bool isBidiControl(char16_t c)
{
    return c == u'\u061C' || c == u'\u200E' || c == u'\u200F' || (c >= u'\u202A' && c <= u'\u202E')
        || (c >= u'\u2066' && c <= u'\u2069');
}

} // namespace

QString messagePath(const QString &path)
{
    QString shown;
    shown.reserve(path.size() + 2);
    shown += QChar(FirstStrongIsolate);
    for (const QChar character : path) {
        const char16_t c = character.unicode();
        // These three come before the range test below, which would show a newline as \x0a.
        if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            shown += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
        else if (isBidiControl(c))
            shown += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
        else
            shown += character;
    }
    // Isolate marks inside the path were escaped above, so this pop can only close the isolate
    // opened at the start.
    shown += QChar(PopDirectionalIsolate);
    return shown;
}
