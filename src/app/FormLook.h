#pragma once

class QIcon;
class QWidget;

// What every window of the program shares: its icon and its font.
class FormLook
{
public:
    static void apply(QWidget *form);

    // The application's own icon, which launchers and the task bar show.
    static QIcon applicationIcon();
};
