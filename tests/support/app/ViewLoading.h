#pragma once

#include <QString>

class CodeView;

namespace Fixture {

// The message of showing the file in the view as the program does, when
// that failed; empty when it showed: write as
// QCOMPARE(Fixture::loadFailure(view, path), QString()).
QString loadFailure(CodeView &view, const QString &path);

} // namespace Fixture
