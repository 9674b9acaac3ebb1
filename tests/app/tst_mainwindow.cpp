#include "EffectFiles.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/AboutDialog.h"
#include "app/ExplanationDialog.h"
#include "app/ObjectNames.h"
#include "app/ScreenPlacement.h"
#include "catalogue/EffectCatalogue.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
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
    void placedInside_data();
    void placedInside();
    void opensInsideTheScreen();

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
    const QList<std::pair<QLatin1String, QRect>> controls{
        {ObjectNames::topLine, {0, 0, 553, 9}},
        {ObjectNames::pageControl, {8, 8, 537, 377}},
        {ObjectNames::classicButtonsFrame, {0, 0, 529, 89}},
        {ObjectNames::classicCodeFrame, {0, 96, 529, 249}},
        {ObjectNames::classicCodeLabel, {2, 100, 31, 13}},
        {ObjectNames::classicView, {0, 112, 529, 233}},
        {ObjectNames::buttonButtonsFrame, {0, 0, 529, 89}},
        {ObjectNames::buttonCodeFrame, {0, 96, 529, 249}},
        {ObjectNames::buttonCodeLabel, {2, 100, 31, 13}},
        {ObjectNames::buttonView, {0, 112, 529, 233}},
        {ObjectNames::statusBar, {0, 390, 554, 22}},
    };
    for (const auto &[name, geometry] : controls)
        QTest::newRow(name.data()) << QString(name) << geometry;
    // The effect buttons, by number; all are 25 pixels high.
    const QList<QRect> buttons{
        {8, 8, 73, 25},   {96, 8, 73, 25},  {8, 40, 113, 25},   {184, 8, 73, 25},   {272, 8, 73, 25},
        {360, 8, 73, 25}, {448, 8, 73, 25}, {144, 40, 113, 25}, {280, 40, 113, 25}, {408, 40, 113, 25},
        {8, 8, 73, 25},   {100, 8, 75, 25}, {192, 8, 73, 25},   {280, 8, 73, 25},
    };
    for (int number = 1; number <= buttons.size(); ++number) {
        const QString name = ProgramWindows::effectButtonName(number);
        QTest::newRow(qPrintable(name)) << name << buttons.at(number - 1);
    }
}

void MainWindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    ProgramWindows windows;
    QCOMPARE(windows.find(name)->geometry(), geometry);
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
    QCOMPARE(windows.find<QLabel>(ObjectNames::classicCodeLabel)->text(), QStringLiteral("代码"));
    QCOMPARE(windows.effectButton(3)->text(), QStringLiteral("省去链接下划线"));
    QCOMPARE(windows.effectButton(7)->text(), QStringLiteral("弹出窗口"));

    QStringList menuBar;
    for (QAction *action : windows.window.menuBar()->actions())
        menuBar << action->text();
    QCOMPARE(menuBar, (QStringList{"&F 文件 ", "&E 编辑", "&H 帮助"}));
    QVERIFY(!windows.find<QAction>(ObjectNames::fileMenu)->menu());
    QCOMPARE(windows.find<QAction>(ObjectNames::copyEntry)->text(), QStringLiteral("&C 复制"));
    QCOMPARE(windows.find<QAction>(ObjectNames::aboutEntry)->text(), QStringLiteral("&A 关于.."));
    QVERIFY(windows.find<QAction>(ObjectNames::copyEntry)->shortcut().isEmpty());
    QCOMPARE(windows.find<QAction>(ObjectNames::contextCopyEntry)->text(), QStringLiteral("复制"));
    QCOMPARE(windows.find<QAction>(ObjectNames::contextExplanationEntry)->text(), QStringLiteral("说明"));
}

void MainWindowTest::startsEmptyWithFocusOnTheTabs()
{
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowActive(&windows.window));
    QCOMPARE(windows.tabs()->currentWidget(), windows.find(ObjectNames::classicPage));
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
        for (QWidget *widget = start->nextInFocusChain(); order.size() < count; widget = widget->nextInFocusChain()) {
            if (widget->focusPolicy() & Qt::TabFocus)
                order << widget;
        }
        return order;
    };
    QCOMPARE(chain(windows.effectButton(1), 11),
             (QList<QWidget *>{windows.effectButton(1), windows.effectButton(2), windows.effectButton(3),
                               windows.effectButton(4), windows.effectButton(5), windows.classicView(),
                               windows.effectButton(6), windows.effectButton(7), windows.effectButton(8),
                               windows.effectButton(9), windows.effectButton(10)}));
    QCOMPARE(chain(windows.buttonView(), 5),
             (QList<QWidget *>{windows.buttonView(), windows.effectButton(11), windows.effectButton(12),
                               windows.effectButton(13), windows.effectButton(14)}));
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
    const QString expected =
        QString::fromUtf8(EffectCatalogue::entry(number).title) + QStringLiteral("\nentry %1\n").arg(number);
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
    windows.effectButton(4)->setFocus();
    QTextCursor partial(windows.classicView()->document());
    partial.setPosition(2);
    windows.classicView()->setTextCursor(partial);

    (fromMainMenu ? windows.find<QAction>(ObjectNames::copyEntry)
                  : windows.find<QAction>(ObjectNames::contextCopyEntry))
        ->trigger();
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    if (tab < 2) {
        CodeView *view = tab == 0 ? windows.classicView() : windows.buttonView();
        QCOMPARE(view->textCursor().selectedText().size(), view->toPlainText().size());
    }
}

