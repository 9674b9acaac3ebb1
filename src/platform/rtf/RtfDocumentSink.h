#pragma once

#include "platform/rtf/RtfSink.h"
#include "platform/rtf/RtfTextFormat.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <unordered_map>

class QTextDocument;

// Builds a Qt document from rich text, one insertion per run of text, in
// one edit, so that a view showing the document catches up once.
class RtfDocumentSink final : public RtfSink
{
public:
    // Documents use few formats but switch between them often. Each one
    // costs the document memory for good, and hostile input may bring a new
    // one with every run: text in formats past this many is left plain.
    static constexpr size_t MaxFormats = 4096;

    // Each paragraph costs the document about a hundred bytes. Past this
    // many, paragraphs share blocks, parted by line separators.
    static constexpr qsizetype MaxBlocks = qsizetype(1) << 19;
    static constexpr int ParagraphsPerSharedBlock = 64;

    explicit RtfDocumentSink(QTextDocument &document);
    ~RtfDocumentSink() override;

    RtfDocumentSink(const RtfDocumentSink &) = delete;
    RtfDocumentSink &operator=(const RtfDocumentSink &) = delete;

    void addText(const QString &text, const RtfTextFormat &format) override;
    void endParagraph(Qt::Alignment alignment) override;
    void finish(Qt::Alignment alignment) override;

private:
    const QTextCharFormat &charFormat(const RtfTextFormat &format);
    void setAlignment(Qt::Alignment alignment);

    QTextDocument &document_;
    const bool undoRedo_;
    QTextCursor cursor_;
    struct FormatHash
    {
        size_t operator()(const RtfTextFormat &format) const;
    };
    std::unordered_map<RtfTextFormat, QTextCharFormat, FormatHash> formats_;
    Qt::Alignment alignment_;
    qsizetype paragraphs_ = 0;
};
