#include "system/MemoryRoom.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/resource.h>

namespace {

constexpr qint64 Unlimited = std::numeric_limits<qint64>::max();

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A "<name><separator> <n>" line of a file of figures; -1 when missing.
qint64 namedFigure(const QByteArray &figures, QByteArrayView name, char separator)
{
    for (const QByteArray &line : figures.split('\n')) {
        if (line.size() > name.size() && line.startsWith(name) && line.at(name.size()) == separator) {
            bool ok = false;
            const qint64 value = line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? value : -1;
        }
    }
    return -1;
}

// A "Name: <n> kB" field of a file under /proc, in bytes; -1 when missing.
qint64 kernelFigure(const QString &file, QByteArrayView name)
{
    const qint64 kilobytes = namedFigure(fileContent(file), name, ':');
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// A cgroup file holding one number; -1 when missing or "max".
qint64 cgroupFigure(const QString &file)
{
    bool ok = false;
    const qint64 value = fileContent(file).trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

qint64 roomUnder(qint64 limit, qint64 used)
{
    return std::max<qint64>(limit - std::max<qint64>(used, 0), 0);
}

// The cgroup and its ancestors up to the root of the mount, deepest first.
// Levels that the mount does not show, as in a container that sees only
// its own cgroup at the root, are left out.
QStringList cgroupLevels(const QString &mount, const QByteArray &path)
{
    QStringList levels;
    QList<QByteArray> steps = path.split('/');
    steps.removeAll(QByteArray());
    // A cgroup outside our namespace has no directory here.
    if (steps.contains(".."))
        steps.clear();
    for (;;) {
        QString level = mount;
        for (const QByteArray &step : steps)
            level += u'/' + QFile::decodeName(step);
        levels += level;
        if (steps.isEmpty())
            return levels;
        steps.removeLast();
    }
}

// What one cgroup level leaves. Inactive page cache is taken back before
// anything is killed, so it counts as room.
struct CgroupFiles
{
    const char *limit;
    const char *usage;
    const char *inactiveCache;
};

qint64 cgroupRoom(const QString &mount, const QByteArray &path, const CgroupFiles &files)
{
    qint64 room = Unlimited;
    for (const QString &level : cgroupLevels(mount, path)) {
        const qint64 limit = cgroupFigure(level + u'/' + QLatin1String(files.limit));
        if (limit < 0)
            continue;
        const qint64 inactive = namedFigure(fileContent(level + QStringLiteral("/memory.stat")), files.inactiveCache, ' ');
        const qint64 usage = cgroupFigure(level + u'/' + QLatin1String(files.usage)) - std::max<qint64>(inactive, 0);
        room = std::min(room, roomUnder(limit, usage));
    }
    return room;
}

// Version 2 at /sys/fs/cgroup, or at its unified/ beside version 1; version
// 1's memory controller at /sys/fs/cgroup/memory.
qint64 cgroupsRoom(const MemoryRoom::Sources &sources)
{
    const QString cgroupRoot = sources.sysRoot + QStringLiteral("/fs/cgroup");
    qint64 room = Unlimited;
    for (const QByteArray &line : fileContent(sources.procRoot + QStringLiteral("/self/cgroup")).split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        const QByteArray path = line.mid(fields.at(0).size() + fields.at(1).size() + 2);
        if (fields.at(0) == "0" && fields.at(1).isEmpty()) {
            const QString unified = QFile::exists(cgroupRoot + QStringLiteral("/cgroup.controllers"))
                ? cgroupRoot
                : cgroupRoot + QStringLiteral("/unified");
            room = std::min(room, cgroupRoom(unified, path, {"memory.max", "memory.current", "inactive_file"}));
        } else if (fields.at(1).split(',').contains("memory")) {
            room = std::min(room, cgroupRoom(cgroupRoot + QStringLiteral("/memory"), path,
                                             {"memory.limit_in_bytes", "memory.usage_in_bytes",
                                              "total_inactive_file"}));
        }
    }
    return room;
}

std::optional<qint64> resourceLimit(int resource)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return qint64(std::min<rlim_t>(limit.rlim_cur, rlim_t(Unlimited)));
}

} // namespace

MemoryRoom::Sources MemoryRoom::ofThisProcess()
{
    Sources sources;
    sources.addressSpaceLimit = resourceLimit(RLIMIT_AS);
    sources.dataLimit = resourceLimit(RLIMIT_DATA);
    return sources;
}

qint64 MemoryRoom::room(const Sources &sources)
{
    qint64 room = Unlimited;
    const QString status = sources.procRoot + QStringLiteral("/self/status");
    if (sources.addressSpaceLimit)
        room = std::min(room, roomUnder(*sources.addressSpaceLimit, kernelFigure(status, "VmSize")));
    // The heap, and with it every large allocation, counts against this one.
    if (sources.dataLimit)
        room = std::min(room, roomUnder(*sources.dataLimit, kernelFigure(status, "VmData")));
    // What the system can give without swapping or killing; inside a cgroup
    // it is the host's figure, so the cgroups count as well.
    const qint64 available = kernelFigure(sources.procRoot + QStringLiteral("/meminfo"), "MemAvailable");
    if (available >= 0)
        room = std::min(room, available);
    return std::min(room, cgroupsRoom(sources));
}

Failure MemoryRoom::checkRoomFor(qint64 bytes)
{
    if (bytes <= room(ofThisProcess()))
        return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(ENOMEM));
}
