#include "rtf/RtfReader.h"

#include "text/CodePage.h"
#include "rtf/RtfSink.h"
#include "rtf/RtfTokenizer.h"

#include <algorithm>
#include <utility>

namespace {

using Action = RtfControlWord::Action;
using Destination = RtfGroupState::Destination;

// Word's largest font size, 1638 points.
constexpr int MaxHalfPoints = 3276;

// Text goes on to the sink in pieces of about this many characters, so
// that the reader holds little more than the document it builds.
constexpr qsizetype ChunkSize = qsizetype(1) << 16;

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
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// No code page has a byte below '0' inside a character, so a text can be
// decoded in parts cut after such a byte.
bool endsCharacter(char c)
{
    return static_cast<unsigned char>(c) < '0';
}

// A document takes these for paragraph breaks, and CR LF for a single one,
// which would move every run after them. Without branches, as it runs for
// every character that comes alone.
bool breaksParagraph(char16_t c)
{
    return unsigned(c == u'\n') | unsigned(c == u'\r') | unsigned((c & 0xFFFE) == 0xFDD0)
            | unsigned(c == ParagraphBreak);
}

} // namespace

// A high surrogate that no low one follows is replaced. Checked for every
// character: mostly there is none.
inline void RtfReader::dropHighSurrogate()
{
    if (highSurrogate_ != 0)
        replaceHighSurrogate();
}

// Ends the run when the format changed; a pending cell separator goes first.
// Called for every character: mostly none of that is due.
inline void RtfReader::startRun()
{
    // Comparing formats for every character would cost more than the rest.
    if (formatTouched_ || cellPending_ || run_.empty())
        beginRun();
}

void RtfReader::beginRun()
{
    const RtfTextFormat &format = state().format;
    if (std::exchange(formatTouched_, false) && !run_.empty() && !(format == runFormat_))
        flushRun();
    if (run_.empty())
        runFormat_ = format;
    if (std::exchange(cellPending_, false))
        run_.push(u'\t');
}

RtfReader::RtfReader(RtfSink &sink)
    : sink_(sink)
    , run_(2 * ChunkSize)
{
}

void RtfReader::read(QByteArrayView rtf)
{
    RtfTokenizer tokenizer(rtf);
    tokenizer_ = &tokenizer;
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::Kind::End; token = tokenizer.next())
        handle(token);
    finish();
    tokenizer_ = nullptr;
}

void RtfReader::handle(const RtfToken &token)
{
    using Kind = RtfToken::Kind;
    if (stack_.empty() && token.kind != Kind::GroupOpen)
        return;
    if (closed_) {
        // Blanks and more braces after the last one are no text; anything
        // else makes the closing brace a stray one.
        if (token.kind == Kind::GroupClose || (token.kind == Kind::Text && isBlank(token.data)))
            return;
        closed_ = false;
    }
    const bool starred = std::exchange(star_, false);
    const bool groupStart = std::exchange(groupStart_, false);
    if (token.kind == Kind::Text) {
        text(token.data);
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
        controlWord(token, starred);
        break;
    case Kind::ControlSymbol:
        controlSymbol(token.data.front(), groupStart);
        break;
    case Kind::Binary: // never text
    case Kind::End:
    case Kind::Text:
        break;
    }
}

void RtfReader::text(QByteArrayView bytes)
{
    if (state().destination == Destination::Skipped)
        return;
    for (qsizetype at = 0; at < bytes.size(); at += ChunkSize)
        textPiece(bytes.sliced(at, std::min(ChunkSize, bytes.size() - at)));
}

void RtfReader::textPiece(QByteArrayView bytes)
{
    if (state().destination == Destination::Body) {
        bodyText(bytes);
        return;
    }
    if (!bytes_.empty() || !isAscii(bytes)) {
        collect(bytes);
        return;
    }
    dropHighSurrogate();
    route(QString::fromLatin1(bytes));
}

// ASCII reads the same in every code page; only a pending lead byte, or a
// byte past ASCII, needs the bytes collected.
void RtfReader::bodyText(QByteArrayView bytes)
{
    // The Symbol font's letters are Greek.
    if (!bytes_.empty() || state().codePage == CodePage::Symbol) {
        collect(bytes);
        return;
    }
    if (!isAscii(bytes)) {
        if (codePage() == CodePage::Gbk)
            gbkText(bytes);
        else
            collect(bytes);
        return;
    }
    dropHighSurrogate();
    startRun();
    char16_t *const out = run_.extend(bytes.size());
    // Escaped CR and LF come as text too.
    unsigned breaks = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        breaks |= unsigned(c == '\r') | unsigned(c == '\n');
        out[i] = char16_t(c);
    }
    runMayBreak_ |= breaks != 0;
    if (run_.size() >= ChunkSize)
        flushRun();
}

