// The least a Qt Widgets program does to show a window with a text view:
// what the program's start-up is measured against.

#include <QApplication>
#include <QTextEdit>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTextEdit window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(554, 434);
    window.show();
    return application.exec();
}
