#pragma once

#include "document/HeldFormats.h"
#include "document/ParagraphBudget.h"
#include "rtf/RtfCharacterFormat.h"
#include "rtf/RtfSink.h"

#include <QString>
#include <QTextCursor>
#include <array>
#include <unordered_map>
#include <vector>

// Puts the text of rich text into a document, a piece at a time, so that
// it is never held twice, and collects the formats of its runs.
class FormattedTextSink final : public RtfSink
{
public:
    // Documents use few formats but switch between them often. Each one
    // costs a document memory for good, and hostile input may bring a new
    // one with every run: text in formats past this many is left plain.
    static constexpr size_t MaxFormats = 4096;
    static_assert(MaxFormats <= FormatRuns::MaxFormat + 1);
    // The layout pays for a paragraph's runs times the fonts they name
    // (family, size, weight, slant), and past the toolkit's cache of fonts,
    // which held between 160 and 192 in trials, a paragraph of short runs
    // takes a second or more. Real documents name a handful; a format that
    // would name a font past this many takes the nearest one named before.
    static constexpr size_t MaxFonts = 64;

    // The text goes in at `at`; the caller makes that one edit.
    explicit FormattedTextSink(const QTextCursor &at);

    void addText(QStringView text, const RtfCharacterFormat &format, bool lineSeparators) override;
    void endParagraph(Qt::Alignment alignment) override;
    void finish(Qt::Alignment alignment) override;

    HeldFormats take();
    // Whether the text held line separators of its own, beside those that
    // join lines into a shared paragraph.
    bool textLineSeparators() const { return m_textLineSeparators; }

private:
    void insertPending();
    int formatIndex(const RtfCharacterFormat &format);
    int lookUp(const RtfCharacterFormat &format);
    int add(const RtfCharacterFormat &format);
    RtfCharacterFormat withKnownFont(const RtfCharacterFormat &format);
    void align(int paragraphStart, Qt::Alignment alignment);
    Qt::Alignment lineAlignment(int lineStart) const;
    void endLine(Qt::Alignment alignment);

    QTextCursor m_cursor; // where the text goes in the document
    int m_start;          // where it starts there
    QString m_pending;  // not in the document yet
    int m_inserted = 0; // characters put into the document
    HeldFormats m_result;
    struct FormatHash
    {
        size_t operator()(const RtfCharacterFormat &format) const;
    };
    // Keyed by family pointer too, which is read only while the reader
    // that owns it calls addText.
    std::unordered_map<RtfCharacterFormat, int, FormatHash> m_indexes;
    struct Recent
    {
        RtfCharacterFormat format; // plain,
        int index = -1;            // which has none
    };
    static constexpr int RecentBits = 6;
    std::array<Recent, size_t(1) << RecentBits> m_recent; // by hash
    std::vector<RtfCharacterFormat> m_fonts; // only their font's members set
    ParagraphBudget m_budget;
    bool m_textLineSeparators = false;
    // Where the document's current paragraph started, and the text's, which
    // may share it, and the alignment of the first one in the document's.
    int m_paragraphStart = 0;
    int m_lineStart = 0;
    bool m_sharing = false;
    Qt::Alignment m_paragraphAlignment;
    Qt::Alignment m_lineAlignment; // of the last line
};
