#pragma once

#include "rtf/RtfCodePages.h"
#include "rtf/RtfColorTable.h"
#include "rtf/RtfControlWords.h"
#include "rtf/RtfFontTable.h"
#include "rtf/RtfGroupState.h"
#include "rtf/RtfRunBuilder.h"
#include "rtf/RtfTextDecoder.h"
#include "rtf/RtfTokenizer.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

class RtfSink;

// Reads rich text into a sink: groups and the state they scope,
// destinations and fields, code pages, Unicode escapes and the font and
// colour tables.
// The tokenizer reads the bytes, the decoder turns text into characters and
// the run builder gathers them for the sink.
class RtfReader
{
public:
    // Groups opened deeper than this belong to the deepest one, so hostile
    // nesting costs no memory per level: formatting there stays as it was
    // last set, but a destination that hides its text still hides it.
    static constexpr int MaxDepth = 1000;

    // Whether body text may go through the tokenizer's scan, where the
    // build has it, or all of it the reader's own path: the scan's results
    // must be the other's, which a fuzzer holds it to on every input.
    enum class Path { Scan, Own };

    explicit RtfReader(RtfSink &sink, Path path = Path::Scan);

    // Reads to the end of the input, then finishes the sink. A brace that
    // closes the outermost group before the end is taken for a stray one,
    // so that no text after it is lost. One reader reads one input.
    void read(QByteArrayView rtf);

private:
    // Dispatch: each token, then each control word by its kind.
    void readToken(const RtfToken &token);
    bool decodesInScan();
    void addScanned(const RtfToken &token);
    void addScannedUnits(qsizetype from, qsizetype to, bool lineBreaks);
    void openGroup();
    void closeGroup();
    void readControlWord(const RtfToken &token, bool starred);
    void applyWord(const RtfControlWord &word, bool hasParameter, int parameter);
    void readControlSymbol(char symbol, bool groupStart);
    void startDestination(RtfControlWord::Action action);
    void skipOverflowGroup();
    bool skipping() const { return m_overflowSkip > 0 || state().destination == RtfGroupState::Destination::Skipped; }
    // A toggle's, flag's or value's action: `on` for a toggle, `parameter`
    // for a value.
    void applyAction(RtfControlWord::Action action, bool on, int parameter);
    void readUnicodeEscape(int value);
    void addUnicode(int value);
    // Text, by destination.
    void readText(QByteArrayView bytes);
    void readBodyText(QByteArrayView bytes);
    void addCharacter(char16_t c);
    void collectBytes(QByteArrayView bytes);
    void flushBytes();
    void routeDecoded(QStringView text);
    void dropHighSurrogate();
    void routeText(QStringView text);
    void endParagraph();
    // Fields whose result is empty may show their instruction's text.
    void endField();
    void showFieldText(QStringView text, const RtfCharacterFormat &format);
    void finish();
    void selectFont(RtfGroupState &state, int number) const;
    void selectDefaultFont(RtfGroupState &state) const;
    // Units of text shown or put into an instruction so far, which tell
    // whether a field's result showed any.
    qsizetype shown() const { return m_runs.added() + m_instructionText; }
    RtfGroupState &state()
    {
        Q_ASSERT(!m_stack.empty());
        return m_stack.back();
    }
    const RtfGroupState &state() const
    {
        Q_ASSERT(!m_stack.empty());
        return m_stack.back();
    }

    // A field whose group is open. Its instruction gathers the results of
    // the fields nested in it, as Word evaluates them.
    struct OpenField
    {
        size_t depth = 0; // of its group: the stack's size with it on top
        QString instruction;
        qsizetype resultFrom = -1; // shown() when its result began
        // Of the last group in it that closed, mostly its result: what a
        // text from its instruction is shown in.
        RtfCharacterFormat format;
        int codePage = 0;
    };

    const Path m_path;
    RtfTokenizer *m_tokenizer = nullptr; // while read runs
    // What the tokenizer decodes itself, and where it writes it.
    static constexpr qsizetype MaxScannedWords = 256;
    RtfTokenizer::DecodedText m_scanText;
    std::unique_ptr<char16_t[]> m_scanned{new char16_t[size_t(RtfRunBuilder::ChunkSize)]};
    std::unique_ptr<RtfTokenizer::TextWord[]> m_scannedWords{new RtfTokenizer::TextWord[size_t(MaxScannedWords)]};
    // The code page and RtfCodePages::changes() the scan's table and fonts
    // are of.
    int m_scanCodePage = 0;
    int m_scanFontsOf = -1;
    std::vector<RtfGroupState> m_stack;
    qsizetype m_overflow = 0; // groups opened past MaxDepth, not closed yet
    // The group past MaxDepth, counted as m_overflow is, whose text is
    // skipped with all inside it; 0 for none.
    qsizetype m_overflowSkip = 0;
    std::vector<OpenField> m_fields;
    qsizetype m_instructionText = 0; // units put into instructions so far
    bool m_closed = false;           // the outermost group closed, nothing but blanks since
    bool m_star = false;             // the group starts with \*
    bool m_groupStart = false;       // nothing read since the last '{'
    RtfTextDecoder m_decoder;
    RtfRunBuilder m_runs;
    RtfFontTable m_fonts;
    RtfColorTable m_colors;
    RtfCodePages m_codePages{m_fonts};
};
