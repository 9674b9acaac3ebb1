#include "clipboard/KeeperStart.h"

#include "clipboard/ClipboardKeeper.h"

#include <QDeadlineTimer>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// How long the ending program waits for its keeper at most: a keeper that
// hangs must not keep it from ending.
constexpr int handoverMilliseconds = 10000;

// Both ends of a pipe, closed when it goes; above the standard streams, so
// that moving one onto them never meets itself.
class Pipe
{
public:
    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        for (int i = 0; i < 2; ++i) {
            m_ends[i] = fcntl(ends[i], F_DUPFD_CLOEXEC, 3);
            close(ends[i]);
        }
    }
    ~Pipe()
    {
        closeEnd(0);
        closeEnd(1);
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    bool isOpen() const { return m_ends[0] >= 0 && m_ends[1] >= 0; }
    int end(int which) const { return m_ends[which]; }
    void closeEnd(int which)
    {
        if (m_ends[which] >= 0)
            close(m_ends[which]);
        m_ends[which] = -1;
    }

private:
    int m_ends[2] = {-1, -1};
};

QString systemReason(const char *step)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(step), QString::fromLocal8Bit(std::strerror(errno)));
}

bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd watched{fd, events, 0};
    for (;;) {
        const int ready = poll(&watched, 1, static_cast<int>(deadline.remainingTime()));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

Failure writeAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t written = write(fd, data.constData() + sent, data.size() - sent);
        if (written >= 0)
            sent += written;
        else if (errno != EAGAIN && errno != EINTR)
            return systemReason("writing to the clipboard's keeper");
        else if (!waitFor(fd, POLLOUT, deadline))
            return QStringLiteral("the clipboard's keeper took no text");
    }
    return {};
}

Result<QByteArray> readAnswer(int fd, const QDeadlineTimer &deadline)
{
    QByteArray answer;
    char buffer[256];
    for (;;) {
        if (!waitFor(fd, POLLIN, deadline))
            return Result<QByteArray>::failure(QStringLiteral("the clipboard's keeper did not answer"));
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            answer.append(buffer, got);
        else if (got == 0)
            return answer;
        else if (errno != EINTR)
            return Result<QByteArray>::failure(systemReason("reading the clipboard keeper's answer"));
    }
}

} // namespace

namespace KeeperStart {

Failure start(xcb_window_t owner, const QByteArray &utf8)
{
    Pipe text;
    Pipe answer;
    if (!text.isOpen() || !answer.isOpen())
        return systemReason("a pipe to the clipboard's keeper");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, text.end(0), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, answer.end(1), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Nothing else the program holds or was handed, nor its folder, stays busy
    // while the keeper runs.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    // A session of its own: the terminal's hang-up and the desktop's ending
    // of the program's process group do not reach it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    QByteArray ownerText = QByteArray::number(owner);
    char name[] = "zendrilo";
    char option[sizeof ClipboardKeeper::option];
    std::memcpy(option, ClipboardKeeper::option, sizeof option);
    char *arguments[] = {name, option, ownerText.data(), nullptr};
    pid_t keeper = 0;
    // The running executable itself, even when an upgrade has replaced its file.
    const int spawned = posix_spawn(&keeper, "/proc/self/exe", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        errno = spawned;
        return systemReason("starting the clipboard's keeper");
    }
    text.closeEnd(0);
    answer.closeEnd(1);

    // A keeper that ends early must not end the program with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    const QDeadlineTimer deadline(handoverMilliseconds);
    // The length first: a keeper that gets less keeps nothing.
    Failure failure = writeAll(text.end(1), QByteArray::number(utf8.size()) + '\n', deadline);
    if (!failure)
        failure = writeAll(text.end(1), utf8, deadline);
    text.closeEnd(1);
    if (!failure) {
        Result<QByteArray> said = readAnswer(answer.end(0), deadline);
        if (!said)
            failure = said.error();
        else if (said->isEmpty())
            failure = QStringLiteral("the clipboard's keeper ended without an answer");
        else if (*said != ClipboardKeeper::answerKept && *said != ClipboardKeeper::answerTaken)
            failure = QString::fromUtf8(said->trimmed());
    }
    // A keeper that has ended already leaves no zombie behind.
    waitpid(keeper, nullptr, WNOHANG);
    return failure;
}

} // namespace KeeperStart
