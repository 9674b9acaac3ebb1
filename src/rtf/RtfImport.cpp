#include "rtf/RtfImport.h"

#include "rtf/FormattedTextSink.h"
#include "rtf/RtfReader.h"

#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

bool RtfImport::isRichText(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

TextFormats RtfImport::read(QByteArrayView bytes, const QTextCursor &at, TextFormats::Placement placement)
{
    QTextDocument &document = *at.document();
    const int start = at.position();
    // Filling is no edit to undo, and its records would cost more than the
    // text.
    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    const auto restore = qScopeGuard([&] { document.setUndoRedoEnabled(undoRedo); });
    TextFormats formats;
    {
        FormattedTextSink sink(at);
        RtfReader(sink).read(bytes);
        formats = sink.take();
    }
    formats.applyTo(document, start, placement);
    return formats;
}