void MainWindowTest::missingSnippetShowsTheErrorBox()
{
    ProgramWindows windows;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    const QString shown = windows.classicView()->toPlainText();
    QDir(QStringLiteral("classic")).removeRecursively();

    ModalWatcher watcher;
    QTest::mouseClick(windows.effectButton(4), Qt::LeftButton);
    QCOMPARE(watcher.seen().size(), 1);
    const ModalWatcher::Seen box = watcher.seen().first();
    QCOMPARE(box.title, QStringLiteral("tst_mainwindow"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text,
             QStringLiteral("Cannot open file \"%1/classic/autofresh.nls\". No such file or directory.")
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
    QCOMPARE(windows.find<QStatusBar>(ObjectNames::statusBar)->geometry(),
             QRect(0, client->height() - 22, client->width(), 22));
    QCOMPARE(windows.classicView()->geometry(), QRect(0, 112, 529, 233));
    windows.window.showNormal();
    QTRY_COMPARE(windows.window.centralWidget()->size(), QSize(554, 412));

    // Dragging the border changes nothing.
    windows.window.resize(windows.window.size() + QSize(100, 80));
    QTRY_COMPARE(windows.window.centralWidget()->size(), QSize(554, 412));
    QCOMPARE(windows.find<QStatusBar>(ObjectNames::statusBar)->geometry(), QRect(0, 390, 554, 22));
}

void MainWindowTest::placedInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 960, 540);
    QTest::newRow("fits") << QRect(205, 110, 558, 429) << screen << QPoint(205, 110);
    QTest::newRow("reaches the bottom") << QRect(205, 110, 558, 430) << screen << QPoint(205, 110);
    QTest::newRow("a pixel below") << QRect(205, 110, 558, 431) << screen << QPoint(205, 109);
    QTest::newRow("reaches the right") << QRect(402, 110, 558, 300) << screen << QPoint(402, 110);
    QTest::newRow("a pixel right") << QRect(403, 110, 558, 300) << screen << QPoint(402, 110);
    QTest::newRow("both") << QRect(500, 200, 558, 431) << screen << QPoint(402, 109);
    QTest::newRow("taller than the area") << QRect(205, 110, 558, 541) << screen << QPoint(205, 0);
    QTest::newRow("wider than the area") << QRect(205, 110, 961, 300) << screen << QPoint(0, 110);
    // A panel along the top or the left takes its part of the screen.
    const QRect panels(48, 32, 912, 508);
    QTest::newRow("below a panel") << QRect(205, 110, 558, 430) << panels << QPoint(205, 110);
    QTest::newRow("a pixel below, with a panel") << QRect(205, 110, 558, 431) << panels << QPoint(205, 109);
    QTest::newRow("over the panels") << QRect(20, 10, 558, 300) << panels << QPoint(48, 32);
    QTest::newRow("taller than the area, with a panel") << QRect(205, 110, 558, 509) << panels << QPoint(205, 32);
    QTest::newRow("second screen") << QRect(2125, 110, 558, 431) << QRect(1920, 0, 960, 540) << QPoint(2125, 109);
}

void MainWindowTest::placedInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, placed);
    QCOMPARE(ScreenPlacement::inside(frame, area), placed);
}

// At the designed place where it fits, else moved up only as far as it
// must; run once more at twice the scale on a 1920 x 1080 screen, where the
// designed place leaves the window's foot off the screen.
void MainWindowTest::opensInsideTheScreen()
{
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowExposed(&windows.window));
    const QRect area = windows.window.screen()->availableGeometry();
    // A window system moves the window when it gets to it.
    QTRY_VERIFY2(area.contains(windows.window.frameGeometry()),
                 qPrintable(QDebug::toString(windows.window.frameGeometry())));
    const QRect frame = windows.window.frameGeometry();
    const QString shown = QDebug::toString(frame) + QStringLiteral(" in ") + QDebug::toString(area);
    QCOMPARE(frame.left(), 205);
    QVERIFY2(frame.top() == 110 || frame.bottom() == area.bottom(), qPrintable(shown));

    ExplanationDialog explanation(windows.classicView(), windows.buttonView(), &windows.window);
    AboutDialog about(&windows.window);
    for (QDialog *dialog : {static_cast<QDialog *>(&explanation), static_cast<QDialog *>(&about)}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTRY_VERIFY2(area.contains(dialog->frameGeometry()), qPrintable(QDebug::toString(dialog->frameGeometry())));
        dialog->hide();
    }
}

ZENDRILO_TEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
