#include "system/LogonStart.h"


#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace {

// Relative or empty values do not count, as if unset.
QString autostartDirectory()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configHome)
        ? configHome
        : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart");
}

// Readers trim blanks at either end of a value, so those are written as \s.
QString escapedValue(const QString &value)
{
    qsizetype begin = 0;
    while (begin < value.size() && value.at(begin) == u' ')
        ++begin;
    qsizetype end = value.size();
    while (end > begin && value.at(end - 1) == u' ')
        --end;

    QString escaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u' ' && (i < begin || i >= end))
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

// Desktops split Exec much like a shell would; quoting an argument that holds
// any of these keeps every character of it literal.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool needsQuotes = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(),
                       [](QChar c) { return reserved.contains(c); });
    QString result = argument;
    if (needsQuotes) {
        result = QStringLiteral("\"");
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                result += u'\\';
            result += c;
        }
        result += u'"';
    }
    // A lone % would start a field code.
    return result.replace(u'%', QStringLiteral("%%"));
}

} // namespace

Failure LogonStart::registerOnce(const QString &name, const QString &executable,
                              const QString &workingDirectory)
{
    const QString directory = autostartDirectory();
    const QString entryPath = directory + u'/' + name + QStringLiteral(".desktop");

    // The entry deletes itself before the program starts, so neither a crash
    // nor a logout during this run brings the program back the logon after.
    // Both paths reach the shell as arguments, never as part of the script.
    const QStringList command = {
        QStringLiteral("/bin/sh"), QStringLiteral("-c"),
        QStringLiteral("rm -f -- \"$1\"; exec \"$2\""), QStringLiteral("sh"),
        entryPath, executable,
    };
    QStringList exec;
    for (const QString &argument : command)
        exec += execArgument(argument);

    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Version=1.0\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Path=%3\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(escapedValue(name), escapedValue(exec.join(u' ')),
                                   escapedValue(workingDirectory));
    const QByteArray bytes = entry.toUtf8();

    // QSaveFile only replaces the entry once the whole of it is on disk.
    QSaveFile file(entryPath);
    if (!QDir().mkpath(directory) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size() || !file.commit())
        // Worded as the registry write it stands in for always failed.
        return QStringLiteral("Failed to set data for '%1'").arg(name);
    return std::nullopt;
}
