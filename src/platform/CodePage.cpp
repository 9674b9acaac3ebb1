#include "platform/CodePage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>

namespace {

QByteArray iconvName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    case 20127:
        return "ASCII";
    case 65001:
        return "UTF-8";
    default:
        return "CP" + QByteArray::number(codePage);
    }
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

} // namespace

QString CodePage::decode(QByteArrayView bytes, int codePage)
{
    QString result;
    if (bytes.isEmpty())
        return result;
    const iconv_t handle = decoderFor(codePage);
    if (handle == iconv_t(-1))
        return QString::fromLatin1(bytes.data(), bytes.size());
    iconv(handle, nullptr, nullptr, nullptr, nullptr);

    // No code page yields more UTF-16 units than it has bytes, plus one
    // replacement per byte in the worst case.
    result.resize(bytes.size());
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *out = reinterpret_cast<char *>(result.data());
    size_t outLeft = size_t(result.size()) * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(handle, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype written = result.size() - qsizetype(outLeft / sizeof(char16_t));
            result.resize(result.size() + qsizetype(inLeft) + 16);
            out = reinterpret_cast<char *>(result.data() + written);
            outLeft = size_t(result.size() - written) * sizeof(char16_t);
            continue;
        }
        // An invalid or cut-off sequence: one replacement, then go on after
        // its first byte.
        if (outLeft < sizeof(char16_t)) {
            const qsizetype written = result.size() - qsizetype(outLeft / sizeof(char16_t));
            result.resize(result.size() + qsizetype(inLeft) + 16);
            out = reinterpret_cast<char *>(result.data() + written);
            outLeft = size_t(result.size() - written) * sizeof(char16_t);
        }
        const char16_t replacement = 0xFFFD;
        memcpy(out, &replacement, sizeof replacement);
        out += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    result.truncate(result.size() - qsizetype(outLeft / sizeof(char16_t)));
    return result;
}

std::optional<QByteArray> CodePage::encode(QStringView text, int codePage)
{
    const iconv_t handle = converter(codePage, false);
    if (handle == iconv_t(-1))
        return std::nullopt;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    QByteArray result(text.size() * 4 + 4, Qt::Uninitialized);
    char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.data()));
    size_t inLeft = size_t(text.size()) * sizeof(char16_t);
    char *out = result.data();
    size_t outLeft = size_t(result.size());
    if (iconv(handle, &in, &inLeft, &out, &outLeft) == size_t(-1))
        return std::nullopt;
    result.truncate(result.size() - qsizetype(outLeft));
    return result;
}
