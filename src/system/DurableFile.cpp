#include "system/DurableFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype SuffixLength = 6;
const char suffixCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Closes on every path out, so that no early return leaks a descriptor.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The names QSaveFile gave its temporary files, which ours share: an
// interrupted run of either leaves the same kind of file.
bool isTemporaryName(const QByteArray &name, const QByteArray &fileName)
{
    if (name.size() != fileName.size() + 1 + SuffixLength || !name.startsWith(fileName + '.'))
        return false;
    for (const char c : name.last(SuffixLength)) {
        if (!std::strchr(suffixCharacters, c) || c == 0)
            return false;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &content)
{
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool startsWith(int fd, const QByteArray &head)
{
    QByteArray start(head.size(), '\0');
    return DurableFile::readStart(fd, start) && start == head;
}

// A writer holds a lock on its temporary file until the file has its final
// name, so a file that can be locked belongs to a writer that died. A writer
// writes only once it holds the lock, so a file just created is still empty
// and fails the head check.
void removeLeftovers(int directoryFd, const QByteArray &fileName, const QByteArray &head)
{
    const int listFd = ::dup(directoryFd);
    if (listFd < 0)
        return;
    DIR *listing = ::fdopendir(listFd);
    if (!listing) {
        ::close(listFd);
        return;
    }
    while (const dirent *item = ::readdir(listing)) {
        const QByteArray name(item->d_name);
        if (!isTemporaryName(name, fileName))
            continue;
        const Descriptor fd(::openat(directoryFd, name.constData(),
                                     O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat status;
        if (fd.isValid() && ::fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode)
            && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && startsWith(fd.get(), head))
            ::unlinkat(directoryFd, name.constData(), 0);
    }
    ::closedir(listing);
}

QByteArray temporaryName(const QByteArray &fileName)
{
    QByteArray name = fileName + '.';
    for (qsizetype i = 0; i < SuffixLength; ++i)
        name += suffixCharacters[QRandomGenerator::global()->bounded(int(sizeof suffixCharacters - 1))];
    return name;
}

} // namespace

bool DurableFile::readStart(int fd, QByteArray &buffer)
{
    qsizetype read = 0;
    while (read < buffer.size()) {
        const ssize_t n = ::pread(fd, buffer.data() + read, size_t(buffer.size() - read), read);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        read += n;
    }
    return true;
}

bool DurableFile::makeDirectories(const QByteArray &path)
{
    // Each step along the path, so that no parent is assumed to exist.
    for (qsizetype slash = path.indexOf('/', 1); ; slash = path.indexOf('/', slash + 1)) {
        const QByteArray step = slash < 0 ? path : path.first(slash);
        struct stat status;
        if (!step.isEmpty() && ::mkdir(step.constData(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            return ::stat(step.constData(), &status) == 0 && S_ISDIR(status.st_mode);
    }
}

bool DurableFile::replace(const QByteArray &directory, const QByteArray &fileName,
                          const QByteArray &content, const QByteArray &leftoverHead)
{
    const Descriptor directoryFd(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directoryFd.isValid())
        return false;
    removeLeftovers(directoryFd.get(), fileName, leftoverHead);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryName(fileName);
        fd = ::openat(directoryFd.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const Descriptor file(fd);
    // The data must be on disk before the new name points at it: a crash
    // after the rename must not leave an empty entry in the old one's place.
    const bool done = ::flock(file.get(), LOCK_EX) == 0 && writeAll(file.get(), content)
        && ::fsync(file.get()) == 0
        && ::renameat(directoryFd.get(), temporary.constData(), directoryFd.get(), fileName.constData()) == 0;
    if (!done) {
        ::unlinkat(directoryFd.get(), temporary.constData(), 0);
        return false;
    }
    return ::fsync(directoryFd.get()) == 0;
}
