// The least a Qt Widgets program does to show a window like the program's:
// a menu bar, three tabs and a label with the same Chinese captions, so
// that both load the same fonts, and a text view. What the program's
// start-up is measured against.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.menuBar()->addAction(QStringLiteral("&F 文件 "));
    window.menuBar()->addMenu(QStringLiteral("&E 编辑"))->addAction(QStringLiteral("&C 复制"));
    window.menuBar()->addMenu(QStringLiteral("&H 帮助"))->addAction(QStringLiteral("&A 关于.."));
    auto *tabs = new QTabWidget;
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("代码")));
    layout->addWidget(new QPlainTextEdit);
    tabs->addTab(page, QStringLiteral("经典特效"));
    tabs->addTab(new QWidget, QStringLiteral("按钮特效"));
    tabs->addTab(new QWidget, QStringLiteral("页面背景"));
    window.setCentralWidget(tabs);
    window.resize(554, 434);
    window.show();
    return application.exec();
}
