#include "ShownFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <set>
#include <utility>

namespace {

QString describe(const QTextCharFormat &format)
{
    QStringList parts;
    if (format.fontWeight() >= QFont::Bold)
        parts << QStringLiteral("bold");
    if (format.fontItalic())
        parts << QStringLiteral("italic");
    if (format.fontUnderline())
        parts << QStringLiteral("underline");
    if (format.fontStrikeOut())
        parts << QStringLiteral("strike");
    if (format.hasProperty(QTextFormat::FontPointSize))
        parts << QStringLiteral("size=%1").arg(format.fontPointSize());
    if (format.hasProperty(QTextFormat::FontFamilies))
        parts << QStringLiteral("family=") + format.fontFamilies().toStringList().join(u',');
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("colour=") + format.foreground().color().name();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("background=") + format.background().color().name();
    return parts.join(u' ');
}

} // namespace

QList<ShownPiece> shownPieces(const QTextDocument &document)
{
    QList<ShownPiece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // As a view does before it paints the paragraph.
        document.documentLayout()->blockBoundingRect(block);
        const int end = block.length() - 1;
        const QList<QTextLayout::FormatRange> ranges = block.textFormats() + block.layout()->formats();
        std::set<int> cuts{0, end};
        for (const QTextLayout::FormatRange &range : ranges)
            cuts.insert({range.start, range.start + range.length});
        for (auto cut = cuts.begin(); std::next(cut) != cuts.end() && *std::next(cut) <= end; ++cut) {
            ShownPiece piece;
            for (const QTextLayout::FormatRange &range : ranges) {
                if (range.start <= *cut && *cut < range.start + range.length)
                    piece.format.merge(range.format);
            }
            piece.text = block.text().mid(*cut, *std::next(cut) - *cut);
            pieces << piece;
        }
        if (block.next().isValid())
            pieces << ShownPiece{{}, QStringLiteral("\n")};
    }
    return pieces;
}

QStringList shownFormats(const QTextDocument &document)
{
    QStringList described;
    QString look;
    QString text;
    for (const ShownPiece &piece : shownPieces(document)) {
        const QString pieceLook = describe(piece.format);
        if (pieceLook != look && !text.isEmpty())
            described << look + QStringLiteral(" | ") + std::exchange(text, {});
        look = pieceLook;
        text += piece.text;
    }
    if (!text.isEmpty())
        described << look + QStringLiteral(" | ") + text;
    return described;
}
