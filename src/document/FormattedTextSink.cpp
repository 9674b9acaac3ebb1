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
    : m_cursor(at)
    , m_start(at.position())
{
    m_pending.reserve(PieceLength + 1);
}

void FormattedTextSink::addText(QStringView text, const RtfTextFormat &format, bool lineSeparators)
{
    m_textLineSeparators |= lineSeparators;
    const int start = m_inserted + int(m_pending.size());
    const int length = int(text.size());
    m_pending += text;
    m_budget.add(length);
    if (m_pending.size() >= PieceLength)
        insertPending();

    m_result.runs.add(start, length, formatIndex(format));
}

void FormattedTextSink::insertPending()
{
    m_cursor.insertText(m_pending);
    m_inserted += int(m_pending.size());
    m_pending.truncate(0);
}

// -1 for plain text and for formats past the limit.
int FormattedTextSink::formatIndex(const RtfTextFormat &format)
{
    // A paragraph end parts runs of one format: the last one often comes
    // again.
    if (format == m_lastFormat)
        return m_lastIndex;
    m_lastFormat = format;
    m_lastIndex = lookUp(format);
    return m_lastIndex;
}

int FormattedTextSink::lookUp(const RtfTextFormat &format)
{
    static const RtfTextFormat plain;
    if (format == plain)
        return -1;
    if (const auto found = m_indexes.find(format); found != m_indexes.end())
        return found->second;
    if (m_indexes.size() >= MaxFormats)
        return -1;
    m_result.formats.append(toCharFormat(format));
    return m_indexes.emplace(format, int(m_result.formats.size() - 1)).first->second;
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
    if (!m_budget.startsParagraph()) {
        m_sharedEnd = m_inserted + int(m_pending.size());
        m_sharedAlignment = alignment;
        m_pending += QChar::LineSeparator;
        return;
    }
    m_sharedEnd = -1;
    align(alignment);
    m_pending += QChar::ParagraphSeparator;
    ++m_paragraph;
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
    if (m_sharedEnd < 0 || alignment == m_sharedAlignment)
        return;
    align(m_sharedAlignment);
    ++m_paragraph;
    m_budget.paragraphStarted();
    if (m_sharedEnd >= m_inserted) {
        m_pending[m_sharedEnd - m_inserted] = QChar::ParagraphSeparator;
    } else {
        QTextCursor end(m_cursor);
        end.setPosition(m_start + m_sharedEnd);
        end.setPosition(m_start + m_sharedEnd + 1, QTextCursor::KeepAnchor);
        end.insertBlock(QTextBlockFormat(), end.charFormat());
    }
    m_sharedEnd = -1;
}

void FormattedTextSink::align(Qt::Alignment alignment)
{
    if (alignment)
        m_result.alignments.push_back({m_paragraph, alignment});
}

TextFormats FormattedTextSink::take()
{
    return std::exchange(m_result, {});
}
