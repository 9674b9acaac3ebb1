#include "DesktopEntryReader.h"

#include <QFile>

namespace {

const QString reservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString escapableInQuotes = QStringLiteral("\"`$\\");

} // namespace

DesktopEntryReader::DesktopEntryReader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot open %1").arg(path));
        return;
    }
    bool inMainGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (line != QStringLiteral("[Desktop Entry]") || !m_values.isEmpty())
                fail(QStringLiteral("unexpected group %1").arg(line));
            inMainGroup = true;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 1) {
            fail(QStringLiteral("stray line %1").arg(line));
            continue;
        }
        const QString key = line.left(equals).trimmed();
        // Some desktops drop blanks at both ends of a value.
        qsizetype valueStart = equals + 1;
        while (valueStart < line.size() && line.at(valueStart) == u' ')
            ++valueStart;
        qsizetype valueEnd = line.size();
        while (valueEnd > valueStart && line.at(valueEnd - 1) == u' ')
            --valueEnd;
        if (m_values.contains(key))
            fail(QStringLiteral("duplicate key %1").arg(key));
        m_values.insert(key, unescaped(line.mid(valueStart, valueEnd - valueStart)));
    }
    if (!inMainGroup)
        fail(QStringLiteral("no [Desktop Entry] group"));
}

QString DesktopEntryReader::error() const
{
    return m_error;
}

QStringList DesktopEntryReader::keys() const
{
    return m_values.keys();
}

QString DesktopEntryReader::value(const QString &key) const
{
    return m_values.value(key);
}

QStringList DesktopEntryReader::command()
{
    const QString exec = value(QStringLiteral("Exec"));
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        const QChar next = i + 1 < exec.size() ? exec.at(i + 1) : QChar();
        if (c == u'%') {
            // Only the literal percent is expected; any field code is a fault.
            if (next != u'%') {
                fail(QStringLiteral("field code at %1 in Exec").arg(i));
                return {};
            }
            current += c;
            inArgument = true;
            ++i;
        } else if (quoted) {
            if (c == u'"') {
                quoted = false;
                if (i + 1 < exec.size() && next != u' ') {
                    fail(QStringLiteral("text right after a closing quote in Exec"));
                    return {};
                }
            } else if (c == u'\\') {
                if (!escapableInQuotes.contains(next)) {
                    fail(QStringLiteral("stray backslash in quotes in Exec"));
                    return {};
                }
                current += next;
                ++i;
            } else if (escapableInQuotes.contains(c)) {
                fail(QStringLiteral("unescaped '%1' in quotes in Exec").arg(c));
                return {};
            } else {
                current += c;
            }
        } else if (c == u' ') {
            if (inArgument)
                arguments += current;
            current.clear();
            inArgument = false;
        } else if (c == u'"' && !inArgument) {
            quoted = true;
            inArgument = true;
        } else if (reservedInExec.contains(c)) {
            fail(QStringLiteral("unquoted '%1' in Exec").arg(c));
            return {};
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted) {
        fail(QStringLiteral("unterminated quote in Exec"));
        return {};
    }
    if (inArgument)
        arguments += current;
    return arguments;
}

void DesktopEntryReader::fail(const QString &problem)
{
    if (m_error.isEmpty())
        m_error = problem;
}

QString DesktopEntryReader::unescaped(const QString &raw)
{
    QString result;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != u'\\') {
            result += raw.at(i);
            continue;
        }
        const QChar next = i + 1 < raw.size() ? raw.at(i + 1) : QChar();
        switch (next.unicode()) {
        case 's': result += u' '; break;
        case 'n': result += u'\n'; break;
        case 't': result += u'\t'; break;
        case 'r': result += u'\r'; break;
        case '\\': result += u'\\'; break;
        default:
            fail(QStringLiteral("unknown escape in value %1").arg(raw));
            return result;
        }
        ++i;
    }
    return result;
}
