#pragma once

class QIcon;
class QWidget;

// What every window of the program shares: its font, and the icon it takes
// from the application.
class FormLook
{
public:
    static void apply(QWidget *form);

    // The one icon of the program, which the launcher, the windows and the
    // task switcher show: the drawing compiled in, for the first window to
    // show at once. Once a window has been painted, the application's icon
    // becomes the icon theme's, which a theme may have redrawn, falling back
    // to the same compiled-in drawing.
    static QIcon applicationIcon();
};
