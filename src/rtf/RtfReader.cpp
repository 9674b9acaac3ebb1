#include "rtf/RtfReader.h"

#include "rtf/RtfFieldText.h"
#include "rtf/RtfTokenizer.h"
#include "text/ByteClass.h"
#include "text/CodePage.h"

#include <algorithm>
#include <utility>

namespace {

using Action = RtfControlWord::Action;
using Destination = RtfGroupState::Destination;

// Of a field's instruction, more than any whose text is shown needs.
constexpr qsizetype MaxInstruction = 1024;

constexpr qsizetype ChunkSize = RtfRunBuilder::ChunkSize;

constexpr char16_t ParagraphBreak = u'\u2029';
constexpr char16_t Replacement = u'\uFFFD';

// Without an early exit, so that it vectorizes.
bool isAscii(QByteArrayView bytes)
{
    unsigned char all = 0;
    for (const char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

bool isBlank(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return ByteClass::is(c, ByteClass::Blank); });
}

} // namespace

RtfReader::RtfReader(RtfSink &sink, Path path)
    : m_path(path)
    , m_runs(sink)
{
}

void RtfReader::read(QByteArrayView rtf)
{
    RtfTokenizer tokenizer(rtf);
    m_tokenizer = &tokenizer;
    m_scanText.out = m_scanned.get();
    m_scanText.room = ChunkSize;
    m_scanText.words = m_scannedWords.get();
    m_scanText.wordRoom = MaxScannedWords;
    // Each token made in place: assigning one from the next call would copy
    // it through memory just written, which stalls.
    for (;;) {
        tokenizer.decodeInto(decodesInScan() ? &m_scanText : nullptr);
        const RtfToken token = tokenizer.next();
        if (token.kind == RtfToken::Kind::End)
            break;
        readToken(token);
    }
    finish();
    m_tokenizer = nullptr;
}

void RtfReader::readToken(const RtfToken &token)
{
    using Kind = RtfToken::Kind;
    if (m_stack.empty() && token.kind != Kind::GroupOpen)
        return;
    if (m_closed) {
        // Blanks and more braces after the last one are no text; anything
        // else makes the closing brace a stray one.
        if (token.kind == Kind::GroupClose || (token.kind == Kind::Text && isBlank(token.data)))
            return;
        m_closed = false;
    }
    const bool starred = std::exchange(m_star, false);
    const bool groupStart = std::exchange(m_groupStart, false);
    if (token.kind == Kind::Text) {
        readText(token.data);
        return;
    }
    if (token.kind == Kind::Units) {
        addScanned(token);
        return;
    }

    flushBytes();
    switch (token.kind) {
    case Kind::GroupOpen:
        openGroup();
        break;
    case Kind::GroupClose:
        closeGroup();
        break;
    case Kind::ControlWord:
        readControlWord(token, starred);
        break;
    case Kind::ControlSymbol:
        readControlSymbol(token.data.front(), groupStart);
        break;
    case Kind::Binary: // never text
    case Kind::End:
    case Kind::Text:
    case Kind::Units:
        break;
    }
}

// Body text that needs nothing but its characters: code page 936's, or a
// code page's of one byte a character, with no bytes or surrogate waiting
// and no word pending that a text would change the meaning of. The plain
// twin reads all text itself.
bool RtfReader::decodesInScan()
{
    if constexpr (!ZENDRILO_FAST_SCAN)
        return false;
    if (m_path == Path::Own || m_stack.empty() || m_closed || m_star || m_overflowSkip > 0 || m_decoder.hasBytes()
        || m_decoder.hasHighSurrogate())
        return false;
    const RtfGroupState &current = state();
    if (current.destination != Destination::Body || current.hidden())
        return false;
    const int codePage = m_codePages.ofText(current);
    if (codePage != m_scanCodePage || m_codePages.changes() != m_scanFontsOf) {
        m_scanCodePage = codePage;
        m_scanFontsOf = m_codePages.changes();
        m_scanText.singleBytes = codePage == CodePage::Gbk ? nullptr : CodePage::singleByteTable(codePage);
        m_scanText.fonts = m_codePages.fontsKeeping(codePage);
    }
    if (codePage != CodePage::Gbk && !m_scanText.singleBytes)
        return false;
    m_scanText.unicodeSkip = current.unicodeSkip;
    return true;
}

