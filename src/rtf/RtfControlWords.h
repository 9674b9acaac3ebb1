#pragma once

#include <QByteArrayView>
#include <cstdint>

// What a known control word is and what it does.
struct RtfControlWord
{
    // How the word uses its parameter.
    enum class Kind {
        Destination, // starts a destination; the parameter is ignored
        Flag,        // the parameter is ignored
        Toggle,      // on without a parameter or with a non-zero one
        Value,       // needs a parameter, ignored without one
        Symbol,      // stands for `character`
    };

    enum class Action {
        // Destinations
        FontTable,
        ColorTable,
        Field,
        FieldInstruction,
        FieldResult,
        NestedTableProperties,
        Skip,
        AnsiAlternative,    // \upr: text for readers without \uN
        UnicodeAlternative, // \ud, inside \upr: the same text with \uN
        // Character formatting
        Bold,
        Italic,
        Underline,
        UnderlineNone,
        Strike,
        Hidden,
        Deleted, // a tracked deletion
        FontSize,
        Font,
        Foreground,
        Background,
        Plain,
        // Paragraphs and tables
        ParagraphDefaults,
        AlignLeft,
        AlignCenter,
        AlignRight,
        AlignJustify,
        Cell,
        Row,
        NestedRow,
        // Text
        Character,
        Unicode,
        UnicodeSkip,
        // Document code page and the font and colour tables
        AnsiCodePage,
        MacCodePage,
        PcCodePage,
        PcaCodePage,
        DefaultFont,
        FontCharset,
        FontCodePage,
        FontModern,
        FontPitch,
        Red,
        Green,
        Blue,
    };

    Kind kind;
    Action action;
    char16_t character = 0;
};

// The control words the reader knows. Any other word is ignored.
class RtfControlWords
{
public:
    // Null for a word it does not know.
    static const RtfControlWord *find(QByteArrayView name);

    // A word's letters packed into one integer, the first in the lowest
    // byte; longer words are none of those findInText knows.
    static constexpr int MaxPackedLength = 8;
    // What the scan of body text does with a word it knows.
    enum class InText : std::uint8_t {
        Character, // writes the character the word stands for
        Format,    // hands it to the reader where it falls among the text
        Font,      // the same, while the font keeps the text's code page
        Ends,      // hands it over and ends: the text may read otherwise
    };
    struct TextWord
    {
        const RtfControlWord *word = nullptr;
        InText role = InText::Ends;
    };
    // The words body text meets most, that change only its character or
    // paragraph format or stand for a character; no word for any other.
    static TextWord findInText(std::uint64_t packedName);
};
