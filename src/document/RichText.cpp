#include "document/RichText.h"

#include "document/FormattedTextSink.h"
#include "rtf/RtfReader.h"
#include "text/PlainText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Editors that save UTF-8 put this mark first, also before rich text.
QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return PlainText::hasUtf8Bom(bytes) ? bytes.sliced(3) : bytes;
}

} // namespace

bool RichText::isRichText(QByteArrayView bytes)
{
    return withoutByteOrderMark(bytes).startsWith("{\\rtf");
}

RichText::Read RichText::read(QByteArrayView bytes, const QTextCursor &at, HeldFormats::Placement placement)
{
    const int start = at.position();
    FormattedTextSink sink(at);
    RtfReader(sink).read(withoutByteOrderMark(bytes));
    Read read{sink.take(), sink.textLineSeparators()};
    read.formats.applyTo(*at.document(), start, placement);
    return read;
}
