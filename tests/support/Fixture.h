#pragma once

#include <QString>

// Data files in the current directory, shaped like the shipped ones.
namespace Fixture {

// Every snippet holds its title, then "entry N".
void writeSnippets();

// Every explanation holds "explanation N".
void writeExplanations();

void writeFile(const QString &path, const QByteArray &bytes);

} // namespace Fixture