// Each word where it fell among the units, as the reader's own path would
// have met it.
void RtfReader::addScanned(const RtfToken &token)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < token.words; ++i) {
        const RtfTokenizer::TextWord &word = m_scannedWords[size_t(i)];
        addScannedUnits(from, word.at, word.lineBreaks);
        applyWord(*word.word, word.hasParameter, word.parameter);
        from = word.at;
    }
    addScannedUnits(from, token.units, token.lineBreaks);
}

void RtfReader::addScannedUnits(qsizetype from, qsizetype to, bool lineBreaks)
{
    Q_ASSERT(from <= to && to <= ChunkSize);
    if (from == to)
        return;
    char16_t *const out = m_runs.extend(to - from, state().format);
    std::copy(m_scanned.get() + from, m_scanned.get() + to, out);
    m_runs.keep(to - from, to - from, lineBreaks);
}

void RtfReader::readText(QByteArrayView bytes)
{
    const Destination destination = state().destination;
    if (skipping() || (destination == Destination::Body && state().hidden()))
        return;
    for (qsizetype at = 0; at < bytes.size(); at += ChunkSize) {
        const QByteArrayView piece = bytes.sliced(at, std::min(ChunkSize, bytes.size() - at));
        if (destination == Destination::Body) {
            readBodyText(piece);
        } else if (m_decoder.hasBytes() || !isAscii(piece)) {
            collectBytes(piece);
        } else {
            dropHighSurrogate();
            routeText(QString::fromLatin1(piece));
        }
    }
}

// ASCII reads the same in every code page; only a pending lead byte, or a
// byte past ASCII, needs the bytes collected.
void RtfReader::readBodyText(QByteArrayView bytes)
{
    // A symbol font's bytes are its pictures, whatever the code page.
    if (m_decoder.hasBytes() || CodePage::isSymbolFont(state().codePage)) {
        collectBytes(bytes);
        return;
    }
    dropHighSurrogate();
    // Collecting and decoding would cost several times as much.
    if (m_codePages.ofText(state()) == CodePage::Gbk) {
        qsizetype read = 0;
        bool lineBreaks = false;
        char16_t *const out = m_runs.extend(bytes.size(), state().format);
        // Apart, as the decoder sets lineBreaks: arguments have no order.
        const qsizetype written = RtfTextDecoder::decodeGbkPairs(bytes, out, read, lineBreaks);
        m_runs.keep(written, bytes.size(), lineBreaks);
        if (read < bytes.size())
            collectBytes(bytes.sliced(read));
    } else if (isAscii(bytes)) {
        m_runs.addAscii(bytes, state().format);
    } else {
        collectBytes(bytes);
    }
}

void RtfReader::collectBytes(QByteArrayView bytes)
{
    if (m_decoder.collect(bytes))
        routeDecoded(m_decoder.decodeComplete(m_codePages.ofText(state())));
}

void RtfReader::flushBytes()
{
    if (m_decoder.hasBytes())
        routeDecoded(m_decoder.decodeAll(m_codePages.ofText(state())));
}

void RtfReader::routeDecoded(QStringView text)
{
    dropHighSurrogate();
    routeText(text);
}

void RtfReader::openGroup()
{
    m_groupStart = true;
    if (m_stack.empty()) {
        m_stack.emplace_back();
        return;
    }
    if (m_stack.size() >= size_t(MaxDepth)) {
        ++m_overflow;
        return;
    }
    RtfGroupState inner = m_stack.back();
    m_stack.push_back(std::move(inner));
}

void RtfReader::closeGroup()
{
    m_runs.formatChanged();
    if (m_overflow > 0) {
        if (m_overflow == m_overflowSkip)
            m_overflowSkip = 0;
        --m_overflow;
        return;
    }
    if (!m_fields.empty() && m_fields.back().depth == m_stack.size())
        endField();
    // The outermost state stays, for the last paragraph's alignment and for
    // any text after a stray brace.
    if (m_stack.size() == 1) {
        m_runs.flush();
        m_runs.leaveDocument();
        // Text after a stray brace is shown, whatever the document hid.
        state().hiddenText = false;
        state().deleted = false;
        m_closed = true;
        return;
    }

    const Destination closed = m_stack.back().destination;
    if (!m_fields.empty() && m_fields.back().depth == m_stack.size() - 1) {
        m_fields.back().format = m_stack.back().format;
        m_fields.back().codePage = m_stack.back().codePage;
    }
    m_stack.pop_back();
    if (closed == Destination::FontTable) {
        m_fonts.endEntry();
        // Text before any \f is in the default font, known only now.
        RtfGroupState &outer = state();
        if (outer.destination != Destination::FontTable && outer.font < 0)
            selectDefaultFont(outer);
    }
}

