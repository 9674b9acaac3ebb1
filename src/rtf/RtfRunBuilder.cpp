#include "rtf/RtfRunBuilder.h"

#include "rtf/RtfSink.h"
#include "text/ParagraphEnds.h"

#include <QChar>
#include <algorithm>
#include <utility>

RtfRunBuilder::RtfRunBuilder(RtfSink &sink)
    : m_sink(sink)
    , m_run(2 * ChunkSize)
{
}

void RtfRunBuilder::beginRun(const RtfCharacterFormat &format)
{
    if (std::exchange(m_formatTouched, false) && !m_run.empty() && !(format == m_runFormat))
        flush();
    if (m_run.empty())
        m_runFormat = format;
    if (std::exchange(m_cellPending, false))
        m_run.push(u'\t');
}

// At most ChunkSize bytes, which the caller keeps to.
void RtfRunBuilder::addAscii(QByteArrayView ascii, const RtfCharacterFormat &format)
{
    Q_ASSERT(ascii.size() <= ChunkSize);
    startRun(format);
    char16_t *const out = m_run.extend(ascii.size());
    // Escaped CR and LF come as text too.
    unsigned breaks = 0;
    for (qsizetype i = 0; i < ascii.size(); ++i) {
        const char c = ascii[i];
        breaks |= unsigned(c == '\r') | unsigned(c == '\n');
        out[i] = char16_t(c);
    }
    m_runMayBreak |= breaks != 0;
    flushWhenFull();
}

void RtfRunBuilder::addCharacter(char16_t c, const RtfCharacterFormat &format)
{
    startRun(format);
    m_run.push(c);
    m_runMayBreak |= ParagraphEnds::isParagraphEnd(c);
    m_runSeparators |= c == QChar::LineSeparator;
    flushWhenFull();
}

// Longer text goes on in parts, which never part a surrogate pair.
void RtfRunBuilder::addText(QStringView text, const RtfCharacterFormat &format)
{
    startRun(format);
    while (!text.isEmpty()) {
        // Flushed at ChunkSize, so that there is room for more than a pair.
        Q_ASSERT(m_run.size() < ChunkSize);
        qsizetype part = std::min(text.size(), m_run.room());
        if (part < text.size() && part > 0 && text[part - 1].isHighSurrogate())
            --part;
        // Checked while copying, so that breakLines passes over only the
        // runs that need it.
        const char16_t *const from = text.utf16();
        char16_t *const to = m_run.extend(part);
        unsigned breaks = 0;
        unsigned separators = 0;
        for (qsizetype i = 0; i < part; ++i) {
            breaks |= unsigned(ParagraphEnds::isParagraphEnd(from[i]));
            separators |= unsigned(from[i] == QChar::LineSeparator);
            to[i] = from[i];
        }
        m_runMayBreak |= breaks != 0;
        m_runSeparators |= separators != 0;
        text = text.sliced(part);
        flushWhenFull();
    }
}

// At most ChunkSize units, which the caller keeps to.
char16_t *RtfRunBuilder::extend(qsizetype count, const RtfCharacterFormat &format)
{
    Q_ASSERT(count <= ChunkSize);
    startRun(format);
    return m_run.extend(count);
}

void RtfRunBuilder::keep(qsizetype written, qsizetype extended, bool lineBreaks)
{
    Q_ASSERT(written <= extended);
    m_runMayBreak |= lineBreaks;
    m_run.truncate(m_run.size() - (extended - written));
    flushWhenFull();
}

void RtfRunBuilder::endParagraph(Qt::Alignment alignment)
{
    m_cellPending = false;
    flush();
    m_sink.endParagraph(alignment);
}

void RtfRunBuilder::flush()
{
    if (m_run.empty())
        return;
    m_flushed += m_run.size();
    // What breakLines replaces becomes a line separator.
    const bool separators = std::exchange(m_runSeparators, false) || m_runMayBreak;
    if (std::exchange(m_runMayBreak, false))
        breakLines();
    if (m_pastDocument)
        dropControls();
    Q_ASSERT(std::none_of(m_run.data(), m_run.data() + m_run.size(), ParagraphEnds::isParagraphEnd));
    m_sink.addText(m_run.view(), m_runFormat, separators);
    m_run.clear();
}

void RtfRunBuilder::finish(Qt::Alignment alignment)
{
    flush();
    m_sink.finish(alignment);
}

void RtfRunBuilder::breakLines()
{
    // In place: what is written never passes what is read.
    char16_t *const units = m_run.data();
    const qsizetype size = m_run.size();
    qsizetype out = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const qsizetype end = ParagraphEnds::lengthAt(units, i, size);
        units[out++] = end ? char16_t(QChar::LineSeparator) : units[i];
        if (end == 2)
            ++i;
    }
    m_run.truncate(out);
}

// Line breaks are U+2028 by now.
void RtfRunBuilder::dropControls()
{
    const auto end = std::remove_if(m_run.data(), m_run.data() + m_run.size(), [](char16_t c) {
        return c < 0x20 && c != u'\t';
    });
    m_run.truncate(end - m_run.data());
}
