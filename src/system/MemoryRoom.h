#pragma once

#include "system/Result.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The memory this process can still get: whichever is least of what its
// address-space and data-size limits leave, what the system has available
// and what each memory cgroup it belongs to leaves.
namespace MemoryRoom {

// Where the figures come from; a test points them at a tree of its own.
struct Sources
{
    QString procRoot = QStringLiteral("/proc");
    QString sysRoot = QStringLiteral("/sys");
    // RLIMIT_AS and RLIMIT_DATA, empty when unlimited.
    std::optional<qint64> addressSpaceLimit;
    std::optional<qint64> dataLimit;
};

// This process's own limits, read below /proc and /sys.
Sources ofThisProcess();

// In bytes, never negative; the largest qint64 when nothing limits it.
qint64 room(const Sources &sources);

// Fails with the system's out-of-memory message when `bytes` more would not
// fit, so that a task too big is refused before it starts rather than cut
// short halfway, or the process killed.
[[nodiscard]] Failure checkRoomFor(qint64 bytes);

} // namespace MemoryRoom
