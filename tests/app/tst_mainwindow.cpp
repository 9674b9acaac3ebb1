#include "Fixture.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "catalogue/EffectCatalogue.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void layout_data();
    void layout();
    void captions();
    void startsEmptyWithFocusOnTheTabs();
    void tabOrder();
    void effectButtonLoadsItsView_data();
    void effectButtonLoadsItsView();
    void copyCommand_data();
    void copyCommand();
    void missingSnippetShowsTheErrorBox();
    void maximisedStatusBarKeepsTheBottom();

private:
    QTemporaryDir m_dir;
};

void MainWindowTest::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(Fixture::writeSnippets());
}

void MainWindowTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    const QList<std::pair<const char *, QRect>> rows{
        {"Bevel1", {0, 0, 553, 9}},         {"PageControl1", {8, 8, 537, 377}},
        {"Bevel2", {0, 0, 529, 89}},        {"Bevel3", {0, 96, 529, 249}},
        {"Label1", {2, 100, 31, 13}},       {"RichEdit1", {0, 112, 529, 233}},
        {"Bevel4", {0, 0, 529, 89}},        {"Bevel5", {0, 96, 529, 249}},
        {"Label2", {2, 100, 31, 13}},       {"RichEdit2", {0, 112, 529, 233}},
        {"Button1", {8, 8, 73, 25}},        {"Button2", {96, 8, 73, 25}},
        {"Button3", {8, 40, 113, 25}},      {"Button4", {184, 8, 73, 25}},
        {"Button5", {272, 8, 73, 25}},      {"Button6", {360, 8, 73, 25}},
        {"Button7", {448, 8, 73, 25}},      {"Button8", {144, 40, 113, 25}},
        {"Button9", {280, 40, 113, 25}},    {"Button10", {408, 40, 113, 25}},
        {"Button11", {8, 8, 73, 25}},       {"Button12", {100, 8, 75, 25}},
        {"Button13", {192, 8, 73, 25}},     {"Button14", {280, 8, 73, 25}},
        {"StatusBar1", {0, 390, 554, 22}},
    };
    for (const auto &[name, geometry] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << geometry;
}

void MainWindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    ProgramWindows windows;
    auto *widget = windows.window.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(windows.window.centralWidget()->size(), QSize(554, 412));
    QCOMPARE(windows.window.pos(), QPoint(205, 110));
}

void MainWindowTest::captions()
{
    ProgramWindows windows;
        QCOMPARE(windows.window.windowTitle(), QStringLiteral("Zendrilo"));
    QCOMPARE(windows.tabs()->tabText(0), QStringLiteral("经典特效"));
    QCOMPARE(windows.tabs()->tabText(1), QStringLiteral("按钮特效"));
    QCOMPARE(windows.tabs()->tabText(2), QStringLiteral("页面背景"));
    QCOMPARE(windows.tabs()->widget(2)->children().size(), 0);
    QCOMPARE(windows.find<QLabel>("Label1")->text(), QStringLiteral("代码"));
    QCOMPARE(windows.find<QPushButton>("Button3")->text(), QStringLiteral("省去链接下划线"));
    QCOMPARE(windows.find<QPushButton>("Button7")->text(), QStringLiteral("弹出窗口"));

    QStringList menuBar;
    for (QAction *action : windows.window.menuBar()->actions())
        menuBar << action->text();
    QCOMPARE(menuBar, (QStringList{"&F 文件 ", "&E 编辑", "&H 帮助"}));
    QVERIFY(!windows.find<QAction>("F1")->menu());
    QCOMPARE(windows.find<QAction>("C1")->text(), QStringLiteral("&C 复制"));
    QCOMPARE(windows.find<QAction>("A1")->text(), QStringLiteral("&A 关于.."));
    QVERIFY(windows.find<QAction>("C1")->shortcut().isEmpty());
    QCOMPARE(windows.find<QAction>("N1")->text(), QStringLiteral("复制"));
    QCOMPARE(windows.find<QAction>("N2")->text(), QStringLiteral("说明"));
}

void MainWindowTest::startsEmptyWithFocusOnTheTabs()
{
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowActive(&windows.window));
    QCOMPARE(windows.tabs()->currentWidget(), windows.find("TabSheet1"));
    QCOMPARE(QApplication::focusWidget(), windows.tabs()->tabBar());
    QVERIFY(windows.classicView()->document()->isEmpty());
    QVERIFY(windows.buttonView()->document()->isEmpty());
    // The dialogs are made when first opened.
    QVERIFY(windows.window.findChildren<QDialog *>().isEmpty());
}

void MainWindowTest::tabOrder()
{
    ProgramWindows windows;
        const auto chain = [](QWidget *start, qsizetype count) {
        QList<QWidget *> order{start};
        for (QWidget *widget = start->nextInFocusChain(); order.size() < count;
             widget = widget->nextInFocusChain()) {
            if (widget->focusPolicy() & Qt::TabFocus)
                order << widget;
        }
        return order;
    };
    QCOMPARE(chain(windows.find<QPushButton>("Button1"), 11),
             (QList<QWidget *>{windows.find<QPushButton>("Button1"), windows.find<QPushButton>("Button2"), windows.find<QPushButton>("Button3"), windows.find<QPushButton>("Button4"), windows.find<QPushButton>("Button5"),
                               windows.classicView(), windows.find<QPushButton>("Button6"), windows.find<QPushButton>("Button7"), windows.find<QPushButton>("Button8"), windows.find<QPushButton>("Button9"),
                               windows.find<QPushButton>("Button10")}));
    QCOMPARE(chain(windows.buttonView(), 5),
             (QList<QWidget *>{windows.buttonView(), windows.find<QPushButton>("Button11"), windows.find<QPushButton>("Button12"), windows.find<QPushButton>("Button13"), windows.find<QPushButton>("Button14")}));
}

