#pragma once

#include <QString>

// A path as a message shows it. Control and bidirectional formatting
// characters become visible escapes, and the whole is isolated for
// bidirectional display, so that no file name can reorder or fake the text
// around it.
QString messagePath(const QString &path);
