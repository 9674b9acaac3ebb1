#pragma once

#include <QByteArray>

// Files whose replacement must be all or nothing. Paths are the bytes the
// file system holds, so names that are not UTF-8 survive unchanged.
namespace DurableFile {

// Fills buffer from the start of the open file; false when the file is
// shorter or cannot be read.
[[nodiscard]] bool readStart(int fd, QByteArray &buffer);

// Creates the directory and any missing parents.
[[nodiscard]] bool makeDirectories(const QByteArray &path);

// Replaces directory/fileName with content: afterwards the file holds all
// of it, on disk, or the old file stays as it was. A symbolic link at that
// name is replaced, never followed. Temporary files that an earlier,
// interrupted replacement left behind are removed first; a leftover counts
// only when it starts with leftoverHead, so nothing else is ever removed.
[[nodiscard]] bool replace(const QByteArray &directory, const QByteArray &fileName,
                           const QByteArray &content, const QByteArray &leftoverHead);

} // namespace DurableFile