void MainWindowTest::effectButtonLoadsItsView_data()
{
    QTest::addColumn<int>("number");
    for (const EffectEntry &effect : EffectCatalogue::entries())
        QTest::newRow(effect.button) << effect.number;
}

void MainWindowTest::effectButtonLoadsItsView()
{
    QFETCH(int, number);
    ProgramWindows windows;
        const bool classic = number <= 10;
    CodeView *target = classic ? windows.classicView() : windows.buttonView();
    CodeView *other = classic ? windows.buttonView() : windows.classicView();
    other->setPlainText(QStringLiteral("other view"));
    windows.tabs()->setCurrentIndex(classic ? 0 : 1);

    auto *button = windows.window.findChild<QPushButton *>(QStringLiteral("Button%1").arg(number));
    QTest::mouseClick(button, Qt::LeftButton);
    const QString expected = QString::fromUtf8(EffectCatalogue::entry(number).title)
                             + QStringLiteral("\nentry %1\n").arg(number);
    QCOMPARE(target->toPlainText(), expected);
    QCOMPARE(other->toPlainText(), QStringLiteral("other view"));
    QCOMPARE(windows.tabs()->currentIndex(), classic ? 0 : 1);

    // Pressing it again reads the file again.
    QFile::remove(QString::fromUtf8(EffectCatalogue::entry(number).snippetFile));
    ModalWatcher watcher;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(target->toPlainText(), expected);
}

void MainWindowTest::copyCommand_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("fromMainMenu");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("classic, context menu") << 0 << false << "classic\ncode";
    QTest::newRow("classic, main menu") << 0 << true << "classic\ncode";
    QTest::newRow("button, context menu") << 1 << false << "button\ncode";
    QTest::newRow("button, main menu") << 1 << true << "button\ncode";
    QTest::newRow("page background") << 2 << true << "untouched";
}

void MainWindowTest::copyCommand()
{
    QFETCH(int, tab);
    QFETCH(bool, fromMainMenu);
    QFETCH(QString, clipboard);
    ProgramWindows windows;
        windows.classicView()->setPlainText(QStringLiteral("classic\ncode"));
    windows.buttonView()->setPlainText(QStringLiteral("button\ncode"));
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    windows.tabs()->setCurrentIndex(tab);
    // The command copies the whole view, whatever part was selected and
    // wherever the focus is.
    windows.find<QPushButton>("Button4")->setFocus();
    QTextCursor partial(windows.classicView()->document());
    partial.setPosition(2);
    windows.classicView()->setTextCursor(partial);

    (fromMainMenu ? windows.find<QAction>("C1") : windows.find<QAction>("N1"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    if (tab < 2) {
        CodeView *view = tab == 0 ? windows.classicView() : windows.buttonView();
        QCOMPARE(view->textCursor().selectedText().size(), view->toPlainText().size());
    }
}

void MainWindowTest::missingSnippetShowsTheErrorBox()
{
    ProgramWindows windows;
        QTest::mouseClick(windows.find<QPushButton>("Button4"), Qt::LeftButton);
    const QString shown = windows.classicView()->toPlainText();
    QDir(QStringLiteral("classic")).removeRecursively();

    ModalWatcher watcher;
    QTest::mouseClick(windows.find<QPushButton>("Button4"), Qt::LeftButton);
    QCOMPARE(watcher.seen().size(), 1);
    const ModalWatcher::Seen box = watcher.seen().first();
    QCOMPARE(box.title, QStringLiteral("tst_mainwindow"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QStringLiteral("Cannot open file \"%1/classic/autofresh.nls\". No such file or directory.")
                           .arg(QDir::currentPath()));
    QCOMPARE(windows.classicView()->toPlainText(), shown);
    QVERIFY(windows.window.isVisible());
}

void MainWindowTest::maximisedStatusBarKeepsTheBottom()
{
    ProgramWindows windows;
        windows.window.showMaximized();
    QTRY_VERIFY(windows.window.centralWidget()->width() > 554);
    const QWidget *client = windows.window.centralWidget();
    QCOMPARE(windows.find<QStatusBar>("StatusBar1")->geometry(), QRect(0, client->height() - 22, client->width(), 22));
    QCOMPARE(windows.classicView()->geometry(), QRect(0, 112, 529, 233));
    windows.window.showNormal();
    QTRY_COMPARE(windows.window.centralWidget()->size(), QSize(554, 412));

    // Dragging the border changes nothing.
    windows.window.resize(windows.window.size() + QSize(100, 80));
    QTRY_COMPARE(windows.window.centralWidget()->size(), QSize(554, 412));
    QCOMPARE(windows.find<QStatusBar>("StatusBar1")->geometry(), QRect(0, 390, 554, 22));
}

ZENDRILO_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
