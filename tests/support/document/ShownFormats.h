#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

// A piece of a document's text in one look, as a view paints it: the
// document's character format with the paragraph layout's formats over it,
// once the document's layout has laid the paragraph out.
struct ShownPiece
{
    QTextCharFormat format;
    QString text;
};

// Paragraph breaks come as pieces of their own, "\n" in a plain format.
QList<ShownPiece> shownPieces(const QTextDocument &document);

// The pieces described by what their formats set, as "bold size=12 | text",
// neighbours of the same look joined.
QStringList shownFormats(const QTextDocument &document);
