#include "platform/rtf/RtfImport.h"

#include "platform/rtf/FormattedTextSink.h"
#include "platform/rtf/RtfReader.h"

bool RtfImport::isRichText(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

FormattedText RtfImport::read(QByteArrayView bytes)
{
    // Rich text takes at least a byte per character it yields.
    FormattedTextSink sink(bytes.size());
    RtfReader(sink).read(bytes);
    return sink.take();
}
