#include "platform/rtf/RtfDocumentSink.h"

#include <QHashFunctions>
#include <QTextBlockFormat>
#include <QTextDocument>

namespace {

// Only what the rich text sets, so that the rest comes from the document's
// default font.
QTextCharFormat toCharFormat(const RtfTextFormat &format)
{
    QTextCharFormat result;
    if (!format.family.isEmpty())
        result.setFontFamilies(QStringList{format.family});
    if (format.fixedPitch) {
        result.setFontFixedPitch(true);
        result.setFontStyleHint(QFont::TypeWriter);
    }
    if (format.halfPoints > 0)
        result.setFontPointSize(format.halfPoints / 2.0);
    if (format.bold)
        result.setFontWeight(QFont::Bold);
    if (format.italic)
        result.setFontItalic(true);
    if (format.underline)
        result.setFontUnderline(true);
    if (format.strike)
        result.setFontStrikeOut(true);
    if (format.foreground.isValid())
        result.setForeground(format.foreground);
    if (format.background.isValid())
        result.setBackground(format.background);
    return result;
}

} // namespace

RtfDocumentSink::RtfDocumentSink(QTextDocument &document)
    : document_(document)
    , undoRedo_(document.isUndoRedoEnabled())
    , cursor_(&document)
{
    // Undo records and change signals per insertion would cost more than
    // the insertions themselves.
    document_.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
}

RtfDocumentSink::~RtfDocumentSink()
{
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undoRedo_);
}

void RtfDocumentSink::addText(const QString &text, const RtfTextFormat &format)
{
    cursor_.insertText(text, charFormat(format));
}

const QTextCharFormat &RtfDocumentSink::charFormat(const RtfTextFormat &format)
{
    if (const auto found = formats_.find(format); found != formats_.end())
        return found->second;
    if (formats_.size() >= MaxFormats) {
        static const QTextCharFormat plain;
        return plain;
    }
    return formats_.emplace(format, toCharFormat(format)).first->second;
}

size_t RtfDocumentSink::FormatHash::operator()(const RtfTextFormat &format) const
{
    return qHashMulti(0, format.family, format.fixedPitch, format.halfPoints, format.bold, format.italic,
                      format.underline, format.strike, format.foreground.rgba(), format.background.rgba());
}

void RtfDocumentSink::endParagraph(Qt::Alignment alignment)
{
    if (++paragraphs_ > MaxBlocks && paragraphs_ % ParagraphsPerSharedBlock != 0) {
        cursor_.insertText(QString(QChar::LineSeparator));
        return;
    }
    setAlignment(alignment);
    cursor_.insertBlock();
}

void RtfDocumentSink::finish(Qt::Alignment alignment)
{
    setAlignment(alignment);
}

// A new block inherits the format of the one before, so only changes cost.
void RtfDocumentSink::setAlignment(Qt::Alignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    QTextBlockFormat format;
    if (alignment)
        format.setAlignment(alignment);
    cursor_.setBlockFormat(format);
}
