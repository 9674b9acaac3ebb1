#pragma once

#include "rtf/RtfCharacterFormat.h"
#include "rtf/UnitBuffer.h"

#include <QByteArrayView>
#include <QStringView>
#include <qnamespace.h>

class RtfSink;

// Gathers body text into runs of one format and hands them to the sink,
// in pieces of about ChunkSize characters, so that the reader holds little
// more than the document it builds. Paragraph breaks inside the text
// become line breaks, which copy the same.
class RtfRunBuilder
{
public:
    static constexpr qsizetype ChunkSize = qsizetype(1) << 16;

    explicit RtfRunBuilder(RtfSink &sink);

    // The format may differ from the run's from now on.
    void formatChanged() { m_formatTouched = true; }
    // A tab goes in before the next text: a cell ended and another follows.
    void separateCell() { m_cellPending = true; }
    // Past the document's last brace the rest of the file may be anything;
    // its control characters would show as boxes and are left out.
    void leaveDocument() { m_pastDocument = true; }

    // Each adds text in `format`: ASCII bytes, one character, or text.
    void addAscii(QByteArrayView ascii, const RtfCharacterFormat &format);
    void addCharacter(char16_t c, const RtfCharacterFormat &format);
    void addText(QStringView text, const RtfCharacterFormat &format);
    // Room for `count` units in `format`, for a decoder to write into; it
    // then keeps what it wrote, saying whether that may hold CR, LF or a
    // line separator (the scan's \uN may bring one).
    char16_t *extend(qsizetype count, const RtfCharacterFormat &format);
    void keep(qsizetype written, qsizetype extended, bool lineBreaks);

    // Units of text added so far, cell separators among them; counted as
    // runs are flushed, so that adding text costs nothing more.
    qsizetype added() const { return m_flushed + m_run.size(); }

    // Ends the paragraph; a pending cell separator is dropped.
    void endParagraph(Qt::Alignment alignment);
    void flush();
    void finish(Qt::Alignment alignment);

private:
    void startRun(const RtfCharacterFormat &format)
    {
        // Comparing formats for every character would cost more than the
        // rest.
        if (m_formatTouched || m_cellPending || m_run.empty())
            beginRun(format);
    }
    void beginRun(const RtfCharacterFormat &format);
    void flushWhenFull()
    {
        if (m_run.size() >= ChunkSize)
            flush();
    }
    void breakLines();
    void dropControls();

    RtfSink &m_sink;
    // Flushed once it holds ChunkSize units; twice that leaves room for any
    // one piece of text added before.
    UnitBuffer m_run;
    RtfCharacterFormat m_runFormat;
    qsizetype m_flushed = 0;
    bool m_runMayBreak = false; // the run may hold characters breakLines replaces
    bool m_runSeparators = false; // the run may hold line separators as they are
    bool m_formatTouched = false;
    bool m_cellPending = false;
    bool m_pastDocument = false;
};