void RtfReader::readControlWord(const RtfToken &token, bool starred)
{
    const RtfGroupState &current = state();
    if (m_overflowSkip > 0
        || (current.destination == Destination::Skipped && !(current.unicodeAlternativeTo && token.data == "ud")))
        return;

    const RtfControlWord *const word = RtfControlWords::find(token.data);
    if (starred && (!word || word->kind != RtfControlWord::Kind::Destination)) {
        if (m_overflow > 0)
            skipOverflowGroup();
        else
            state().destination = Destination::Skipped;
        return;
    }
    if (word)
        applyWord(*word, token.hasParameter, token.parameter);
}

// Tests that mostly fail, then one dispatch by what the word does: which
// format word comes next no branch would predict.
void RtfReader::applyWord(const RtfControlWord &word, bool hasParameter, int parameter)
{
    using Kind = RtfControlWord::Kind;
    if (word.kind == Kind::Destination) {
        startDestination(word.action);
        return;
    }
    if (word.kind == Kind::Symbol) {
        addCharacter(word.character);
        return;
    }
    // A value needs its parameter; a toggle is on without one.
    if (word.kind == Kind::Value && !hasParameter)
        return;
    applyAction(word.action, !hasParameter || parameter != 0, parameter);
}

void RtfReader::readControlSymbol(char symbol, bool groupStart)
{
    if (skipping())
        return;

    switch (symbol) {
    case '*':
        // Only a group's first word can be its destination; writers put
        // \* before other words too, which then mean nothing.
        m_star = groupStart;
        break;
    case '\r':
    case '\n':
        addCharacter(ParagraphBreak);
        break;
    default:
        if (const int c = RtfLexis::symbolCharacter(symbol); c > 0)
            addCharacter(char16_t(c));
        break;
    }
}

void RtfReader::startDestination(Action action)
{
    // Past the depth limit the group has no state of its own to change:
    // what is not body text is skipped with the group; the rest reads on
    // as body text, \upr's two texts both.
    if (m_overflow > 0) {
        if (action == Action::FontTable || action == Action::ColorTable || action == Action::Skip
            || action == Action::FieldInstruction)
            skipOverflowGroup();
        return;
    }
    RtfGroupState &current = state();
    const bool shownText = current.destination == Destination::Body
            || current.destination == Destination::FieldInstruction;
    // The field's own group, and a part of it directly inside.
    const bool fieldGroup = !m_fields.empty() && m_fields.back().depth == m_stack.size();
    const bool fieldPart = !m_fields.empty() && m_fields.back().depth + 1 == m_stack.size();
    switch (action) {
    case Action::Field:
        if (shownText && !fieldGroup) {
            m_fields.emplace_back();
            m_fields.back().depth = m_stack.size();
        }
        break;
    case Action::FieldInstruction:
        if (shownText && fieldPart) {
            current.destination = Destination::FieldInstruction;
            current.field = int(m_fields.size()) - 1;
        } else {
            current.destination = Destination::Skipped;
        }
        break;
    // A field's visible text goes where the field's own would.
    case Action::FieldResult:
        if (fieldPart && m_fields.back().resultFrom < 0)
            m_fields.back().resultFrom = shown();
        break;
    case Action::FontTable:
        current.destination = Destination::FontTable;
        break;
    case Action::ColorTable:
        current.destination = Destination::ColorTable;
        break;
    case Action::Skip:
        current.destination = Destination::Skipped;
        break;
    // \upr holds the same text twice, for readers with and without \uN.
    case Action::AnsiAlternative:
        current.unicodeAlternativeTo = current.destination;
        current.destination = Destination::Skipped;
        break;
    case Action::UnicodeAlternative:
        if (current.unicodeAlternativeTo)
            current.destination = *std::exchange(current.unicodeAlternativeTo, std::nullopt);
        break;
    case Action::NestedTableProperties:
        current.nestedTableProperties = true;
        break;
    default:
        break;
    }
}

