#pragma once

#include <QByteArray>
#include <QList>

// Lengths and offsets around those the scans take bytes in at once.
inline constexpr int paddings[] = {1, 7, 8, 9, 15, 16, 17, 31, 32, 33};

// The same document with its bytes at other offsets and a longer text
// among them that shows nothing: line breaks of the source before it, and
// hidden text after its first word; and line breaks after it, so that its
// own last bytes are no longer the input's last, which a scan leaves alone.
inline QList<QByteArray> paddedDocuments(const QByteArray &rtf)
{
    QList<QByteArray> documents;
    qsizetype header = rtf.startsWith("{\\rtf1") ? 6 : -1;
    if (header > 0 && rtf.size() > header && rtf[header] == ' ')
        ++header;
    const bool delimited =
        header > 0 && (header == 7 || (rtf.size() > header && (rtf[header] == '\\' || rtf[header] == '{')));
    for (const int n : paddings) {
        documents << QByteArray(n, '\n') + rtf;
        documents << rtf + QByteArray(n, '\n');
        if (delimited)
            documents << rtf.first(header) + "{\\v " + QByteArray(n, 'x') + "}" + rtf.sliced(header);
    }
    return documents;
}