// Most Chinese rich text: ASCII and whole pairs go straight into the run,
// as collecting and decoding them would cost several times as much. From
// the first byte of anything else on, the bytes are collected.
void RtfReader::gbkText(QByteArrayView bytes)
{
    dropHighSurrogate();
    startRun();
    const qsizetype size = run_.size();
    char16_t *const out = run_.extend(bytes.size());
    qsizetype written = 0;
    unsigned breaks = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            breaks |= unsigned(c == '\r') | unsigned(c == '\n');
            out[written++] = c;
            ++i;
            continue;
        }
        const char16_t pair = i + 1 < bytes.size() ? CodePage::gbkPair(c, uchar(bytes[i + 1])) : 0;
        if (pair == 0)
            break;
        out[written++] = pair;
        i += 2;
    }
    run_.truncate(size + written);
    runMayBreak_ |= breaks != 0;
    if (i < bytes.size())
        collect(bytes.sliced(i));
    else if (run_.size() >= ChunkSize)
        flushRun();
}

void RtfReader::collect(QByteArrayView bytes)
{
    const size_t collected = bytes_.size();
    bytes_.append(bytes.data(), size_t(bytes.size()));
    for (size_t end = bytes_.size(); end > collected; --end) {
        if (endsCharacter(bytes_[end - 1])) {
            complete_ = end;
            break;
        }
    }
    // A long text is decoded as it comes, so that it is not held twice.
    if (bytes_.size() >= size_t(ChunkSize) && complete_ > 0)
        decodeBytes(complete_);
}

// Decodes the first `count` collected bytes and passes their text on.
void RtfReader::decodeBytes(size_t count)
{
    Q_ASSERT(count <= bytes_.size());
    const QByteArrayView bytes(bytes_.data(), qsizetype(count));
    dropHighSurrogate();
    if (state().destination == Destination::Body) {
        decoded_.clear();
        CodePage::decode(bytes, codePage(), decoded_);
        addBodyText(decoded_);
    } else {
        route(CodePage::decode(bytes, codePage()));
    }
    if (count == bytes_.size())
        bytes_.clear();
    else
        bytes_.erase(0, count);
    complete_ = 0;
}

void RtfReader::openGroup()
{
    groupStart_ = true;
    if (stack_.empty()) {
        stack_.emplace_back();
        return;
    }
    if (stack_.size() >= size_t(MaxDepth)) {
        ++overflow_;
        return;
    }
    RtfGroupState inner = stack_.back();
    stack_.push_back(std::move(inner));
}

void RtfReader::closeGroup()
{
    formatTouched_ = true;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    // The outermost state stays, for the last paragraph's alignment and for
    // any text after a stray brace.
    if (stack_.size() == 1) {
        flushRun();
        closed_ = true;
        tail_ = true;
        return;
    }

    const Destination closed = stack_.back().destination;
    stack_.pop_back();
    if (closed == Destination::FontTable) {
        fonts_.endEntry();
        // Text before any \f is in the default font, known only now.
        RtfGroupState &outer = state();
        if (outer.destination != Destination::FontTable && outer.font < 0)
            selectDefaultFont(outer);
    }
}

void RtfReader::controlWord(const RtfToken &token, bool starred)
{
    const RtfGroupState &current = state();
    if (current.destination == Destination::Skipped && !(current.unicodeAlternativeTo && token.data == "ud"))
        return;

    const RtfControlWord *const word = RtfControlWords::find(token.data);
    if (starred && (!word || word->kind != RtfControlWord::Kind::Destination)) {
        // Past the depth limit the group is the deepest one, which must not
        // lose the rest of its text.
        if (overflow_ == 0)
            state().destination = Destination::Skipped;
        return;
    }
    if (!word)
        return;

    switch (word->kind) {
    case RtfControlWord::Kind::Destination:
        destination(word->action);
        break;
    case RtfControlWord::Kind::Symbol:
        character(word->character);
        break;
    case RtfControlWord::Kind::Toggle:
        toggle(word->action, !token.hasParameter || token.parameter != 0);
        break;
    case RtfControlWord::Kind::Flag:
        flag(word->action);
        break;
    case RtfControlWord::Kind::Value:
        if (token.hasParameter)
            value(word->action, token.parameter);
        break;
    }
}

void RtfReader::controlSymbol(char symbol, bool groupStart)
{
    if (state().destination == Destination::Skipped)
        return;

    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        character(char16_t(symbol));
        break;
    case '~':
        character(u'\u00A0');
        break;
    case '_':
        character(u'\u2011');
        break;
    case '*':
        // Only a group's first word can be its destination; writers put
        // \* before other words too, which then mean nothing.
        star_ = groupStart;
        break;
    case '\r':
    case '\n':
        character(ParagraphBreak);
        break;
    default: // '-', an optional hyphen, among others: the layout breaks lines
        break;
    }
}