void RtfReader::skipOverflowGroup()
{
    if (m_overflowSkip == 0)
        m_overflowSkip = m_overflow;
}

void RtfReader::applyAction(Action action, bool on, int parameter)
{
    if (action != Action::Unicode)
        m_runs.formatChanged();
    RtfGroupState &current = state();
    const bool body = current.destination == Destination::Body;
    const bool fontTable = current.destination == Destination::FontTable;
    const bool colorTable = current.destination == Destination::ColorTable;
    switch (action) {
    case Action::Bold:
        current.format.bold = on;
        break;
    case Action::Italic:
        current.format.italic = on;
        break;
    case Action::Underline:
        current.format.underline = on;
        break;
    case Action::Strike:
        current.format.strike = on;
        break;
    case Action::Hidden:
        current.hiddenText = on;
        break;
    case Action::Deleted:
        current.deleted = on;
        break;
    case Action::UnderlineNone:
        current.format.underline = false;
        break;
    case Action::Plain:
        current.format = RtfCharacterFormat();
        current.hiddenText = false;
        current.deleted = false;
        current.font = -1;
        current.codePage = 0;
        selectDefaultFont(current);
        break;
    case Action::ParagraphDefaults:
        current.alignment = {};
        break;
    case Action::AlignLeft:
        current.alignment = Qt::AlignLeft;
        break;
    case Action::AlignCenter:
        current.alignment = Qt::AlignHCenter;
        break;
    case Action::AlignRight:
        current.alignment = Qt::AlignRight;
        break;
    case Action::AlignJustify:
        current.alignment = Qt::AlignJustify;
        break;
    case Action::Cell:
        // The tab goes in only when another cell follows in the row.
        if (body)
            m_runs.separateCell();
        break;
    case Action::Row:
        if (body)
            endParagraph();
        break;
    // Word ends each nested row inside its properties; the row's cells then
    // run on within the outer cell, one line as the outer row is.
    case Action::NestedRow:
        if (body && !current.nestedTableProperties)
            endParagraph();
        break;
    case Action::MacCodePage:
        m_codePages.setCharacterSet(10000);
        break;
    case Action::PcCodePage:
        m_codePages.setCharacterSet(437);
        break;
    case Action::PcaCodePage:
        m_codePages.setCharacterSet(850);
        break;
    case Action::FontModern:
        if (fontTable)
            m_fonts.setModern();
        break;
    case Action::FontSize:
        current.format.halfPoints = std::clamp(parameter, 0, RtfCharacterFormat::MaxHalfPoints);
        break;
    case Action::Font:
        if (fontTable)
            m_fonts.beginEntry(parameter);
        else
            selectFont(current, parameter);
        break;
    case Action::Foreground:
        if (parameter == 0)
            current.format.foreground = 0;
        else if (const std::optional<quint32> color = m_colors.find(parameter))
            current.format.foreground = *color;
        break;
    case Action::Background:
        if (parameter == 0)
            current.format.background = 0;
        else if (const std::optional<quint32> color = m_colors.find(parameter))
            current.format.background = *color;
        break;
    case Action::UnicodeSkip:
        current.unicodeSkip = std::max(parameter, 0);
        break;
    case Action::Unicode:
        readUnicodeEscape(parameter);
        break;
    case Action::AnsiCodePage:
        m_codePages.setAnsiCodePage(parameter);
        break;
    case Action::DefaultFont:
        m_codePages.setDefaultFont(parameter);
        break;
    case Action::FontCharset:
        if (fontTable)
            m_fonts.setCharset(parameter);
        break;
    case Action::FontCodePage:
        if (fontTable)
            m_fonts.setCodePage(parameter);
        break;
    case Action::FontPitch:
        if (fontTable)
            m_fonts.setPitch(parameter);
        break;
    case Action::Red:
        if (colorTable)
            m_colors.setRed(parameter);
        break;
    case Action::Green:
        if (colorTable)
            m_colors.setGreen(parameter);
        break;
    case Action::Blue:
        if (colorTable)
            m_colors.setBlue(parameter);
        break;
    default:
        break;
    }
}

// \uN and the fallback after it, which readers without \uN show instead.
void RtfReader::readUnicodeEscape(int value)
{
    addUnicode(value);
    m_tokenizer->skipUnits(state().unicodeSkip);
}

