#include "system/LogonStart.h"
#include "system/DurableFile.h"

#include <QDir>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than an entry of ours.
constexpr qsizetype MaxEntrySize = 64 * 1024;

constexpr auto Base64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray absoluteEnvironmentPath(const char *name)
{
    const QByteArray value = qgetenv(name);
    return value.startsWith('/') ? value : QByteArray();
}

// Relative or empty values do not count, as if unset.
QByteArray autostartDirectory()
{
    QByteArray base = absoluteEnvironmentPath("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        QByteArray home = absoluteEnvironmentPath("HOME");
        if (home.isEmpty())
            home = QFile::encodeName(QDir::homePath());
        base = home + "/.config";
    }
    return base + "/autostart";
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

// gio, dex and systemd's generator each read escapes in Exec their own way:
// systemd's unescapes the program's path once more and keeps %% as it is,
// dex takes \" for the end of the quotes. A path without these characters
// reads the same in all of them; any other is refused rather than lost.
bool everyDesktopReads(const QString &path)
{
    static const QString differentlyRead = QStringLiteral("\"'\\$`%");
    return std::none_of(path.begin(), path.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || differentlyRead.contains(c);
    });
}

// Desktops split Exec much like a shell would; quotes keep these literal.
QString execArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" ><~|&;*?#()");
    const bool needsQuotes = std::any_of(argument.begin(), argument.end(),
                                         [](QChar c) { return reserved.contains(c); });
    return needsQuotes ? u'"' + argument + u'"' : argument;
}

QString optionArgument(const QByteArray &entryPath, const QByteArray &workingDirectory)
{
    // Any bytes survive as letters, digits, '-' and '_', which every
    // desktop passes on as they are.
    return QStringLiteral("--%1=%2.%3")
        .arg(LogonStart::option(), QString::fromLatin1(entryPath.toBase64(Base64)),
             QString::fromLatin1(workingDirectory.toBase64(Base64)));
}

QByteArray decoded(QByteArrayView base64)
{
    const auto result = QByteArray::fromBase64Encoding(
        base64.toByteArray(), Base64 | QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

// Our entry is a regular file that starts the program with this very
// option; whatever else the path names stays.
bool isEntryStarting(int fd, const QString &argument)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > MaxEntrySize)
        return false;
    QByteArray content(status.st_size, '\0');
    if (!DurableFile::readStart(fd, content))
        return false;
    return content.contains(' ' + argument.toLatin1() + '\n');
}

// What only an entry that we wrote at this path holds: the start of the
// option that names it.
QByteArray ownMark(const QByteArray &entryPath)
{
    return QStringLiteral(" --%1=%2.").arg(LogonStart::option(), QString::fromLatin1(entryPath.toBase64(Base64))).toLatin1();
}

// A file of that name that another program or the user wrote is theirs to
// keep. A link is replaced, never followed, so it does not count.
bool isForeignFile(const QByteArray &entryPath)
{
    const int fd = ::open(entryPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno != ENOENT && errno != ELOOP;
    struct stat status;
    bool foreign = false;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        QByteArray content(qMin<qint64>(status.st_size, MaxEntrySize), '\0');
        foreign = status.st_size > MaxEntrySize || !DurableFile::readStart(fd, content)
            || !content.contains(ownMark(entryPath));
    }
    ::close(fd);
    return foreign;
}

QByteArray entryHead(const QString &name)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=%1\n")
        .arg(escapedValue(name))
        .toUtf8();
}

} // namespace

QString LogonStart::option()
{
    return QStringLiteral("logon-start");
}

Failure LogonStart::registerOnce(const QString &name, const QByteArray &executable,
                                 const QByteArray &workingDirectory)
{
    // Worded as the registry write it stands in for always failed.
    const QString failure = QStringLiteral("Failed to set data for '%1'").arg(name);
    const QString program = QString::fromUtf8(executable);
    if (!executable.startsWith('/') || program.toUtf8() != executable || !everyDesktopReads(program)
        || !workingDirectory.startsWith('/'))
        return failure;

    const QByteArray directory = autostartDirectory();
    // systemd's generator copies the entry's path into its unit line as it is.
    if (directory.contains('\n') || directory.contains('\r'))
        return failure;
    const QByteArray fileName = QFile::encodeName(name) + ".desktop";
    // The program removes the entry itself as it starts, so neither a crash
    // nor a logout during that run brings it back the logon after.
    const QString exec = execArgument(program) + u' '
        + optionArgument(directory + '/' + fileName, workingDirectory);
    const QByteArray entry = entryHead(name)
        + QStringLiteral("Exec=%1\n"
                         "Terminal=false\n"
                         "NoDisplay=true\n"
                         "X-GNOME-Autostart-enabled=true\n")
              .arg(exec)
              .toUtf8();

    if (!DurableFile::makeDirectories(directory) || isForeignFile(directory + '/' + fileName)
        || !DurableFile::replace(directory, fileName, entry, entryHead(name)))
        return failure;
    return std::nullopt;
}

LogonStart::Resumption LogonStart::resume(const QString &value)
{
    const qsizetype dot = value.indexOf(u'.');
    const QByteArray entryPath = decoded(value.left(dot).toLatin1());
    const QByteArray workingDirectory = decoded(value.mid(dot + 1).toLatin1());
    if (dot < 0 || entryPath.isEmpty() || workingDirectory.isEmpty())
        return {false, QStringLiteral("Ignored the malformed --%1=%2").arg(option(), value)};

    Failure failure;
    const int fd = ::open(entryPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0 && isEntryStarting(fd, QStringLiteral("--%1=%2").arg(option(), value)))
        ::unlink(entryPath.constData());
    else
        failure = QStringLiteral("Left %1 alone: it is not the entry that started us")
                      .arg(QFile::decodeName(entryPath));
    if (fd >= 0)
        ::close(fd);
    const bool entered = ::chdir(workingDirectory.constData()) == 0;
    if (!entered)
        failure = QStringLiteral("Cannot enter %1").arg(QFile::decodeName(workingDirectory));
    return {entered, failure};
}

QByteArray LogonStart::programAt(const QByteArray &executableLink)
{
    // Once an upgrade has replaced the running file, the kernel names it
    // "<path> (deleted)", and the file at <path> is the new program.
    constexpr QByteArrayView deleted = " (deleted)";
    const QByteArray path = executableLink.endsWith(deleted) ? executableLink.chopped(deleted.size())
                                                             : executableLink;
    struct stat status;
    if (path.isEmpty() || ::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode)
        || ::access(path.constData(), X_OK) != 0)
        return {};
    return path;
}

QByteArray LogonStart::runningExecutable()
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t size = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    return programAt(size > 0 && size < path.size() ? path.first(size) : QByteArray());
}

QByteArray LogonStart::currentDirectory()
{
    // Empty when the path is too long to ask for, which registerOnce refuses.
    QByteArray path(PATH_MAX, '\0');
    return ::getcwd(path.data(), size_t(path.size())) ? QByteArray(path.constData()) : QByteArray();
}
