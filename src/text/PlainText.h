#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

// Plain-text data files come in code page 936 or, from newer editors, in
// UTF-8.
namespace PlainText {

// Whether the bytes start with the UTF-8 byte-order mark, EF BB BF.
bool hasUtf8Bom(QByteArrayView bytes);

// Whether the bytes are well-formed UTF-8 with at least one non-ASCII
// character: no overlong forms, surrogates or characters past U+10FFFF.
bool isUtf8(QByteArrayView bytes);

// The text of a file: UTF-8 after a byte-order mark, which is left out, or
// when isUtf8; otherwise code page 936. Only the file's first mark is left
// out; any other U+FEFF is text.
QString decode(QByteArrayView bytes);

// The same text, given to `take` in pieces of about `pieceBytes` bytes
// each, so that it is never held whole beside the bytes, and whether the
// piece is the last. The pieces are cut where no character and no CR LF
// pair can be parted.
void decodeInPieces(QByteArrayView bytes, qsizetype pieceBytes, const std::function<void(QString, bool)> &take);

} // namespace PlainText
