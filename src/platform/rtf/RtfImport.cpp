#include "platform/rtf/RtfImport.h"

#include "platform/rtf/FormattedTextSink.h"
#include "platform/rtf/RtfReader.h"

#include <QScopeGuard>
#include <QTextDocument>

bool RtfImport::isRichText(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

TextFormats RtfImport::read(QByteArrayView bytes, QTextDocument &document, TextFormats::Placement placement)
{
    // Filling is no edit to undo, and its records would cost more than the
    // text.
    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    const auto restore = qScopeGuard([&] { document.setUndoRedoEnabled(undoRedo); });
    TextFormats formats;
    {
        FormattedTextSink sink(document);
        RtfReader(sink).read(bytes);
        formats = sink.take();
    }
    formats.applyTo(document, placement);
    return formats;
}
