#pragma once

#include <QString>

using FcConfig = struct _FcConfig;

// Whether the installed fonts draw the program's own captions. Without a
// Chinese font every caption is a row of empty boxes, and nothing else
// would tell the user why.
namespace CaptionFonts {

// Every character of the program's own captions beyond ASCII, each once.
QString characters();

// Those of the characters that no font of the configuration draws, in
// their order; the current configuration when none is given.
QString undrawn(const QString &characters, FcConfig *config = nullptr);

// Says once on standard error which of the captions' characters no
// installed font draws, and how to mend it; says nothing when all are
// drawn.
void reportUndrawn();

} // namespace CaptionFonts