void RtfReader::destination(Action action)
{
    // Past the depth limit the group is the deepest one; see controlWord.
    if (overflow_ > 0)
        return;
    RtfGroupState &current = state();
    switch (action) {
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
    case Action::FieldResult: // a field's visible text is body text
    default:
        break;
    }
}

void RtfReader::toggle(Action action, bool on)
{
    formatTouched_ = true;
    RtfTextFormat &format = state().format;
    switch (action) {
    case Action::Bold:
        format.bold = on;
        break;
    case Action::Italic:
        format.italic = on;
        break;
    case Action::Underline:
        format.underline = on;
        break;
    case Action::Strike:
        format.strike = on;
        break;
    default:
        break;
    }
}

void RtfReader::flag(Action action)
{
    formatTouched_ = true;
    RtfGroupState &current = state();
    const bool body = current.destination == Destination::Body;
    switch (action) {
    case Action::UnderlineNone:
        current.format.underline = false;
        break;
    case Action::Plain:
        current.format = RtfTextFormat();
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
            cellPending_ = true;
        break;
    case Action::Row:
        if (body)
            endParagraph();
        break;
    case Action::MacCodePage:
        characterSetCodePage_ = 10000;
        break;
    case Action::PcCodePage:
        characterSetCodePage_ = 437;
        break;
    case Action::PcaCodePage:
        characterSetCodePage_ = 850;
        break;
    case Action::FontModern:
        if (current.destination == Destination::FontTable)
            fonts_.setModern();
        break;
    default:
        break;
    }
}

void RtfReader::value(Action action, int parameter)
{
    if (action != Action::Unicode)
        formatTouched_ = true;
    RtfGroupState &current = state();
    const bool fontTable = current.destination == Destination::FontTable;
    const bool colorTable = current.destination == Destination::ColorTable;
    switch (action) {
    case Action::FontSize:
        current.format.halfPoints = std::clamp(parameter, 0, MaxHalfPoints);
        break;
    case Action::Font:
        if (fontTable)
            fonts_.beginEntry(parameter);
        else
            selectFont(current, parameter);
        break;
    case Action::Foreground:
        if (parameter == 0)
            current.format.foreground = 0;
        else if (const std::optional<QRgb> color = colors_.find(parameter))
            current.format.foreground = *color;
        break;
    case Action::Background:
        if (parameter == 0)
            current.format.background = 0;
        else if (const std::optional<QRgb> color = colors_.find(parameter))
            current.format.background = *color;
        break;
    case Action::UnicodeSkip:
        current.unicodeSkip = std::max(parameter, 0);
        break;
    case Action::Unicode:
        unicodeEscape(parameter);
        break;
    case Action::AnsiCodePage:
        // The header names it once; taking only the first keeps hostile
        // input from opening a converter for every number it can think of.
        // Symbol is a font's, never a document's.
        if (parameter > 0 && parameter != CodePage::Symbol && !ansiCodePage_)
            ansiCodePage_ = parameter;
        break;
    case Action::DefaultFont:
        defaultFont_ = parameter;
        break;
    case Action::FontCharset:
        if (fontTable)
            fonts_.setCharset(parameter);
        break;
    case Action::FontCodePage:
        if (fontTable)
            fonts_.setCodePage(parameter);
        break;
    case Action::FontPitch:
        if (fontTable)
            fonts_.setPitch(parameter);
        break;
    case Action::Red:
        if (colorTable)
            colors_.setRed(parameter);
        break;
    case Action::Green:
        if (colorTable)
            colors_.setGreen(parameter);
        break;
    case Action::Blue:
        if (colorTable)
            colors_.setBlue(parameter);
        break;
    default:
        break;
    }
}

// \uN and the fallback after it, which readers without \uN show instead.
void RtfReader::unicodeEscape(int value)
{
    unicode(value);
    tokenizer_->skipUnits(state().unicodeSkip);
}

// \uN is a signed 16-bit unit; characters past the first plane come as a
// surrogate pair of two \u.
void RtfReader::unicode(int value)
{
    if (value < 0)
        value += 65536;
    const char16_t unit = value >= 0 && value <= 0xFFFF ? char16_t(value) : Replacement;
    if (QChar::isHighSurrogate(unit)) {
        dropHighSurrogate();
        highSurrogate_ = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        const char16_t pair[2] = {std::exchange(highSurrogate_, 0), unit};
        if (pair[0] != 0)
            route(QStringView(pair, 2));
        else
            route(QStringView(&Replacement, 1));
        return;
    }
    if (unit != 0)
        character(unit);
}

void RtfReader::character(char16_t c)
{
    const bool body = state().destination == Destination::Body;
    if (c == ParagraphBreak) {
        if (body)
            endParagraph();
    } else if (body) {
        bodyCharacter(c);
    } else {
        deliver(QStringView(&c, 1));
    }
}

