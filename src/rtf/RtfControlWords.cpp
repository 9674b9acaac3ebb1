#include "rtf/RtfControlWords.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using K = RtfControlWord::Kind;
using A = RtfControlWord::Action;

struct Entry
{
    std::string_view name;
    RtfControlWord word;
};

// In order of name, each once. The skipped destinations hold no body
// text; writers emit many of them without \*, so the star alone is no guide.
constexpr std::array words = std::to_array<Entry>({
    {"aftncn", {K::Destination, A::Skip}},
    {"aftnsep", {K::Destination, A::Skip}},
    {"aftnsepc", {K::Destination, A::Skip}},
    {"annotation", {K::Destination, A::Skip}},
    {"ansicpg", {K::Value, A::AnsiCodePage}},
    {"atnauthor", {K::Destination, A::Skip}},
    {"atndate", {K::Destination, A::Skip}},
    {"atnicn", {K::Destination, A::Skip}},
    {"atnid", {K::Destination, A::Skip}},
    {"atnparent", {K::Destination, A::Skip}},
    {"atnref", {K::Destination, A::Skip}},
    {"atntime", {K::Destination, A::Skip}},
    {"atrfend", {K::Destination, A::Skip}},
    {"atrfstart", {K::Destination, A::Skip}},
    {"author", {K::Destination, A::Skip}},
    {"b", {K::Toggle, A::Bold}},
    {"background", {K::Destination, A::Skip}},
    {"bkmkend", {K::Destination, A::Skip}},
    {"bkmkstart", {K::Destination, A::Skip}},
    {"blipuid", {K::Destination, A::Skip}},
    {"blue", {K::Value, A::Blue}},
    {"bullet", {K::Symbol, A::Character, u'\u2022'}},
    {"buptim", {K::Destination, A::Skip}},
    {"category", {K::Destination, A::Skip}},
    {"cb", {K::Value, A::Background}},
    {"cell", {K::Flag, A::Cell}},
    {"cf", {K::Value, A::Foreground}},
    {"colorschememapping", {K::Destination, A::Skip}},
    {"colortbl", {K::Destination, A::ColorTable}},
    {"comment", {K::Destination, A::Skip}},
    {"company", {K::Destination, A::Skip}},
    {"cpg", {K::Value, A::FontCodePage}},
    {"creatim", {K::Destination, A::Skip}},
    {"datafield", {K::Destination, A::Skip}},
    {"datastore", {K::Destination, A::Skip}},
    {"defchp", {K::Destination, A::Skip}},
    {"deff", {K::Value, A::DefaultFont}},
    {"defpap", {K::Destination, A::Skip}},
    {"deleted", {K::Toggle, A::Deleted}},
    {"do", {K::Destination, A::Skip}},
    {"doccomm", {K::Destination, A::Skip}},
    {"docvar", {K::Destination, A::Skip}},
    {"dptxbxtext", {K::Destination, A::Skip}},
    {"ebcend", {K::Destination, A::Skip}},
    {"ebcstart", {K::Destination, A::Skip}},
    {"emdash", {K::Symbol, A::Character, u'\u2014'}},
    {"emspace", {K::Symbol, A::Character, u'\u2003'}},
    {"endash", {K::Symbol, A::Character, u'\u2013'}},
    {"enspace", {K::Symbol, A::Character, u'\u2002'}},
    {"f", {K::Value, A::Font}},
    {"factoidname", {K::Destination, A::Skip}},
    {"falt", {K::Destination, A::Skip}},
    {"fchars", {K::Destination, A::Skip}},
    {"fcharset", {K::Value, A::FontCharset}},
    {"ffdeftext", {K::Destination, A::Skip}},
    {"ffentrymcr", {K::Destination, A::Skip}},
    {"ffexitmcr", {K::Destination, A::Skip}},
    {"ffformat", {K::Destination, A::Skip}},
    {"ffhelptext", {K::Destination, A::Skip}},
    {"ffl", {K::Destination, A::Skip}},
    {"ffname", {K::Destination, A::Skip}},
    {"ffstattext", {K::Destination, A::Skip}},
    {"field", {K::Destination, A::Field}},
    {"file", {K::Destination, A::Skip}},
    {"filetbl", {K::Destination, A::Skip}},
    {"fldinst", {K::Destination, A::FieldInstruction}},
    {"fldrslt", {K::Destination, A::FieldResult}},
    {"fldtype", {K::Destination, A::Skip}},
    {"fmodern", {K::Flag, A::FontModern}},
    {"fname", {K::Destination, A::Skip}},
    {"fontemb", {K::Destination, A::Skip}},
    {"fontfile", {K::Destination, A::Skip}},
    {"fonttbl", {K::Destination, A::FontTable}},
    {"footer", {K::Destination, A::Skip}},
    {"footerf", {K::Destination, A::Skip}},
    {"footerl", {K::Destination, A::Skip}},
    {"footerr", {K::Destination, A::Skip}},
    {"footnote", {K::Destination, A::Skip}},
    {"formfield", {K::Destination, A::Skip}},
    {"fprq", {K::Value, A::FontPitch}},
    {"fs", {K::Value, A::FontSize}},
    {"ftncn", {K::Destination, A::Skip}},
    {"ftnsep", {K::Destination, A::Skip}},
    {"ftnsepc", {K::Destination, A::Skip}},
    {"generator", {K::Destination, A::Skip}},
    {"green", {K::Value, A::Green}},
    {"gridtbl", {K::Destination, A::Skip}},
    {"header", {K::Destination, A::Skip}},
    {"headerf", {K::Destination, A::Skip}},
    {"headerl", {K::Destination, A::Skip}},
    {"headerr", {K::Destination, A::Skip}},
    {"highlight", {K::Value, A::Background}},
    {"hl", {K::Destination, A::Skip}},
    {"hlfr", {K::Destination, A::Skip}},
    {"hlinkbase", {K::Destination, A::Skip}},
    {"hlloc", {K::Destination, A::Skip}},
    {"hlsrc", {K::Destination, A::Skip}},
    {"htmltag", {K::Destination, A::Skip}},
    {"i", {K::Toggle, A::Italic}},
    {"info", {K::Destination, A::Skip}},
    {"keycode", {K::Destination, A::Skip}},
    {"keywords", {K::Destination, A::Skip}},
    {"latentstyles", {K::Destination, A::Skip}},
    {"lchars", {K::Destination, A::Skip}},
    {"ldblquote", {K::Symbol, A::Character, u'\u201C'}},
    {"levelnumbers", {K::Destination, A::Skip}},
    {"leveltext", {K::Destination, A::Skip}},
    {"lfolevel", {K::Destination, A::Skip}},
    {"line", {K::Symbol, A::Character, u'\u2028'}},
    {"linkval", {K::Destination, A::Skip}},
    {"list", {K::Destination, A::Skip}},
    {"listlevel", {K::Destination, A::Skip}},
    {"listname", {K::Destination, A::Skip}},
    {"listoverride", {K::Destination, A::Skip}},
    {"listoverridetable", {K::Destination, A::Skip}},
    {"listpicture", {K::Destination, A::Skip}},
    {"liststylename", {K::Destination, A::Skip}},
    {"listtable", {K::Destination, A::Skip}},
    {"lquote", {K::Symbol, A::Character, u'\u2018'}},
    {"ltrmark", {K::Symbol, A::Character, u'\u200E'}},
    {"mac", {K::Flag, A::MacCodePage}},
    {"manager", {K::Destination, A::Skip}},
    {"mhtmltag", {K::Destination, A::Skip}},
    {"nestcell", {K::Flag, A::Cell}},
    {"nestrow", {K::Flag, A::NestedRow}},
    {"nesttableprops", {K::Destination, A::NestedTableProperties}},
    {"nextfile", {K::Destination, A::Skip}},
    {"nonesttables", {K::Destination, A::Skip}},
    {"nonshppict", {K::Destination, A::Skip}},
    {"objalias", {K::Destination, A::Skip}},
    {"objclass", {K::Destination, A::Skip}},
    {"objdata", {K::Destination, A::Skip}},
    {"object", {K::Destination, A::Skip}},
    {"objname", {K::Destination, A::Skip}},
    {"objsect", {K::Destination, A::Skip}},
    {"objtime", {K::Destination, A::Skip}},
    {"oldcprops", {K::Destination, A::Skip}},
    {"oldpprops", {K::Destination, A::Skip}},
    {"oldsprops", {K::Destination, A::Skip}},
    {"oldtprops", {K::Destination, A::Skip}},
    {"operator", {K::Destination, A::Skip}},
    {"page", {K::Symbol, A::Character, u'\u2029'}},
    {"panose", {K::Destination, A::Skip}},
    {"par", {K::Symbol, A::Character, u'\u2029'}},
    {"pard", {K::Flag, A::ParagraphDefaults}},
    {"password", {K::Destination, A::Skip}},
    {"passwordhash", {K::Destination, A::Skip}},
    {"pc", {K::Flag, A::PcCodePage}},
    {"pca", {K::Flag, A::PcaCodePage}},
    {"pgp", {K::Destination, A::Skip}},
    {"pgptbl", {K::Destination, A::Skip}},
    {"picprop", {K::Destination, A::Skip}},
    {"pict", {K::Destination, A::Skip}},
    {"plain", {K::Flag, A::Plain}},
    {"pn", {K::Destination, A::Skip}},
    {"pnseclvl", {K::Destination, A::Skip}},
    {"pntxta", {K::Destination, A::Skip}},
    {"pntxtb", {K::Destination, A::Skip}},
    {"printim", {K::Destination, A::Skip}},
    {"private", {K::Destination, A::Skip}},
    {"propname", {K::Destination, A::Skip}},
    {"protend", {K::Destination, A::Skip}},
    {"protstart", {K::Destination, A::Skip}},
    {"protusertbl", {K::Destination, A::Skip}},
    {"pxe", {K::Destination, A::Skip}},
    {"qc", {K::Flag, A::AlignCenter}},
    {"qd", {K::Flag, A::AlignJustify}},
    {"qj", {K::Flag, A::AlignJustify}},
    {"ql", {K::Flag, A::AlignLeft}},
    {"qmspace", {K::Symbol, A::Character, u'\u2005'}},
    {"qr", {K::Flag, A::AlignRight}},
    {"rdblquote", {K::Symbol, A::Character, u'\u201D'}},
    {"red", {K::Value, A::Red}},
    {"result", {K::Destination, A::Skip}},
    {"revtbl", {K::Destination, A::Skip}},
    {"revtim", {K::Destination, A::Skip}},
    {"row", {K::Flag, A::Row}},
    {"rquote", {K::Symbol, A::Character, u'\u2019'}},
    {"rsidtbl", {K::Destination, A::Skip}},
    {"rtlmark", {K::Symbol, A::Character, u'\u200F'}},
    {"rxe", {K::Destination, A::Skip}},
    {"sect", {K::Symbol, A::Character, u'\u2029'}},
    {"shp", {K::Destination, A::Skip}},
    {"shpgrp", {K::Destination, A::Skip}},
    {"shpinst", {K::Destination, A::Skip}},
    {"shppict", {K::Destination, A::Skip}},
    {"shprslt", {K::Destination, A::Skip}},
    {"shptxt", {K::Destination, A::Skip}},
    {"sn", {K::Destination, A::Skip}},
    {"sp", {K::Destination, A::Skip}},
    {"staticval", {K::Destination, A::Skip}},
    {"strike", {K::Toggle, A::Strike}},
    {"striked", {K::Toggle, A::Strike}},
    {"stylesheet", {K::Destination, A::Skip}},
    {"subject", {K::Destination, A::Skip}},
    {"sv", {K::Destination, A::Skip}},
    {"svb", {K::Destination, A::Skip}},
    {"tab", {K::Symbol, A::Character, u'\t'}},
    {"tc", {K::Destination, A::Skip}},
    {"template", {K::Destination, A::Skip}},
    {"themedata", {K::Destination, A::Skip}},
    {"title", {K::Destination, A::Skip}},
    {"txe", {K::Destination, A::Skip}},
    {"u", {K::Value, A::Unicode}},
    {"uc", {K::Value, A::UnicodeSkip}},
    {"ud", {K::Destination, A::UnicodeAlternative}},
    {"ul", {K::Toggle, A::Underline}},
    {"uld", {K::Toggle, A::Underline}},
    {"uldash", {K::Toggle, A::Underline}},
    {"uldashd", {K::Toggle, A::Underline}},
    {"uldashdd", {K::Toggle, A::Underline}},
    {"uldb", {K::Toggle, A::Underline}},
    {"ulhwave", {K::Toggle, A::Underline}},
    {"ulldash", {K::Toggle, A::Underline}},
    {"ulnone", {K::Flag, A::UnderlineNone}},
    {"ulth", {K::Toggle, A::Underline}},
    {"ulthd", {K::Toggle, A::Underline}},
    {"ulthdash", {K::Toggle, A::Underline}},
    {"ulthdashd", {K::Toggle, A::Underline}},
    {"ulthdashdd", {K::Toggle, A::Underline}},
    {"ulthldash", {K::Toggle, A::Underline}},
    {"ululdbwave", {K::Toggle, A::Underline}},
    {"ulw", {K::Toggle, A::Underline}},
    {"ulwave", {K::Toggle, A::Underline}},
    {"upr", {K::Destination, A::AnsiAlternative}},
    {"userprops", {K::Destination, A::Skip}},
    {"v", {K::Toggle, A::Hidden}},
    {"wgrffmtfilter", {K::Destination, A::Skip}},
    {"windowcaption", {K::Destination, A::Skip}},
    {"writereservation", {K::Destination, A::Skip}},
    {"writereservhash", {K::Destination, A::Skip}},
    {"xe", {K::Destination, A::Skip}},
    {"xform", {K::Destination, A::Skip}},
    {"xmlattrname", {K::Destination, A::Skip}},
    {"xmlattrvalue", {K::Destination, A::Skip}},
    {"xmlclose", {K::Destination, A::Skip}},
    {"xmlname", {K::Destination, A::Skip}},
    {"xmlnstbl", {K::Destination, A::Skip}},
    {"xmlopen", {K::Destination, A::Skip}},
    {"zwbo", {K::Symbol, A::Character, u'\u200B'}},
    {"zwj", {K::Symbol, A::Character, u'\u200D'}},
    {"zwnj", {K::Symbol, A::Character, u'\u200C'}},
});

