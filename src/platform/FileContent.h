#pragma once

#include <QByteArray>
#include <QString>

// A data file opened for reading. Failures carry the messages the user
// sees in the error box.
class FileContent
{
public:
    // Far more than any data file. A bigger file, or one that grows past it
    // while it is read, fails as a read error does rather than take all the
    // memory there is.
    static constexpr qsizetype MaxSize = qsizetype(512) << 20;

    // Throws AppError "Cannot open file "<full path>". <reason>".
    explicit FileContent(const QString &path);
    ~FileContent();

    FileContent(const FileContent &) = delete;
    FileContent &operator=(const FileContent &) = delete;

    // The whole content; throws AppError "Failed to Load Stream" when the
    // file opened but is no regular file, is too big or cannot be read.
    QByteArray readAll() const;

private:
    int m_descriptor = -1;
};
