#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Reads a desktop entry the way a desktop does at logon. It is written apart
// from the program's writer, so a test passes only when both agree.
class DesktopEntryReader
{
public:
    explicit DesktopEntryReader(const QString &path);

    // The first problem met while reading, or empty when there was none.
    QString error() const;
    QStringList keys() const;
    // A string value with its escapes resolved.
    QString value(const QString &key) const;
    // Exec split into the program and its arguments; empty on a malformed
    // line, which error() then tells about.
    QStringList command();

private:
    void fail(const QString &problem);
    QString unescaped(const QString &raw);

    QHash<QString, QString> m_values;
    QString m_error;
};
