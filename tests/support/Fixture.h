#pragma once

#include <QString>

class CodeView;

// Data files in the current directory, shaped like the shipped ones. Each
// gives what went wrong, for the test to report: write as
// QVERIFY(Fixture::writeSnippets()) or
// QCOMPARE(Fixture::loadFailure(view, path), QString()).
namespace Fixture {

// Every snippet holds its title, then "entry N".
[[nodiscard]] bool writeSnippets();

// Every explanation holds "explanation N".
[[nodiscard]] bool writeExplanations();

[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);

// The message of a load into the view that failed; empty when it loaded.
QString loadFailure(CodeView &view, const QString &path);

} // namespace Fixture
