#pragma once

#include "system/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A data file opened for reading. Failures carry the messages the user
// sees in the error box.
class FileContent
{
public:
    // Far more than any data file. A bigger file, or one that grows past it
    // while it is read, fails as a read error does rather than take all the
    // memory there is.
    static constexpr qsizetype MaxSize = qsizetype(512) << 20;

    // Fails with "Cannot open file "<full path>". <reason>", the path as
    // messagePath shows it.
    static Result<FileContent> open(const QString &path);

    FileContent(FileContent &&other) noexcept;
    FileContent &operator=(FileContent &&) = delete;
    ~FileContent();

    // As the file system has it now; 0 when it cannot tell.
    qint64 size() const;

    // Asked before more is read than was checked: whether the content may
    // take `size` bytes in all, `held` of them in memory already.
    using GrowthCheck = std::function<Failure(qint64 size, qint64 held)>;

    // The whole content; fails with "Failed to Load Stream" when the file
    // is no regular file, is too big or cannot be read. Up to `checkedSize`
    // bytes are read as they are; a file that has grown past them is read
    // on only as far as `checkGrowth` allows, and fails with its failure.
    Result<QByteArray> readAll(qint64 checkedSize, const GrowthCheck &checkGrowth) const;

private:
    explicit FileContent(int descriptor);

    int m_descriptor;
};
