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
    // task switcher show.
    static QIcon applicationIcon();
};
