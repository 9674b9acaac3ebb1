#include "ProcessMemory.h"

#include <QFile>

namespace {

qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 ProcessMemory::resident()
{
    return statusField("VmRSS");
}

qint64 ProcessMemory::peakResident()
{
    return statusField("VmHWM");
}

qint64 ProcessMemory::mapped()
{
    return statusField("VmSize");
}

qint64 ProcessMemory::peakMapped()
{
    return statusField("VmPeak");
}

void ProcessMemory::resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

