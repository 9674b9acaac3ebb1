#pragma once

#include "platform/rtf/FormattedText.h"
#include "platform/rtf/RtfSink.h"
#include "platform/rtf/RtfTextFormat.h"

#include <unordered_map>

// Collects the text of rich text and the formats of its runs.
class FormattedTextSink final : public RtfSink
{
public:
    // Documents use few formats but switch between them often. Each one
    // costs a document memory for good, and hostile input may bring a new
    // one with every run: text in formats past this many is left plain.
    static constexpr size_t MaxFormats = 4096;

    // Each paragraph costs a document about a hundred bytes. Past this
    // many, paragraphs share one, parted by line separators.
    static constexpr int MaxParagraphs = 1 << 19;
    static constexpr int ParagraphsPerShared = 64;

    // Room for this many characters is taken at once, which spares copies
    // as the text grows; memory never written costs nothing.
    explicit FormattedTextSink(qsizetype expectedLength = 0);

    void addText(QStringView text, const RtfTextFormat &format) override;
    void endParagraph(Qt::Alignment alignment) override;
    void finish(Qt::Alignment alignment) override;

    FormattedText take();

private:
    int formatIndex(const RtfTextFormat &format);
    void align(Qt::Alignment alignment);

    FormattedText result_;
    struct FormatHash
    {
        size_t operator()(const RtfTextFormat &format) const;
    };
    std::unordered_map<RtfTextFormat, int, FormatHash> indexes_;
    qsizetype breaks_ = 0; // paragraph ends seen
    int paragraph_ = 0;    // of the document, which counts shared ones once
};
