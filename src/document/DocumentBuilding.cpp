#include "document/DocumentBuilding.h"

#include "document/LineGrouping.h"
#include "document/LongParagraphs.h"
#include "document/ParagraphBudget.h"
#include "document/RichText.h"
#include "text/PlainText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Plain text goes into the document in pieces of about this many bytes.
constexpr qsizetype PieceBytes = qsizetype(1) << 20;

// Exactly the one character: deleting the character after the cursor would
// take marks that combine with it along, and find them by laying out the
// whole paragraph, however long.
void removeStandIn(QTextCursor &edit)
{
    edit.setPosition(0);
    edit.setPosition(1, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
}

} // namespace

BuiltDocument buildDocument(QByteArray bytes, QTextDocument &document, HeldFormats::Placement placement)
{
    Q_ASSERT(document.characterCount() == 2); // the stand-in and the paragraph end
    BuiltDocument snippet;
    QTextCursor edit(&document);
    edit.movePosition(QTextCursor::End);
    edit.beginEditBlock();
    bool lineSeparators = false;
    if (RichText::isRichText(bytes)) {
        RichText::Read read = RichText::read(bytes, edit, placement);
        snippet.formats = std::move(read.formats);
        lineSeparators = read.lineSeparators;
    } else {
        // The document holds its own copy, a piece at a time, so the text
        // is never held whole twice.
        ParagraphBudget budget;
        const int start = edit.position();
        qsizetype inserted = 0;
        PlainText::decodeInPieces(bytes, PieceBytes, [&](QString piece, bool last) {
            lineSeparators |= LineGrouping::groupLines(piece, budget);
            if (last)
                LineGrouping::endLastLines(piece, inserted, document, start, budget);
            inserted += piece.size();
            edit.insertText(piece);
        });
    }
    bytes = QByteArray();
    removeStandIn(edit);
    snippet.continuations = LongParagraphs::split(document, lineSeparators);
    edit.endEditBlock();
    return snippet;
}
