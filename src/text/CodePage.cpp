#include "text/CodePage.h"
#include "text/MacJapanese.h"
#include "text/ParagraphEnds.h"
#include "text/SymbolEncoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

std::array<const char16_t *, 256> CodePage::Detail::filledGbkRows{};

namespace {

struct NamedConverter
{
    int codePage;
    const char *name;
};

// The code pages that iconv knows by another name than CPn.
constexpr std::array<NamedConverter, 8> namedConverters = {{
    {10000, "MACINTOSH"},
    // CP932 rather than plain Shift_JIS, whose 0x5C and 0x7E are ¥ and ‾:
    // code needs its backslashes and tildes.
    {10001, "CP932"},
    {10002, "CP950"},
    {10003, "EUC-KR"},
    {10008, "EUC-CN"},
    {1361, "JOHAB"},
    {20127, "ASCII"},
    {65001, "UTF-8"},
}};

QByteArray iconvName(int codePage)
{
    for (const NamedConverter &named : namedConverters) {
        if (named.codePage == codePage)
            return named.name;
    }
    return "CP" + QByteArray::number(codePage);
}

bool isShiftJisLead(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isShiftJisTrail(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Apple's Big5 and GB2312 leave 0xFD to 0xFF to single bytes.
bool isAppleLead(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xFC;
}

bool isAppleKoreanLead(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xFD;
}

bool isBig5Trail(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

bool isEucTrail(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xFE;
}

// Apple's double-byte code pages: the lead bytes of their pairs, and the
// characters where Apple departs from the character set each is built on
// (JAPANESE.TXT, CHINTRAD.TXT, KOREAN.TXT, CHINSIMP.TXT): the single bytes
// it adds, and in Mac Japanese the pairs it maps as JIS does where Windows
// takes fullwidth forms. Any other byte past ASCII that is no lead byte has
// no character, except Mac Japanese's half-width katakana.
struct AppleCharacter
{
    quint16 code; // a single byte, or a lead and a trail byte
    char16_t character;
};

using AppleCharacters = std::array<AppleCharacter, 12>; // a zero code ends them

constexpr AppleCharacters japaneseCharacters = {{
    {0x80, u'\\'},
    {0xA0, u'\u00A0'},
    {0xFD, u'\u00A9'},
    {0xFE, u'\u2122'},
    {0xFF, u'\u2026'},
    {0x815C, u'\u2014'},
    {0x8160, u'\u301C'},
    {0x8161, u'\u2016'},
    {0x817C, u'\u2212'},
    {0x8191, u'\u00A2'},
    {0x8192, u'\u00A3'},
    {0x81CA, u'\u00AC'},
}};
constexpr AppleCharacters traditionalChineseCharacters = {
    {{0x80, u'\\'}, {0xA0, u'\u00A0'}, {0xFD, u'\u00A9'}, {0xFE, u'\u2122'}, {0xFF, u'\u2026'}}};
constexpr AppleCharacters koreanCharacters = {
    {{0x80, u'\u00A0'}, {0x81, u'\u20A9'}, {0x82, u'\u2014'}, {0x83, u'\u00A9'}, {0xFE, u'\u2122'}, {0xFF, u'\u2026'}}};
constexpr AppleCharacters simplifiedChineseCharacters = {
    {{0x80, u'\u00FC'}, {0xA0, u'\u00A0'}, {0xFD, u'\u00A9'}, {0xFE, u'\u2122'}, {0xFF, u'\u2026'}}};

struct ApplePage
{
    int codePage;
    bool (*isLead)(unsigned char);
    bool (*isTrail)(unsigned char);
    bool halfWidthKana; // 0xA1 to 0xDF, single bytes of Shift_JIS
    const AppleCharacters &characters;
};

constexpr std::array<ApplePage, 4> applePages = {{
    {10001, isShiftJisLead, isShiftJisTrail, true, japaneseCharacters},
    {10002, isAppleLead, isBig5Trail, false, traditionalChineseCharacters},
    {10003, isAppleKoreanLead, isEucTrail, false, koreanCharacters},
    {10008, isAppleLead, isEucTrail, false, simplifiedChineseCharacters},
}};

const ApplePage *applePage(int codePage)
{
    for (const ApplePage &page : applePages) {
        if (page.codePage == codePage)
            return &page;
    }
    return nullptr;
}

char16_t appleCharacter(const ApplePage &page, quint16 code)
{
    for (const AppleCharacter &own : page.characters) {
        if (own.code == code)
            return own.character;
    }
    return 0;
}

// The byte's own character; 0 where the character set it is built on reads
// the byte, U+FFFD where neither has one.
char16_t appleSingle(const ApplePage &page, unsigned char byte)
{
    if (byte < 0x80 || (page.halfWidthKana && byte >= 0xA1 && byte <= 0xDF))
        return 0;
    const char16_t own = appleCharacter(page, byte);
    return own ? own : u'\uFFFD';
}

// Converters are costly to open, so each direction and code page gets one
// for the life of the program. Only the GUI thread converts text.
iconv_t converter(int codePage, bool decoding)
{
    struct Cache : std::map<std::pair<int, bool>, iconv_t>
    {
        ~Cache()
        {
            for (const auto &[key, handle] : *this) {
                if (handle != iconv_t(-1))
                    iconv_close(handle);
            }
        }
    };
    static Cache cache;
    const auto key = std::make_pair(codePage, decoding);
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const QByteArray name = iconvName(codePage);
    const iconv_t handle = decoding ? iconv_open("UTF-16LE", name.constData())
                                    : iconv_open(name.constData(), "UTF-16LE");
    cache.emplace(key, handle);
    return handle;
}

iconv_t decoderFor(int codePage)
{
    const iconv_t handle = converter(codePage, true);
    if (handle != iconv_t(-1) || codePage == CodePage::Western)
        return handle;
    return converter(CodePage::Western, true);
}

constexpr char16_t Replacement = 0xFFFD;
// Table marks; code page 936 has neither as a character.
constexpr char16_t LeadByte = 0xFFFE;
constexpr char16_t Unmapped = 0xFFFF;

using ByteTable = std::array<char16_t, 256>;

// Code page 936's user-defined areas, which glibc leaves out; Windows gives
// them Private Use characters in this order.
struct UserArea
{
    unsigned char firstLead, lastLead, firstTrail, lastTrail;
    char16_t first;
    int rowSize() const { return lastTrail - firstTrail + 1 - (firstTrail < 0x7F && lastTrail > 0x7F); }
};
constexpr std::array<UserArea, 3> userAreas = {{
    {0xAA, 0xAF, 0xA1, 0xFE, 0xE000},
    {0xF8, 0xFE, 0xA1, 0xFE, 0xE234},
    // 0x7F is never a trail byte.
    {0xA1, 0xA7, 0x40, 0xA0, 0xE4C6},
}};

char16_t userDefined(unsigned char lead, unsigned char trail)
{
    for (const UserArea &area : userAreas) {
        if (lead < area.firstLead || lead > area.lastLead || trail < area.firstTrail
            || trail > area.lastTrail || trail == 0x7F)
            continue;
        const int column = trail - area.firstTrail - (trail > 0x7F && area.firstTrail < 0x7F);
        return char16_t(area.first + (lead - area.firstLead) * area.rowSize() + column);
    }
    return 0;
}

// The bytes of a Private Use character in a user-defined area, if it is one.
std::optional<std::array<char, 2>> userDefinedBytes(char16_t unit)
{
    for (const UserArea &area : userAreas) {
        const int size = (area.lastLead - area.firstLead + 1) * area.rowSize();
        const int index = unit - area.first;
        if (index < 0 || index >= size)
            continue;
        int trail = area.firstTrail + index % area.rowSize();
        if (area.firstTrail < 0x7F && trail >= 0x7F)
            ++trail;
        return std::array<char, 2>{char(area.firstLead + index / area.rowSize()), char(trail)};
    }
    return std::nullopt;
}

// The character that one or two bytes alone make, LeadByte when they are
// the start of a longer one, else Unmapped.
char16_t decodeAlone(iconv_t handle, const char *bytes, size_t size)
{
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char16_t units[2];
    char *in = const_cast<char *>(bytes);
    size_t inLeft = size;
    char *out = reinterpret_cast<char *>(units);
    size_t outLeft = sizeof units;
    if (iconv(handle, &in, &inLeft, &out, &outLeft) == size_t(-1))
        return errno == EINVAL ? LeadByte : Unmapped;
    return inLeft == 0 && outLeft == sizeof units - sizeof(char16_t) ? units[0] : Unmapped;
}

// A call into iconv per character costs far more than the character, so
// code page 936 decodes by tables that iconv fills: the single bytes at
// once, the row of each lead byte when text first uses it.
const ByteTable &gbkSingles()
{
    static const ByteTable singles = [] {
        const iconv_t handle = converter(CodePage::Gbk, true);
        ByteTable table;
        for (int byte = 0; byte < 256; ++byte) {
            const char single = char(byte);
            table[size_t(byte)] = decodeAlone(handle, &single, 1);
        }
        return table;
    }();
    return singles;
}

// Filled as text first uses each; looked up once per character, so
// without the guard a function-local static would take.
std::array<std::unique_ptr<ByteTable>, 256> gbkRows;

const ByteTable &fillGbkRow(unsigned char lead)
{
    const iconv_t handle = converter(CodePage::Gbk, true);
    auto row = std::make_unique<ByteTable>();
    for (int trail = 0; trail < 256; ++trail) {
        const char pair[2] = {char(lead), char(trail)};
        const char16_t unit = decodeAlone(handle, pair, 2);
        const char16_t user = userDefined(lead, uchar(trail));
        (*row)[size_t(trail)] = user ? user : unit == LeadByte ? Unmapped : unit;
    }
    CodePage::Detail::filledGbkRows[lead] = row->data();
    gbkRows[lead] = std::move(row);
    return *gbkRows[lead];
}

const ByteTable &gbkRow(unsigned char lead)
{
    const ByteTable *const row = gbkRows[lead].get();
    return row ? *row : fillGbkRow(lead);
}

bool hasGbkTables()
{
    static const bool tables = converter(CodePage::Gbk, true) != iconv_t(-1);
    return tables;
}

char16_t *unitsOf(QString &text)
{
    return reinterpret_cast<char16_t *>(text.data());
}

char16_t *unitsOf(std::u16string &text)
{
    return text.data();
}

// Same result as the converter loop in decodeInto.
template<typename Text>
void decodeGbk(QByteArrayView bytes, Text &to)
{
    const ByteTable &singles = gbkSingles();
    const qsizetype before = qsizetype(to.size());
    to.resize(before + bytes.size());
    char16_t *const start = unitsOf(to) + before;
    char16_t *out = start;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = in + bytes.size();
    while (in < end) {
        char16_t unit = singles[*in];
        if (unit == LeadByte) {
            unit = end - in > 1 ? gbkRow(*in)[in[1]] : Unmapped;
            if (unit != Unmapped) {
                *out++ = unit;
                in += 2;
                continue;
            }
        }
        // An invalid or cut-off sequence: one replacement, then go on after
        // its first byte.
        *out++ = unit == Unmapped ? Replacement : unit;
        ++in;
    }
    to.resize(before + (out - start));
}

template<typename Text>
void decodeByConverter(QByteArrayView bytes, int codePage, Text &to);

SymbolFont symbolFontOf(int codePage)
{
    switch (codePage) {
    case CodePage::Wingdings:
        return SymbolFont::Wingdings;
    case CodePage::Wingdings2:
        return SymbolFont::Wingdings2;
    case CodePage::Wingdings3:
        return SymbolFont::Wingdings3;
    case CodePage::Webdings:
        return SymbolFont::Webdings;
    case CodePage::ZapfDingbats:
        return SymbolFont::ZapfDingbats;
    default:
        return SymbolFont::Symbol;
    }
}

template<typename Text>
void decodeSymbolFont(QByteArrayView bytes, int codePage, Text &to)
{
    const SymbolFont font = symbolFontOf(codePage);
    // Many of the pictures take a surrogate pair.
    const qsizetype before = qsizetype(to.size());
    to.resize(before + 2 * bytes.size());
    char16_t *out = unitsOf(to) + before;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters keep their meaning, as in every other code page.
        const char32_t character = byte < 0x20     ? char32_t(byte)
            : codePage == CodePage::SymbolFontCode ? 0xF000u + byte
                                                   : symbolFontCharacter(font, byte);
        if (QChar::requiresSurrogates(character)) {
            *out++ = QChar::highSurrogate(character);
            *out++ = QChar::lowSurrogate(character);
        } else {
            *out++ = char16_t(character);
        }
    }
    to.resize(out - unitsOf(to));
}

// The runs that the character set beneath reads go to its converter whole,
// so that a pair is never cut.
template<typename Text>
void decodeApple(QByteArrayView bytes, const ApplePage &page, Text &to)
{
    qsizetype start = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const auto next = at + 1 < bytes.size() ? static_cast<unsigned char>(bytes[at + 1]) : 0;
        const bool pair = page.isLead(byte) && page.isTrail(next);
        const auto japanese = pair && page.codePage == 10001 ? MacJapanese::pairCharacters(quint16(byte << 8 | next))
                                                             : MacJapanese::Characters{};
        if (japanese.size > 0) {
            decodeByConverter(bytes.sliced(start, at - start), page.codePage, to);
            for (qsizetype i = 0; i < japanese.size; ++i)
                to.push_back(japanese.units[size_t(i)]);
            at += 2;
            start = at;
            continue;
        }
        const char16_t own = pair ? appleCharacter(page, quint16(byte << 8 | next))
            : page.isLead(byte)   ? 0
                                  : appleSingle(page, byte);
        const qsizetype size = pair ? 2 : 1;
        if (own == 0) {
            at += size;
            continue;
        }
        decodeByConverter(bytes.sliced(start, at - start), page.codePage, to);
        to.push_back(own);
        at += size;
        start = at;
    }
    decodeByConverter(bytes.sliced(start), page.codePage, to);
}

template<typename Text>
void decodeInto(QByteArrayView bytes, int codePage, Text &to)
{
    if (bytes.isEmpty())
        return;
    // Rich text decodes a character or two at a time, mostly in this code
    // page: its tables need no converter once filled.
    if (codePage == CodePage::Gbk && hasGbkTables()) {
        decodeGbk(bytes, to);
        return;
    }
    if (CodePage::isSymbolFont(codePage)) {
        decodeSymbolFont(bytes, codePage, to);
        return;
    }
    if (const ApplePage *page = applePage(codePage)) {
        decodeApple(bytes, *page, to);
        return;
    }
    decodeByConverter(bytes, codePage, to);
}

template<typename Text>
void decodeByConverter(QByteArrayView bytes, int codePage, Text &to)
{
    if (bytes.isEmpty())
        return;
    const qsizetype before = qsizetype(to.size());
    // No code page yields more UTF-16 units than it has bytes, plus one
    // replacement per byte in the worst case.
    to.resize(before + bytes.size());
    const iconv_t handle = decoderFor(codePage);
    if (handle == iconv_t(-1)) {
        std::transform(bytes.begin(), bytes.end(), unitsOf(to) + before,
                       [](char c) { return char16_t(static_cast<unsigned char>(c)); });
        return;
    }
    iconv(handle, nullptr, nullptr, nullptr, nullptr);

    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *out = reinterpret_cast<char *>(unitsOf(to) + before);
    size_t outLeft = size_t(bytes.size()) * sizeof(char16_t);
    const auto grow = [&] {
        const qsizetype written = qsizetype(to.size()) - qsizetype(outLeft / sizeof(char16_t));
        to.resize(qsizetype(to.size()) + qsizetype(inLeft) + 16);
        out = reinterpret_cast<char *>(unitsOf(to) + written);
        outLeft = size_t(qsizetype(to.size()) - written) * sizeof(char16_t);
    };
    // The converters of code pages 1255 and 1258 hold a letter back in case
    // a combining mark follows; this hands it over.
    const auto flush = [&] {
        while (iconv(handle, nullptr, nullptr, &out, &outLeft) == size_t(-1) && errno == E2BIG)
            grow();
    };
    while (inLeft > 0) {
        if (iconv(handle, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // An invalid or cut-off sequence: one replacement, after what came
        // before it, then go on after its first byte.
        flush();
        if (outLeft < sizeof(char16_t))
            grow();
        memcpy(out, &Replacement, sizeof Replacement);
        out += sizeof Replacement;
        outLeft -= sizeof Replacement;
        ++in;
        --inLeft;
    }
    flush();
    to.resize(qsizetype(to.size()) - qsizetype(outLeft / sizeof(char16_t)));
}

// Appends the bytes of `run` to `to`; false if some character has none.
bool encodeRun(iconv_t handle, QStringView run, QByteArray &to)
{
    if (run.isEmpty())
        return true;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    const qsizetype before = to.size();
    to.resize(before + run.size() * 4 + 4);
    char *in = reinterpret_cast<char *>(const_cast<QChar *>(run.data()));
    size_t inLeft = size_t(run.size()) * sizeof(char16_t);
    char *out = to.data() + before;
    size_t outLeft = size_t(to.size() - before);
    if (iconv(handle, &in, &inLeft, &out, &outLeft) == size_t(-1))
        return false;
    to.truncate(to.size() - qsizetype(outLeft));
    return true;
}

} // namespace

QList<int> CodePage::namedCodePages()
{
    QList<int> codePages;
    for (const NamedConverter &named : namedConverters)
        codePages << named.codePage;
    for (const ApplePage &page : applePages) {
        if (!codePages.contains(page.codePage))
            codePages << page.codePage;
    }
    return codePages;
}

QString CodePage::decode(QByteArrayView bytes, int codePage)
{
    QString result;
    decodeInto(bytes, codePage, result);
    return result;
}

void CodePage::decode(QByteArrayView bytes, int codePage, std::u16string &to)
{
    decodeInto(bytes, codePage, to);
}

char16_t CodePage::Detail::fillGbkPair(unsigned char lead, unsigned char trail)
{
    if (!hasGbkTables() || gbkSingles()[lead] != LeadByte)
        return 0;
    const char16_t unit = fillGbkRow(lead)[trail];
    return unit == Unmapped ? 0 : unit;
}

const char16_t *CodePage::singleByteTable(int codePage)
{
    static std::map<int, std::unique_ptr<ByteTable>> tables;
    const auto found = tables.find(codePage);
    if (found != tables.end())
        return found->second ? found->second->data() : nullptr;
    // Code pages whose bytes glibc reads one at a time, each alone: 1255
    // and 1258 join a letter and the mark after it, and others keep state.
    static constexpr std::array oneByte = {437,   737,   775,   850,   852,   855,   857,   860,   861,   862,
                                           863,   864,   865,   866,   869,   874,   1250,  1251,  1252,  1253,
                                           1254,  1256,  1257,  10000, 20866, 21866, 28591, 28592, 28593, 28594,
                                           28595, 28596, 28597, 28598, 28599, 28603, 28605};
    auto table = std::make_unique<ByteTable>();
    table->fill(0);
    bool any = false;
    if (std::find(oneByte.begin(), oneByte.end(), codePage) != oneByte.end()) {
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char alone = char(byte);
            const QString text = decode(QByteArrayView(&alone, 1), codePage);
            // Nothing that ends a line or is half a pair: the reader's own
            // path takes those.
            if (text.size() != 1 || text[0] == QChar::ReplacementCharacter || text[0].isSurrogate()
                || ParagraphEnds::isParagraphEnd(text[0].unicode()) || text[0] == QChar::LineSeparator)
                continue;
            (*table)[size_t(byte)] = text[0].unicode();
            any = true;
        }
    }
    const auto added = tables.emplace(codePage, any ? std::move(table) : nullptr).first;
    return added->second ? added->second->data() : nullptr;
}

std::optional<QByteArray> CodePage::encode(QStringView text, int codePage)
{
    const iconv_t handle = converter(codePage, false);
    if (handle == iconv_t(-1))
        return std::nullopt;
    QByteArray result;
    result.reserve(text.size() * 2);
    // glibc has no bytes for the user-defined areas, so runs between their
    // characters go to iconv and the characters themselves by table.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const auto user = codePage == Gbk && i < text.size()
                              ? userDefinedBytes(text[i].unicode())
                              : std::nullopt;
        if (!user && i < text.size())
            continue;
        if (!encodeRun(handle, text.mid(start, i - start), result))
            return std::nullopt;
        if (user)
            result.append(user->data(), 2);
        start = i + 1;
    }
    return result;
}
