#include "rtf/RtfTokenizer.h"

RtfTokenizer::RtfTokenizer(QByteArrayView input)
    : m_input(input)
{
}

void RtfTokenizer::readBinary(RtfToken &token, const char *&p) const
{
    const char *const end = m_input.data() + m_input.size();
    const qsizetype length = token.hasParameter && token.parameter > 0
            ? std::min<qsizetype>(token.parameter, end - p)
            : 0;
    token.kind = RtfToken::Kind::Binary;
    token.data = QByteArrayView(p, length);
    p += length;
}

void RtfTokenizer::skipUnits(qsizetype units)
{
    const char *const begin = m_input.data();
    const char *const end = begin + m_input.size();
    const char *p = begin + m_pos;
    while (units > 0 && p < end) {
        const char c = *p;
        if (c == '{' || c == '}')
            break;
        if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
        } else if (RtfLexis::escapedByte(p, end) >= 0) {
            p += 4;
            --units;
        } else if (c == '\\') {
            RtfToken skipped;
            if (readControl(skipped, p))
                --units;
        } else {
            const char *const stop = RtfLexis::textEnd(p, p + std::min<qsizetype>(units, end - p));
            units -= stop - p;
            p = stop;
        }
    }
    m_pos = p - begin;
}
