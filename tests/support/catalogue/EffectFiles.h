#pragma once

// The catalogue's data files in the current directory, shaped like the
// shipped ones: write as QVERIFY(Fixture::writeSnippets()).
namespace Fixture {

// Every snippet holds its title, then "entry N".
[[nodiscard]] bool writeSnippets();

// Every explanation holds "explanation N".
[[nodiscard]] bool writeExplanations();

} // namespace Fixture
