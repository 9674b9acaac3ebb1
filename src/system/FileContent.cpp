#include "system/FileContent.h"
#include "system/MessagePath.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString reason(int error)
{
    QString text = QString::fromLocal8Bit(strerror(error));
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == u'.'))
        text.chop(1);
    return text;
}

// Memory fresh from the system costs a page fault per page as the file
// is read into it, which can take longer than the reading; one call maps
// them all. Memory already in use is left as it is.
void prefault(QByteArray &buffer)
{
#ifdef MADV_POPULATE_WRITE
    const auto pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(buffer.data());
    const uintptr_t first = (begin + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t last = (begin + uintptr_t(buffer.size())) & ~(pageSize - 1);
    // Older kernels do not know the advice; reading works the same.
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(buffer);
#endif
}

Result<QByteArray> loadFailure()
{
    // The message the program has always shown for a file it could open but
    // not read.
    return Result<QByteArray>::failure(QStringLiteral("Failed to Load Stream"));
}

} // namespace

Result<FileContent> FileContent::open(const QString &path)
{
    // Non-blocking, so that a named pipe in the file's place cannot hang us.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        const int error = errno;
        const QString fullPath = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        return Result<FileContent>::failure(
                QStringLiteral("Cannot open file \"%1\". %2").arg(messagePath(fullPath), reason(error)));
    }
    return FileContent(descriptor);
}

FileContent::FileContent(int descriptor)
    : m_descriptor(descriptor)
{
}

FileContent::FileContent(FileContent &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

FileContent::~FileContent()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

qint64 FileContent::size() const
{
    struct stat status {};
    return ::fstat(m_descriptor, &status) == 0 ? qint64(status.st_size) : 0;
}

Result<QByteArray> FileContent::readAll(qint64 checkedSize, const GrowthCheck &checkGrowth) const
{
    struct stat status {};
    if (::fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > MaxSize)
        return loadFailure();

    // Read straight into the result, one byte more than checked, which
    // tells whether the file grew since.
    QByteArray content(qsizetype(std::clamp<qint64>(checkedSize, 0, MaxSize)) + 1, Qt::Uninitialized);
    prefault(content);
    qsizetype size = 0;
    for (;;) {
        if (size == content.size()) {
            // Grown: read on as far as it has grown, if that too is allowed.
            const qint64 grown = std::max<qint64>(this->size(), size);
            if (grown > MaxSize)
                return loadFailure();
            if (const Failure failure = checkGrowth(grown, content.size()))
                return Result<QByteArray>::failure(*failure);
            // Exactly that: a resize alone would round the room up.
            content.reserve(qsizetype(grown) + 1);
            content.resize(qsizetype(grown) + 1);
        }
        const ssize_t count = ::read(m_descriptor, content.data() + size, size_t(content.size() - size));
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return loadFailure();
        }
        size += count;
    }
    content.truncate(size);
    return content;
}