// \uN is a signed 16-bit unit; characters past the first plane come as a
// surrogate pair of two \u.
void RtfReader::addUnicode(int value)
{
    const char16_t unit = RtfLexis::unicodeUnit(value);
    if (QChar::isHighSurrogate(unit)) {
        dropHighSurrogate();
        m_decoder.holdHighSurrogate(unit);
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        const char16_t pair[2] = {m_decoder.takeHighSurrogate(), unit};
        if (pair[0] != 0)
            routeText(QStringView(pair, 2));
        else
            routeText(QStringView(&Replacement, 1));
        return;
    }
    // Word writes a symbol font's characters as private-use ones, U+F000
    // and the font's byte, which the font alone knows how to draw.
    if (unit >= 0xF020 && unit <= 0xF0FF && state().destination == Destination::Body
        && CodePage::isSymbolFont(state().codePage)) {
        const char byte = char(unit - 0xF000);
        dropHighSurrogate();
        routeText(CodePage::decode(QByteArrayView(&byte, 1), state().codePage));
        return;
    }
    if (unit != 0)
        addCharacter(unit);
}

void RtfReader::addCharacter(char16_t c)
{
    const bool body = state().destination == Destination::Body;
    // A hidden paragraph end joins its paragraph to the next, as in Word.
    if (body && state().hidden())
        return;
    if (c == ParagraphBreak) {
        if (body)
            endParagraph();
        return;
    }
    dropHighSurrogate();
    if (body)
        m_runs.addCharacter(c, state().format);
    else
        routeText(QStringView(&c, 1));
}

// A high surrogate that no low one follows is replaced. Checked before
// every text: mostly there is none.
void RtfReader::dropHighSurrogate()
{
    if (m_decoder.hasHighSurrogate()) {
        m_decoder.takeHighSurrogate();
        routeText(QStringView(&Replacement, 1));
    }
}

void RtfReader::routeText(QStringView text)
{
    switch (state().destination) {
    case Destination::Body:
        if (!state().hidden())
            m_runs.addText(text, state().format);
        break;
    case Destination::FieldInstruction: {
        QString &instruction = m_fields[size_t(state().field)].instruction;
        instruction += text.first(std::min(text.size(), std::max<qsizetype>(MaxInstruction - instruction.size(), 0)));
        m_instructionText += text.size();
        break;
    }
    case Destination::FontTable:
        m_fonts.addText(text);
        break;
    case Destination::ColorTable:
        m_colors.addText(text);
        break;
    case Destination::Skipped:
        break;
    }
}

void RtfReader::endParagraph()
{
    dropHighSurrogate();
    m_runs.endParagraph(state().alignment);
}

// Shown in the field's own group, before it closes.
void RtfReader::endField()
{
    const OpenField field = std::move(m_fields.back());
    m_fields.pop_back();
    if (field.resultFrom >= 0 && shown() != field.resultFrom)
        return;
    if (const std::optional<RtfFieldText> shownText =
            RtfFieldText::evaluate(field.instruction, field.format, field.codePage, m_fonts, m_codePages))
        showFieldText(shownText->text, shownText->format);
}

void RtfReader::showFieldText(QStringView text, const RtfCharacterFormat &format)
{
    dropHighSurrogate();
    const RtfGroupState &current = state();
    if (current.destination != Destination::Body) {
        routeText(text);
        return;
    }
    if (current.hidden())
        return;
    m_runs.formatChanged();
    m_runs.addText(text, format);
    m_runs.formatChanged();
}

void RtfReader::finish()
{
    if (m_stack.empty()) {
        m_runs.finish({});
        return;
    }
    flushBytes();
    dropHighSurrogate();
    m_runs.finish(state().alignment);
}

// An unknown font number leaves the current font as it is.
void RtfReader::selectFont(RtfGroupState &state, int number) const
{
    const RtfFont *font = m_fonts.find(number);
    if (!font)
        return;
    state.font = number;
    state.format.family = font->name;
    state.format.fixedPitch = font->fixedPitch;
    state.codePage = font->codePage;
}

void RtfReader::selectDefaultFont(RtfGroupState &state) const
{
    if (const std::optional<int> font = m_codePages.defaultFont())
        selectFont(state, *font);
}
