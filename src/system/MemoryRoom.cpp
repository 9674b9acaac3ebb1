/*
 * Compares a request with the smaller of two figures: what the address-space limit leaves and what
 * the system reports as available. Without a limit or a readable MemAvailable, that figure sets no
 * bound.
 */
#include "system/MemoryRoom.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/resource.h>

namespace {

// A "Name: <n> kB" field of a file under /proc, in bytes; -1 when missing.
qint64 kernelFigure(const QString &file, QByteArrayView name)
{
    QFile figures(file);
    if (!figures.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : figures.readAll().split('\n')) {
        // The colon must follow at once, or a longer field name with the same beginning would
        // match.
        if (line.size() > name.size() && line.startsWith(name) && line.at(name.size()) == ':') {
            bool ok = false;
            // "   2048 kB" trims and splits to 2048, returned as 2097152 bytes.
            const qint64 kilobytes = line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kilobytes * 1024 : -1;
        }
    }
    return -1;
}

} // namespace

Failure MemoryRoom::checkRoomFor(qint64 bytes)
{
    qint64 room = std::numeric_limits<qint64>::max();
    rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 mapped = kernelFigure(QStringLiteral("/proc/self/status"), "VmSize");
        // An unreadable VmSize of -1 counts as nothing mapped, leaving the whole limit.
        room = qint64(limit.rlim_cur) - std::max<qint64>(mapped, 0);
    }
    // What the system can give without swapping or killing.
    const qint64 available = kernelFigure(QStringLiteral("/proc/meminfo"), "MemAvailable");
    if (available >= 0)
        room = std::min(room, available);
    if (bytes <= room)
        return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(ENOMEM));
}
