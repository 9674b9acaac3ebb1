#pragma once

#include <QLocale>

// Qt's own strings in the user's language: the standard buttons of message
// boxes and what its controls tell a screen reader, as the desktop's other
// programs show them. The texts the program sets itself are its own and
// stay as they are.
namespace ToolkitTranslations {

// Installs Qt's translations for the locale into the application; false
// when the system has none for it, and Qt then speaks English. Controls
// read some of these strings when made, so this comes before the first
// window.
bool install(const QLocale &locale = QLocale());

} // namespace ToolkitTranslations
