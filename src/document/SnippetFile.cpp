#include "document/SnippetFile.h"

#include "system/FileContent.h"
#include "system/MemoryRoom.h"

#include <algorithm>

SnippetFile loadSnippetFile(const QString &path)
{
    SnippetFile snippet;
    Result<FileContent> file = FileContent::open(path);
    if (!file) {
        snippet.failure = file.error();
        return snippet;
    }
    // Refused before anything is replaced, so that a view stays as it was.
    snippet.failure = MemoryRoom::checkRoomFor(SnippetFile::memoryForLoad(std::min(file->size(), FileContent::MaxSize)));
    if (snippet.failure)
        return snippet;
    snippet.replacesShown = true;
    Result<QByteArray> read = file->readAll();
    if (read)
        snippet.bytes = std::move(*read);
    else
        snippet.failure = read.error();
    return snippet;
}