void RtfReader::bodyCharacter(char16_t c)
{
    dropHighSurrogate();
    startRun();
    run_.push(c);
    runMayBreak_ |= breaksParagraph(c);
    if (run_.size() >= ChunkSize)
        flushRun();
}

void RtfReader::flushBytes()
{
    if (!bytes_.empty())
        decodeBytes(bytes_.size());
}

void RtfReader::replaceHighSurrogate()
{
    highSurrogate_ = 0;
    route(QStringView(&Replacement, 1));
}

void RtfReader::deliver(QStringView text)
{
    dropHighSurrogate();
    route(text);
}

void RtfReader::route(QStringView text)
{
    switch (state().destination) {
    case Destination::Body:
        addBodyText(text);
        break;
    case Destination::FontTable:
        fonts_.addText(text);
        break;
    case Destination::ColorTable:
        colors_.addText(text);
        break;
    case Destination::Skipped:
        break;
    }
}

// Longer text goes on in parts, which never part a surrogate pair.
void RtfReader::addBodyText(QStringView text)
{
    startRun();
    while (!text.isEmpty()) {
        // Flushed at ChunkSize, so that there is room for more than a pair.
        Q_ASSERT(run_.size() < ChunkSize);
        qsizetype part = std::min(text.size(), run_.room());
        if (part < text.size() && part > 0 && text[part - 1].isHighSurrogate())
            --part;
        // Checked while copying, so that breakLines passes over only the
        // runs that need it.
        const char16_t *const from = text.utf16();
        char16_t *const to = run_.extend(part);
        unsigned breaks = 0;
        for (qsizetype i = 0; i < part; ++i) {
            breaks |= unsigned(breaksParagraph(from[i]));
            to[i] = from[i];
        }
        runMayBreak_ |= breaks != 0;
        text = text.sliced(part);
        if (run_.size() >= ChunkSize)
            flushRun();
    }
}

void RtfReader::flushRun()
{
    if (run_.empty())
        return;
    if (std::exchange(runMayBreak_, false))
        breakLines();
    if (tail_)
        dropControls();
    sink_.addText(run_.view(), runFormat_);
    run_.clear();
}

// Paragraph breaks inside text become line breaks, which copy the same.
void RtfReader::breakLines()
{
    // In place: what is written never passes what is read.
    char16_t *const units = run_.data();
    const qsizetype size = run_.size();
    qsizetype out = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c == u'\r' && i + 1 < size && units[i + 1] == u'\n')
            continue;
        units[out++] = breaksParagraph(c) ? char16_t(QChar::LineSeparator) : c;
    }
    run_.truncate(out);
}

// Past the last brace the rest of the file may be anything; its control
// characters would show as boxes. Line breaks are U+2028 by now.
void RtfReader::dropControls()
{
    const auto end = std::remove_if(run_.data(), run_.data() + run_.size(), [](char16_t c) {
        return c < 0x20 && c != u'\t';
    });
    run_.truncate(end - run_.data());
}

void RtfReader::endParagraph()
{
    dropHighSurrogate();
    cellPending_ = false;
    flushRun();
    sink_.endParagraph(state().alignment);
}

void RtfReader::finish()
{
    if (stack_.empty()) {
        sink_.finish({});
        return;
    }
    flushBytes();
    dropHighSurrogate();
    flushRun();
    sink_.finish(state().alignment);
}

// An unknown font number leaves the current font as it is.
void RtfReader::selectFont(RtfGroupState &state, int number) const
{
    const RtfFont *font = fonts_.find(number);
    if (!font)
        return;
    state.font = number;
    state.format.family = font->name;
    state.format.fixedPitch = font->fixedPitch;
    state.codePage = font->codePage;
}

void RtfReader::selectDefaultFont(RtfGroupState &state) const
{
    if (defaultFont_)
        selectFont(state, *defaultFont_);
}

// The current font's charset, else the default font's, else \ansicpg,
// else the character set of \mac, \pc or \pca. Symbol is only for text in
// the Symbol font: its name and the text of other fonts are letters.
int RtfReader::codePage() const
{
    const RtfGroupState &current = state();
    if (current.destination == Destination::Body && current.codePage == CodePage::Symbol)
        return CodePage::Symbol;
    int codePage = current.destination == Destination::FontTable ? fonts_.entryCodePage()
                                                                   : current.codePage;
    if (codePage == 0 && defaultFont_) {
        if (const RtfFont *font = fonts_.find(*defaultFont_))
            codePage = font->codePage;
    }
    if (codePage == CodePage::Symbol)
        codePage = 0;
    if (codePage == 0)
        codePage = ansiCodePage_.value_or(characterSetCodePage_);
    return codePage == 0 ? CodePage::Western : codePage;
}
