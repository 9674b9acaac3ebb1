#pragma once

#include "document/HeldFormats.h"

#include <QByteArray>
#include <vector>

class QTextDocument;

// What a view holds besides its document's text to show a snippet.
struct BuiltDocument
{
    // The character formats where the placement left them out of the
    // document, for the view to show over the text.
    HeldFormats formats;
    // The positions of the paragraphs that continue the one before, parted
    // from it for length, in order.
    std::vector<int> continuations;
};

// Turns the bytes of a data file, rich or plain text, into the text of
// `document`, which holds one stand-in character: the text goes in after
// it, so that a view's cursor before it stays where it is, and it goes
// before long paragraphs are split. One edit, so that a view catches up
// once. The bytes go as soon as they are read, so that they are not held
// beside the whole document.
BuiltDocument buildDocument(QByteArray bytes, QTextDocument &document, HeldFormats::Placement placement);
