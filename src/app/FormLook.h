#pragma once

class QWidget;

// What every window of the program shares: its font, the icon it takes from
// the application, and how assistive technology reads it.
class FormLook
{
public:
    static void apply(QWidget *form);

    // Gives the application the one icon of the program, which the launcher,
    // the windows and the task switcher show: the drawing compiled in, for
    // the first window to show at once. Once a window has been painted, it
    // becomes the icon theme's, which a theme may have redrawn, falling back
    // to the same compiled-in drawing.
    static void installApplicationIcon();
};