static_assert(std::adjacent_find(words.begin(), words.end(),
                                 [](const Entry &a, const Entry &b) { return a.name >= b.name; })
              == words.end());

// A file has a control word every few characters: they are looked up in
// an open-addressed hash table rather than searched for.
constexpr size_t TableSize = 1024;
static_assert(TableSize >= 2 * words.size());

constexpr size_t hashOf(std::string_view name)
{
    size_t hash = 2166136261u;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash % TableSize;
}

// Indexes into `words`, -1 for a free slot.
constexpr std::array<short, TableSize> wordAt = [] {
    std::array<short, TableSize> table{};
    table.fill(-1);
    for (size_t word = 0; word < words.size(); ++word) {
        size_t slot = hashOf(words[word].name);
        while (table[slot] >= 0)
            slot = (slot + 1) % TableSize;
        table[slot] = short(word);
    }
    return table;
}();

constexpr std::uint64_t packedOf(std::string_view name)
{
    std::uint64_t packed = 0;
    for (size_t i = 0; i < name.size(); ++i)
        packed |= std::uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return packed;
}

// What the reader applies to body text without its full dispatch.
constexpr std::array inTextNames = std::to_array<std::string_view>({
    "b",    "cb",    "cf", "emdash", "endash", "f",  "fs",     "i",      "line", "lquote", "par",
    "pard", "plain", "qc", "qj",     "ql",     "qr", "rquote", "strike", "tab",  "ul",     "ulnone",
});

