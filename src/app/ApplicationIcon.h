#pragma once

// The one icon of the program, which the launcher, the windows and the task
// switcher show.
namespace ApplicationIcon {

// Gives the application the drawing compiled in, for the first window to
// show at once. Once a window has been painted, the icon becomes the icon
// theme's, which a theme may have redrawn, falling back to the same
// compiled-in drawing.
void install();

} // namespace ApplicationIcon
