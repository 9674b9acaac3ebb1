#include "rtf/RtfTokenizer.h"

RtfTokenizer::RtfTokenizer(QByteArrayView input)
    : input_(input)
{
}

void RtfTokenizer::readBinary(RtfToken &token, const char *&p) const
{
    const char *const end = input_.data() + input_.size();
    const qsizetype length = token.hasParameter && token.parameter > 0
            ? std::min<qsizetype>(token.parameter, end - p)
            : 0;
    token.kind = RtfToken::Kind::Binary;
    token.data = QByteArrayView(p, length);
    p += length;
}
