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
