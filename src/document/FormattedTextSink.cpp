#include "document/FormattedTextSink.h"

#include <QColor>
#include <QTextDocument>
#include <utility>

namespace {

// Only what the rich text sets, so that the rest comes from the document's
// default font.
QTextCharFormat toCharFormat(const RtfTextFormat &format)
{
    QTextCharFormat result;
    if (format.family)
        result.setFontFamilies(QStringList{*format.family});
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
    if (format.foreground != 0)
        result.setForeground(QColor::fromRgba(format.foreground));
    if (format.background != 0)
        result.setBackground(QColor::fromRgba(format.background));
    return result;
}

// The text goes into the document in pieces of about this many
// characters.
constexpr qsizetype PieceLength = qsizetype(1) << 16;

} // namespace

FormattedTextSink::FormattedTextSink(const QTextCursor &at)
    : cursor_(at)
    , start_(at.position())
{
    pending_.reserve(PieceLength + 1);
}

void FormattedTextSink::addText(QStringView text, const RtfTextFormat &format)
{
    const int start = inserted_ + int(pending_.size());
    const int length = int(text.size());
    pending_ += text;
    budget_.add(length);
    if (pending_.size() >= PieceLength)
        insertPending();

    result_.runs.add(start, length, formatIndex(format));
}

void FormattedTextSink::insertPending()
{
    cursor_.insertText(pending_);
    inserted_ += int(pending_.size());
    pending_.truncate(0);
}

// -1 for plain text and for formats past the limit.
int FormattedTextSink::formatIndex(const RtfTextFormat &format)
{
    // A paragraph end parts runs of one format: the last one often comes
    // again.
    if (format == lastFormat_)
        return lastIndex_;
    lastFormat_ = format;
    lastIndex_ = lookUp(format);
    return lastIndex_;
}

int FormattedTextSink::lookUp(const RtfTextFormat &format)
{
    static const RtfTextFormat plain;
    if (format == plain)
        return -1;
    if (const auto found = indexes_.find(format); found != indexes_.end())
        return found->second;
    if (indexes_.size() >= MaxFormats)
        return -1;
    result_.formats.append(toCharFormat(format));
    return indexes_.emplace(format, int(result_.formats.size() - 1)).first->second;
}

// Cheap rather than thorough: a document has few formats, and a run rarely
// goes by without a lookup.
size_t FormattedTextSink::FormatHash::operator()(const RtfTextFormat &format) const
{
    size_t hash = std::hash<const QString *>()(format.family);
    hash = hash * 31 + size_t(format.halfPoints);
    hash = hash * 31 + (size_t(format.fixedPitch) | size_t(format.bold) << 1 | size_t(format.italic) << 2
                        | size_t(format.underline) << 3 | size_t(format.strike) << 4);
    hash = hash * 31 + format.foreground;
    return hash * 31 + format.background;
}

void FormattedTextSink::endParagraph(Qt::Alignment alignment)
{
    startOnAlignment(alignment);
    if (!budget_.startsParagraph()) {
        sharedEnd_ = inserted_ + int(pending_.size());
        sharedAlignment_ = alignment;
        pending_ += QChar::LineSeparator;
        return;
    }
    sharedEnd_ = -1;
    align(alignment);
    pending_ += QChar::ParagraphSeparator;
    ++paragraph_;
}

void FormattedTextSink::finish(Qt::Alignment alignment)
{
    startOnAlignment(alignment);
    insertPending();
    align(alignment);
}

// A paragraph that shares with the ones before it but is aligned another
// way takes the line end before it for a paragraph end of its own.
void FormattedTextSink::startOnAlignment(Qt::Alignment alignment)
{
    if (sharedEnd_ < 0 || alignment == sharedAlignment_)
        return;
    align(sharedAlignment_);
    ++paragraph_;
    budget_.paragraphStarted();
    if (sharedEnd_ >= inserted_) {
        pending_[sharedEnd_ - inserted_] = QChar::ParagraphSeparator;
    } else {
        QTextCursor end(cursor_);
        end.setPosition(start_ + sharedEnd_);
        end.setPosition(start_ + sharedEnd_ + 1, QTextCursor::KeepAnchor);
        end.insertBlock(QTextBlockFormat(), end.charFormat());
    }
    sharedEnd_ = -1;
}

void FormattedTextSink::align(Qt::Alignment alignment)
{
    if (alignment)
        result_.alignments.push_back({paragraph_, alignment});
}

TextFormats FormattedTextSink::take()
{
    return std::exchange(result_, {});
}
