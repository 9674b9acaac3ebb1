#pragma once

#include "rtf/RtfColorTable.h"
#include "rtf/RtfControlWords.h"
#include "rtf/RtfFontTable.h"
#include "rtf/RtfGroupState.h"
#include "rtf/RtfTextFormat.h"
#include "rtf/UnitBuffer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <vector>

class RtfSink;
class RtfTokenizer;
struct RtfToken;

// Reads rich text into a sink: groups and the state they scope,
// destinations, code pages, Unicode escapes and the font and colour tables.
class RtfReader
{
public:
    // Groups opened deeper than this belong to the deepest one, so hostile
    // nesting costs no memory per level.
    static constexpr int MaxDepth = 1000;

    explicit RtfReader(RtfSink &sink);

    // Reads to the end of the input, then finishes the sink. A brace that
    // closes the outermost group before the end is taken for a stray one,
    // so that no text after it is lost. One reader reads one input.
    void read(QByteArrayView rtf);

private:
    void handle(const RtfToken &token);
    void text(QByteArrayView bytes);
    void textPiece(QByteArrayView bytes);
    void bodyText(QByteArrayView bytes);
    void gbkText(QByteArrayView bytes);
    void collect(QByteArrayView bytes);
    void decodeBytes(size_t count);
    void openGroup();
    void closeGroup();
    void controlWord(const RtfToken &token, bool starred);
    void controlSymbol(char symbol, bool groupStart);
    void destination(RtfControlWord::Action action);
    void toggle(RtfControlWord::Action action, bool on);
    void flag(RtfControlWord::Action action);
    void value(RtfControlWord::Action action, int parameter);
    void unicodeEscape(int value);
    void unicode(int value);
    void character(char16_t c);
    void bodyCharacter(char16_t c);
    void flushBytes();
    void dropHighSurrogate();
    void replaceHighSurrogate();
    void deliver(QStringView text);
    void route(QStringView text);
    void addBodyText(QStringView text);
    void startRun();
    void beginRun();
    void flushRun();
    void breakLines();
    void dropControls();
    void endParagraph();
    void finish();
    void selectFont(RtfGroupState &state, int number) const;
    void selectDefaultFont(RtfGroupState &state) const;
    int codePage() const;
    RtfGroupState &state()
    {
        Q_ASSERT(!stack_.empty());
        return stack_.back();
    }
    const RtfGroupState &state() const
    {
        Q_ASSERT(!stack_.empty());
        return stack_.back();
    }

    RtfSink &sink_;
    RtfTokenizer *tokenizer_ = nullptr; // while read runs
    std::vector<RtfGroupState> stack_;
    qsizetype overflow_ = 0; // groups opened past MaxDepth, not closed yet
    bool closed_ = false;    // the outermost group closed, nothing but blanks since
    bool tail_ = false;      // past the outermost group's closing brace
    bool star_ = false;      // the group starts with \*
    bool groupStart_ = false; // nothing read since the last '{'
    std::string bytes_;      // collected so that double-byte characters decode whole
    size_t complete_ = 0;    // of them, those up to the last character's end
    // Kept across braces: some writers put each half of a pair in a group
    // of its own.
    char16_t highSurrogate_ = 0;
    bool cellPending_ = false;
    // Flushed once it holds ChunkSize units; twice that leaves room for any
    // one piece of text added before.
    UnitBuffer run_;
    bool runMayBreak_ = false; // the run may hold characters breakLines replaces
    std::u16string decoded_;
    RtfTextFormat runFormat_;
    bool formatTouched_ = false; // the format may differ from the run's
    RtfFontTable fonts_;
    RtfColorTable colors_;
    std::optional<int> ansiCodePage_;
    int characterSetCodePage_ = 0; // of \mac, \pc or \pca
    std::optional<int> defaultFont_;
};
