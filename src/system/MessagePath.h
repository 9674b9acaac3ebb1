#pragma once

#include <QString>

// A path as a message shows it. Controls, invisible formatting characters, line and paragraph separators, every
// blank other than U+0020 and each U+0020 after the first of a run become visible escapes and a backslash is doubled,
// so that no file name can fake a line or an escape of the message, nor wrap its own words onto a line of their own.
// A path that holds right-to-left text or a direction control is isolated for bidirectional display, so that it
// cannot reorder the text around it.
QString messagePath(const QString &path);
