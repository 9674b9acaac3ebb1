#include "platform/rtf/FormattedTextSink.h"

#include <QHashFunctions>
#include <utility>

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

// A document takes these for paragraph breaks, and CR LF for a single one,
// which would move every run after them.
bool breaksParagraph(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0xFDD0 || c == 0xFDD1 || c == QChar::ParagraphSeparator;
}

bool hasParagraphBreak(QStringView text)
{
    bool found = false;
    // No early exit, so that the loop vectorizes: text rarely has one.
    for (const QChar c : text)
        found |= breaksParagraph(c.unicode());
    return found;
}

// As line breaks they copy the same.
void appendAsLineBreaks(QString &to, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        to += breaksParagraph(c) ? QChar(QChar::LineSeparator) : QChar(c);
    }
}

} // namespace

void FormattedTextSink::addText(const QString &text, const RtfTextFormat &format)
{
    const qsizetype start = result_.text.size();
    if (hasParagraphBreak(text))
        appendAsLineBreaks(result_.text, text);
    else
        result_.text += text;
    const qsizetype length = result_.text.size() - start;

    const int index = formatIndex(format);
    if (index < 0)
        return;
    std::vector<FormattedText::Run> &runs = result_.runs;
    if (!runs.empty() && runs.back().format == index && runs.back().start + runs.back().length == start)
        runs.back().length += length;
    else
        runs.push_back({start, length, index});
}

// -1 for plain text and for formats past the limit.
int FormattedTextSink::formatIndex(const RtfTextFormat &format)
{
    if (format == RtfTextFormat())
        return -1;
    if (const auto found = indexes_.find(format); found != indexes_.end())
        return found->second;
    if (indexes_.size() >= MaxFormats)
        return -1;
    result_.formats.append(toCharFormat(format));
    return indexes_.emplace(format, int(result_.formats.size() - 1)).first->second;
}

size_t FormattedTextSink::FormatHash::operator()(const RtfTextFormat &format) const
{
    return qHashMulti(0, format.family, format.fixedPitch, format.halfPoints, format.bold, format.italic,
                      format.underline, format.strike, format.foreground.rgba(), format.background.rgba());
}

void FormattedTextSink::endParagraph(Qt::Alignment alignment)
{
    if (++breaks_ > MaxParagraphs && breaks_ % ParagraphsPerShared != 0) {
        result_.text += QChar::LineSeparator;
        return;
    }
    align(alignment);
    result_.text += QChar::ParagraphSeparator;
    ++paragraph_;
}

void FormattedTextSink::finish(Qt::Alignment alignment)
{
    align(alignment);
}

void FormattedTextSink::align(Qt::Alignment alignment)
{
    if (alignment)
        result_.alignments.push_back({paragraph_, alignment});
}

FormattedText FormattedTextSink::take()
{
    return std::exchange(result_, {});
}