// Each a known word, short enough to pack, that reads nothing after it.
static_assert(std::all_of(inTextNames.begin(), inTextNames.end(), [](std::string_view name) {
    const auto entry = std::find_if(words.begin(), words.end(), [&](const Entry &e) { return e.name == name; });
    return name.size() <= size_t(RtfControlWords::MaxPackedLength) && entry != words.end()
        && entry->word.kind != K::Destination && entry->word.action != A::Unicode;
}));

// A multiplier that puts each of them in a slot of its own: one multiply
// and one compare find a word, or none.
constexpr int InTextShift = 58;
constexpr size_t InTextSlots = size_t(1) << (64 - InTextShift);

constexpr size_t inTextSlot(std::uint64_t packed, std::uint64_t multiplier)
{
    return size_t((packed * multiplier) >> InTextShift);
}

constexpr std::uint64_t inTextMultiplier = [] {
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15u;; multiplier += 0x2545F4914F6CDD1Eu) {
        std::array<bool, InTextSlots> taken{};
        bool apart = true;
        for (const std::string_view name : inTextNames) {
            const size_t slot = inTextSlot(packedOf(name), multiplier);
            apart = apart && !taken[slot];
            taken[slot] = true;
        }
        if (apart)
            return multiplier;
    }
}();

struct InTextSlot
{
    std::uint64_t packed = 0;
    RtfControlWords::TextWord found;
};

