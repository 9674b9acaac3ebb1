#include "rtf/RtfFontTable.h"

#include "text/CodePage.h"

#include <QStringList>
#include <algorithm>

namespace {

// Twice what Windows allows a font name. The name is part of every run's
// format, which is compared and hashed run after run.
constexpr qsizetype MaxNameLength = 64;

// Far more than any document uses; more would cost memory for nothing.
constexpr size_t MaxFonts = 65536;

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return CodePage::SymbolFontCode;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    // Of the other Mac charsets, 82 to 88, iconv knows none: they read as
    // the document's code page.
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default: // 1, the system's default, and anything unknown
        return 0;
    }
}

// Writers often leave out \fmodern and \fprq1 for these.
bool isMonospaceName(const QString &name)
{
    static const QStringList names = {
        QStringLiteral("Courier"),        QStringLiteral("Courier New"),
        QStringLiteral("Consolas"),       QStringLiteral("Lucida Console"),
        QStringLiteral("Fixedsys"),       QStringLiteral("Terminal"),
        QStringLiteral("Lucida Sans Typewriter"),
    };
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

const RtfFont *RtfFontTable::find(int number) const
{
    const auto found = m_fonts.find(number);
    return found == m_fonts.end() ? nullptr : &found->second;
}

void RtfFontTable::beginEntry(int number)
{
    endEntry();
    m_number = number;
}

void RtfFontTable::setCharset(int charset)
{
    m_charsetCodePage = codePageOfCharset(charset);
}

void RtfFontTable::setCodePage(int codePage)
{
    // Past 65535 there are no code pages, only converters to try in vain.
    if (codePage > 0 && codePage <= 0xFFFF)
        m_codePage = codePage;
}

void RtfFontTable::setPitch(int pitch)
{
    m_entry.fixedPitch = m_entry.fixedPitch || pitch == 1;
}

void RtfFontTable::setModern()
{
    m_entry.fixedPitch = true;
}

void RtfFontTable::addText(QStringView text)
{
    if (!m_number)
        return;
    const qsizetype end = text.indexOf(u';');
    const QStringView name = end < 0 ? text : text.first(end);
    m_entryName += name.first(std::min(name.size(), std::max<qsizetype>(MaxNameLength - m_entryName.size(), 0)));
    if (end >= 0)
        endEntry();
}

void RtfFontTable::endEntry()
{
    if (m_number && (m_fonts.size() < MaxFonts || m_fonts.count(*m_number) > 0)) {
        const QString name = m_entryName.trimmed();
        m_entry.name = intern(name);
        // Writers give symbol fonts the charset of the text around them; a
        // symbol font that no table knows keeps its own code.
        const int symbol = symbolCodePage(name);
        const int declared = m_codePage.value_or(m_charsetCodePage);
        m_entry.codePage = symbol && (!m_codePage || CodePage::isSymbolFont(declared)) ? symbol : declared;
        m_entry.fixedPitch = m_entry.fixedPitch || isMonospaceName(name);
        m_fonts.insert_or_assign(*m_number, m_entry);
        ++m_changes;
    }
    m_number.reset();
    m_entry = RtfFont();
    m_entryName.clear();
    m_charsetCodePage = 0;
    m_codePage.reset();
}

// A file that names fonts again and again gets no more names than fonts;
// past that, new names are left out.
const QString *RtfFontTable::intern(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    if (const auto found = m_names.find(name); found != m_names.end())
        return &*found;
    if (m_names.size() >= MaxFonts)
        return nullptr;
    return &*m_names.insert(name).first;
}

const QString *RtfFontTable::name(QStringView name)
{
    return intern(name.first(std::min(name.size(), MaxNameLength)).toString());
}

int RtfFontTable::symbolCodePage(QStringView name)
{
    // As Windows and the Mac name them, and the names of their free clones.
    static const struct
    {
        QStringView name;
        int codePage;
    } fonts[] = {
        {u"Symbol", CodePage::Symbol},
        {u"Wingdings", CodePage::Wingdings},
        {u"Wingdings-Regular", CodePage::Wingdings},
        {u"Wingdings 2", CodePage::Wingdings2},
        {u"Wingdings2", CodePage::Wingdings2},
        {u"Wingdings 3", CodePage::Wingdings3},
        {u"Wingdings3", CodePage::Wingdings3},
        {u"Webdings", CodePage::Webdings},
        {u"Zapf Dingbats", CodePage::ZapfDingbats},
        {u"ZapfDingbats", CodePage::ZapfDingbats},
        {u"ITC Zapf Dingbats", CodePage::ZapfDingbats},
        {u"ZapfDingbatsITC", CodePage::ZapfDingbats},
        {u"Dingbats", CodePage::ZapfDingbats},
        {u"D050000L", CodePage::ZapfDingbats},
    };
    for (const auto &font : fonts) {
        if (name.compare(font.name, Qt::CaseInsensitive) == 0)
            return font.codePage;
    }
    return 0;
}

int RtfFontTable::entryCodePage() const
{
    return m_codePage.value_or(m_charsetCodePage);
}
