#include "document/FormattedTextSink.h"

#include "document/LineGrouping.h"

#include <QColor>
#include <QTextDocument>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Only what the rich text sets, so that the rest comes from the document's
// default font.
QTextCharFormat toCharFormat(const RtfCharacterFormat &format)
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

// Gives `format` what of `font` names the font a layout asks for.
void takeFont(RtfCharacterFormat &format, const RtfCharacterFormat &font)
{
    format.family = font.family;
    format.fixedPitch = font.fixedPitch;
    format.halfPoints = font.halfPoints;
    format.bold = font.bold;
    format.italic = font.italic;
}

RtfCharacterFormat fontOf(const RtfCharacterFormat &format)
{
    RtfCharacterFormat font;
    takeFont(font, format);
    return font;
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

void FormattedTextSink::addText(QStringView text, const RtfCharacterFormat &format, bool lineSeparators)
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
int FormattedTextSink::formatIndex(const RtfCharacterFormat &format)
{
    // A document switches among a few formats, and a paragraph end parts
    // runs of one: most are found among those met lately. The hash's low
    // bits differ little between colours; its product's high ones do.
    Recent &recent = m_recent[quint64(FormatHash()(format)) * 0x9e3779b97f4a7c15u >> (64 - RecentBits)];
    if (!(recent.format == format))
        recent = {format, lookUp(format)};
    return recent.index;
}

int FormattedTextSink::lookUp(const RtfCharacterFormat &format)
{
    if (const auto found = m_indexes.find(format); found != m_indexes.end())
        return found->second;
    const int index = add(withKnownFont(format));
    // Formats that fall back to one before are found at once next time.
    if (m_indexes.size() < 2 * MaxFormats)
        m_indexes.emplace(format, index);
    return index;
}

int FormattedTextSink::add(const RtfCharacterFormat &format)
{
    static const RtfCharacterFormat plain;
    if (format == plain)
        return -1;
    if (const auto found = m_indexes.find(format); found != m_indexes.end())
        return found->second;
    if (size_t(m_result.formats.size()) >= MaxFormats)
        return -1;
    m_result.formats.append(toCharFormat(format));
    return m_indexes.emplace(format, int(m_result.formats.size() - 1)).first->second;
}

// Past MaxFonts, the font named before that is nearest: the same family
// first, then the nearest size, then the same weight, then the same slant.
RtfCharacterFormat FormattedTextSink::withKnownFont(const RtfCharacterFormat &format)
{
    const RtfCharacterFormat font = fontOf(format);
    if (std::find(m_fonts.begin(), m_fonts.end(), font) != m_fonts.end())
        return format;
    if (m_fonts.size() < MaxFonts) {
        m_fonts.push_back(font);
        return format;
    }
    const auto distance = [&font](const RtfCharacterFormat &known) {
        return quint64(known.family != font.family) << 40 | quint64(known.fixedPitch != font.fixedPitch) << 39
            | quint64(std::abs(qint64(known.halfPoints) - font.halfPoints)) << 2 | quint64(known.bold != font.bold) << 1
            | quint64(known.italic != font.italic);
    };
    const RtfCharacterFormat &nearest = *std::min_element(
        m_fonts.begin(), m_fonts.end(),
        [&](const RtfCharacterFormat &a, const RtfCharacterFormat &b) { return distance(a) < distance(b); });
    RtfCharacterFormat result = format;
    takeFont(result, nearest);
    return result;
}

// Cheap rather than thorough: a document has few formats, and a run rarely
// goes by without a lookup.
size_t FormattedTextSink::FormatHash::operator()(const RtfCharacterFormat &format) const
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
    endLine(alignment);
    if (!m_budget.startsParagraph()) {
        m_pending += QChar::LineSeparator;
        m_sharing = true;
    } else {
        align(m_paragraphStart, m_paragraphAlignment);
        m_pending += QChar::ParagraphSeparator;
        m_paragraphStart = m_inserted + int(m_pending.size());
        m_sharing = false;
    }
    m_lineStart = m_inserted + int(m_pending.size());
}

// The paragraphs the last lines get back take their own line's alignment.
void FormattedTextSink::finish(Qt::Alignment alignment)
{
    endLine(alignment);
    const auto ends = LineGrouping::endLastLines(m_pending, m_inserted, *m_cursor.document(), m_start, m_budget);
    insertPending();
    align(m_paragraphStart, m_paragraphAlignment);
    for (const qsizetype end : ends)
        align(int(end) + 1, lineAlignment(int(end) + 1));
}

// A paragraph of the text that shares the document's with the ones before
// it keeps its alignment for the layout to show; the document's paragraph
// takes its first one's.
void FormattedTextSink::endLine(Qt::Alignment alignment)
{
    if (!m_sharing)
        m_paragraphAlignment = alignment;
    if (alignment != m_lineAlignment)
        m_result.lineAlignments.push_back({m_lineStart, alignment});
    m_lineAlignment = alignment;
}

void FormattedTextSink::align(int paragraphStart, Qt::Alignment alignment)
{
    if (alignment)
        m_result.alignments.push_back({paragraphStart, alignment});
}

Qt::Alignment FormattedTextSink::lineAlignment(int lineStart) const
{
    const auto &changes = m_result.lineAlignments;
    const auto after =
        std::upper_bound(changes.begin(), changes.end(), lineStart,
                         [](int at, const HeldFormats::LineAlignment &change) { return at < change.position; });
    return after == changes.begin() ? Qt::Alignment() : std::prev(after)->alignment;
}

HeldFormats FormattedTextSink::take()
{
    return std::exchange(m_result, {});
}
