#pragma once

#include "system/Result.h"

#include <QString>

class CodeView;

// Shows the data file in the view. Fails when the file cannot be opened or
// needs more memory than there is (the view keeps what it showed) or
// cannot be read (the view is emptied). A big file shows the busy pointer
// while it loads.
[[nodiscard]] Failure showSnippetFile(CodeView &view, const QString &path);
