#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// A second reading of rich text, for the fuzzer to hold the reader to: the
// rules written out plainly, a byte at a time, for a part of rich text
// only: groups, text, \'hh, \uN with \ucN, \par, \ansicpg, alignment,
// control symbols and words that change nothing. The text as a view copies it: paragraph
// and line breaks as '\n', a no-break space as a space. Nothing for input
// outside that part.
std::optional<QString> referenceText(QByteArrayView rtf);

// A plain-text file read whole, as a view copies it: UTF-8 after a
// byte-order mark (only the first is left out) or where all of it is
// well-formed UTF-8, else code page 936; CR LF, CR, LF and the characters a
// document takes for line or paragraph breaks as '\n', a no-break space as
// a space.
QString referencePlainText(QByteArrayView bytes);