// A paragraph's end is the reader's to make.
constexpr RtfControlWords::InText inTextRole(const RtfControlWord &word)
{
    using InText = RtfControlWords::InText;
    if (word.kind == K::Symbol && word.character != u'\u2029')
        return InText::Character;
    if (word.action == A::Font)
        return InText::Font;
    return word.action == A::Plain ? InText::Ends : InText::Format;
}

constexpr std::array<InTextSlot, InTextSlots> inTextWords = [] {
    std::array<InTextSlot, InTextSlots> table{};
    for (const std::string_view name : inTextNames) {
        const auto entry = std::find_if(words.begin(), words.end(), [&](const Entry &e) { return e.name == name; });
        InTextSlot &slot = table[inTextSlot(packedOf(name), inTextMultiplier)];
        slot.packed = packedOf(name);
        slot.found = {&entry->word, inTextRole(entry->word)};
    }
    return table;
}();

} // namespace

RtfControlWords::TextWord RtfControlWords::findInText(std::uint64_t packedName)
{
    const InTextSlot &slot = inTextWords[inTextSlot(packedName, inTextMultiplier)];
    return slot.packed == packedName ? slot.found : TextWord();
}

const RtfControlWord *RtfControlWords::find(QByteArrayView name)
{
    const std::string_view key(name.data(), size_t(name.size()));
    for (size_t slot = hashOf(key);; slot = (slot + 1) % TableSize) {
        const short word = wordAt[slot];
        if (word < 0)
            return nullptr;
        if (words[size_t(word)].name == key)
            return &words[size_t(word)].word;
    }
}
