#pragma once

#include "system/MemoryRoom.h"
#include "system/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The bytes of a data file, read for a view to show.
struct FileRead
{
    // The most memory a load of a file of `bytes` takes at its peak,
    // whatever the file's shape, in address space as in memory used: a
    // share per byte and what the paragraphs of their own and the shown
    // screen take in any file. The memory benchmark shows where loads
    // stand. A file that needs more than the process can get is refused.
    static constexpr qint64 MemoryPerByte = 4;
    static constexpr qint64 memoryForLoad(qint64 bytes) { return MemoryPerByte * bytes + (qint64(64) << 20); }

    QByteArray bytes;
    // Set when the file cannot be opened, needs more memory than there is
    // or cannot be read.
    Failure failure;
    // Whether a view is to show `bytes` in place of what it showed: not
    // when the file could not be opened or was refused, and with nothing
    // when it opened but could not be read, as loading had begun.
    bool replacesShown = false;
};

// Opens the file, checks that there is room to load it, and reads it; a
// file that grows meanwhile is checked again before more is read. The
// check is MemoryRoom's; a test may look in between.
FileRead readSnippetFile(const QString &path,
                         const std::function<Failure(qint64 bytes)> &checkRoomFor = MemoryRoom::checkRoomFor);
