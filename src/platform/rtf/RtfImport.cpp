#include "platform/rtf/RtfImport.h"

#include "platform/rtf/FormattedTextSink.h"
#include "platform/rtf/RtfReader.h"

bool RtfImport::isRichText(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

FormattedText RtfImport::read(QByteArrayView bytes)
{
    FormattedTextSink sink;
    RtfReader(sink).read(bytes);
    return sink.take();
}
