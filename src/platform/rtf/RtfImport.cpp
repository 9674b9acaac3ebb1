#include "platform/rtf/RtfImport.h"

#include "platform/rtf/RtfDocumentSink.h"
#include "platform/rtf/RtfReader.h"

bool RtfImport::isRichText(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

void RtfImport::read(QByteArrayView bytes, QTextDocument &document)
{
    RtfDocumentSink sink(document);
    RtfReader(sink).read(bytes);
}
