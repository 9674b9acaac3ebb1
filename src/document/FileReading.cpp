#include "document/FileReading.h"

#include "system/FileContent.h"

#include <algorithm>

FileRead readSnippetFile(const QString &path, const std::function<Failure(qint64 bytes)> &checkRoomFor)
{
    FileRead snippet;
    Result<FileContent> file = FileContent::open(path);
    if (!file) {
        snippet.failure = file.error();
        return snippet;
    }
    // Refused before anything is replaced, so that a view stays as it was.
    const qint64 checked = std::min(file->size(), FileContent::MaxSize);
    snippet.failure = checkRoomFor(FileRead::memoryForLoad(checked));
    if (snippet.failure)
        return snippet;
    // What it has grown by since is checked as it is met, counting what
    // is read already as taken.
    bool refused = false;
    Result<QByteArray> read = file->readAll(checked, [&](qint64 size, qint64 held) {
        const Failure failure = checkRoomFor(FileRead::memoryForLoad(size) - held);
        refused = failure.has_value();
        return failure;
    });
    snippet.replacesShown = !refused;
    if (read)
        snippet.bytes = std::move(*read);
    else
        snippet.failure = read.error();
    return snippet;
}
