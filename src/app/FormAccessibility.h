#pragma once

// What assistive technology reads of the forms, as a screen-reader user would
// want it: decoration left out (the bevels, the About box's empty picture
// and the status bar that is never written), and the main menu's entries
// named by their words, without the access letter that starts their captions
// ("&F 文件 " is read "文件", with the key Alt+F).
namespace FormAccessibility {

// Once, before the first form is made.
void install();

} // namespace FormAccessibility
