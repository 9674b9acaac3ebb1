#pragma once

#include <QString>
#include <QStringList>
#include <span>

enum class EffectCategory { Classic, Button };

struct EffectEntry
{
    int number;
    EffectCategory category;
    const char *button;          // the main window's button object name
    const char *caption;         // UTF-8
    const char *snippetFile;     // relative to the current directory
    const char *title;           // UTF-8; the snippet file's first line
    const char *explanationFile; // relative to the current directory
};

// The fixed table of effects and the explanation lookup over it.
namespace EffectCatalogue {

std::span<const EffectEntry> entries();

// The entry behind Button1 ... Button14 (number 1 to 14).
const EffectEntry &entry(int number);

// The explanation files that belong to the first lines the two views
// show, in loading order: classic entries first, then button entries.
// Titles compare as code page 936 bytes, exactly.
QStringList explanationFiles(const QString &classicFirstLine, const QString &buttonFirstLine);

} // namespace EffectCatalogue
