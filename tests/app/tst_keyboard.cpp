#include "EffectFiles.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/ExplanationDialog.h"
#include "app/ObjectNames.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

// F10 and Shift+F10, which reach the menus without a mouse, Alt or Menu key.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void f10EntersTheMenuBar_data();
    void f10EntersTheMenuBar();
    void f10AgainGivesTheKeyboardBack();
    void activeTitleShows_data();
    void activeTitleShows();
    void shiftF10OpensTheViewsMenu_data();
    void shiftF10OpensTheViewsMenu();
    void shiftF10ReachesTheExplanation();
    void altF4ClosesTheActiveWindow_data();
    void altF4ClosesTheActiveWindow();

private:
    // Shows the window with the effect's code loaded and the focus on the
    // control named.
    [[nodiscard]] bool focusOn(ProgramWindows &windows, const QString &name, const QString &button);

    QTemporaryDir m_dir;
};

void KeyboardTest::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(Fixture::writeSnippets());
    QVERIFY(Fixture::writeExplanations());
}

bool KeyboardTest::focusOn(ProgramWindows &windows, const QString &name, const QString &button)
{
    windows.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&windows.window))
        return false;
    auto *effect = windows.find<QPushButton>(button);
    windows.tabs()->setCurrentWidget(effect->parentWidget());
    effect->click();
    QWidget *target = windows.find(name);
    target->setFocus();
    return QTest::qWaitFor([target] { return target->hasFocus(); });
}

void KeyboardTest::f10EntersTheMenuBar_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("button");
    QTest::newRow("tabs") << QString(ObjectNames::pageControl) << ProgramWindows::effectButtonName(1);
    QTest::newRow("classic code") << QString(ObjectNames::classicView) << ProgramWindows::effectButtonName(1);
    QTest::newRow("button code") << QString(ObjectNames::buttonView) << ProgramWindows::effectButtonName(11);
    QTest::newRow("effect button") << ProgramWindows::effectButtonName(12) << ProgramWindows::effectButtonName(11);
}

void KeyboardTest::f10EntersTheMenuBar()
{
    QFETCH(QString, focus);
    QFETCH(QString, button);
    ProgramWindows windows;
    QVERIFY(focusOn(windows, focus, button));
    QMenuBar *menus = windows.window.menuBar();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), menus);
    QCOMPARE(menus->activeAction(), windows.find<QAction>(ObjectNames::fileMenu));

    // The arrows lead on to the edit menu, which opens on its copy command.
    QTest::keyClick(menus, Qt::Key_Right);
    QTest::keyClick(menus, Qt::Key_Down);
    auto *edit = windows.find<QMenu>(ObjectNames::editMenu);
    QTRY_VERIFY(edit->isVisible());
    QCOMPARE(edit->activeAction(), windows.find<QAction>(ObjectNames::copyEntry));

    // Esc closes the menu, then leaves the menu bar for where the focus was.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(edit->isHidden());
    QTest::keyClick(menus, Qt::Key_Escape);
    QVERIFY(windows.find(focus)->hasFocus());
    QCOMPARE(menus->activeAction(), nullptr);
}

void KeyboardTest::f10AgainGivesTheKeyboardBack()
{
    ProgramWindows windows;
    QVERIFY(focusOn(windows, ObjectNames::classicView, ProgramWindows::effectButtonName(1)));
    QTest::keyClick(windows.classicView(), Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), windows.window.menuBar());
    QTest::keyClick(windows.window.menuBar(), Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), windows.classicView());
    QCOMPARE(windows.window.menuBar()->activeAction(), nullptr);
}

void KeyboardTest::activeTitleShows_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("alt");
    for (const char *style : {"Fusion", "Windows", "Adwaita", "Adwaita-Dark"}) {
        QTest::addRow("%s, F10", style) << QString::fromLatin1(style) << false;
        QTest::addRow("%s, Alt", style) << QString::fromLatin1(style) << true;
    }
}

// Reached by the keyboard, the first title is drawn as active, although
// it has no menu to open.
void KeyboardTest::activeTitleShows()
{
    QFETCH(QString, style);
    QFETCH(bool, alt);
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(style + QStringLiteral(" is not installed")));
    QApplication::setStyle(style);
    ProgramWindows windows;
    QVERIFY(focusOn(windows, ObjectNames::pageControl, ProgramWindows::effectButtonName(1)));
    QMenuBar *menus = windows.window.menuBar();
    const QRect title = menus->actionGeometry(windows.find<QAction>(ObjectNames::fileMenu));
    const QImage idle = menus->grab(title).toImage();

    if (alt) {
        // As the window system reports a tap: Alt is held only once pressed.
        QTest::keyPress(windows.tabs(), Qt::Key_Alt);
        QTest::keyRelease(windows.tabs(), Qt::Key_Alt, Qt::AltModifier);
    } else {
        QTest::keyClick(windows.tabs(), Qt::Key_F10);
    }
    QCOMPARE(QApplication::focusWidget(), menus);
    QCOMPARE(menus->activeAction(), windows.find<QAction>(ObjectNames::fileMenu));
    QVERIFY(menus->grab(title).toImage() != idle);

    // A title without a menu has nothing to open; Return presses it, which
    // leaves the menu bar for where the focus was.
    QTest::keyClick(menus, Qt::Key_Down);
    QCOMPARE(menus->activeAction(), windows.find<QAction>(ObjectNames::fileMenu));
    QVERIFY(menus->grab(title).toImage() != idle);
    QTest::keyClick(menus, Qt::Key_Return);
    QCOMPARE(menus->activeAction(), nullptr);
    QCOMPARE(QApplication::focusWidget(), windows.tabs()->tabBar());
    QCOMPARE(menus->grab(title).toImage(), idle);
}

void KeyboardTest::shiftF10OpensTheViewsMenu_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("classic code") << QString(ObjectNames::classicView) << ProgramWindows::effectButtonName(3) << true;
    QTest::newRow("button code") << QString(ObjectNames::buttonView) << ProgramWindows::effectButtonName(14) << true;
    // Only the code views have a context menu.
    QTest::newRow("effect button") << ProgramWindows::effectButtonName(2) << ProgramWindows::effectButtonName(1)
                                   << false;
    QTest::newRow("tabs") << QString(ObjectNames::pageControl) << ProgramWindows::effectButtonName(1) << false;
}

void KeyboardTest::shiftF10OpensTheViewsMenu()
{
    QFETCH(QString, focus);
    QFETCH(QString, button);
    QFETCH(bool, opens);
    ProgramWindows windows;
    QVERIFY(focusOn(windows, focus, button));
    QWidget *target = windows.find(focus);

    // The menu runs its own loop; what opened is noted there and closed.
    QString opened;
    QRect where;
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = popup->objectName();
            where = popup->geometry();
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    closer.start(0);
    QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);

    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    if (!opens) {
        QVERIFY(closer.isActive());
        return;
    }
    QCOMPARE(opened, ObjectNames::contextMenu);
    // At the text cursor, which a loaded view has at the top left.
    const QRect view(target->mapToGlobal(QPoint()), target->size());
    QVERIFY2(view.contains(where.topLeft()),
             qPrintable(QStringLiteral("menu at %1,%2, view at %3,%4 %5x%6")
                            .arg(where.x())
                            .arg(where.y())
                            .arg(view.x())
                            .arg(view.y())
                            .arg(view.width())
                            .arg(view.height())));
    // The view keeps the window's focus for when the window is active again.
    QCOMPARE(windows.window.focusWidget(), target);
}

void KeyboardTest::shiftF10ReachesTheExplanation()
{
    ProgramWindows windows;
    QVERIFY(focusOn(windows, ObjectNames::classicView, ProgramWindows::effectButtonName(3)));
    auto *menu = windows.find<QMenu>(ObjectNames::contextMenu);
    QTimer chooser;
    chooser.setSingleShot(true);
    connect(&chooser, &QTimer::timeout, [&] {
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    chooser.start(0);
    QString shown;
    ModalWatcher watcher([&](QWidget *modal) {
        if (qobject_cast<ExplanationDialog *>(modal))
            shown = modal->findChild<CodeView *>(ObjectNames::explanationView)->toPlainText();
        modal->close();
    });
    QTest::keyClick(windows.classicView(), Qt::Key_F10, Qt::ShiftModifier);

    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(shown, QStringLiteral("explanation 3\n"));
}

void KeyboardTest::altF4ClosesTheActiveWindow_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    QTest::newRow("explanation") << QString(ObjectNames::contextExplanationEntry)
                                 << QString(ObjectNames::explanationDialog);
    QTest::newRow("about") << QString(ObjectNames::aboutEntry) << QString(ObjectNames::aboutBox);
}

// Where the window system binds no Alt+F4, the key reaches the program: it
// closes the dialog and types nothing into the explanation.
void KeyboardTest::altF4ClosesTheActiveWindow()
{
    QFETCH(QString, entry);
    QFETCH(QString, window);
    ProgramWindows windows;
    QVERIFY(focusOn(windows, ObjectNames::classicView, ProgramWindows::effectButtonName(3)));
    {
        bool closedByKey = false;
        QString explanation;
        ModalWatcher dialogs([&](QWidget *modal) {
            // The keyboard reaches only the active window.
            if (QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
            closedByKey = modal->isHidden();
            if (auto *view = modal->findChild<CodeView *>(ObjectNames::explanationView))
                explanation = view->toPlainText();
            if (!closedByKey)
                static_cast<QDialog *>(modal)->reject();
        });
        windows.trigger(entry);
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen().first().objectName, window);
        QVERIFY(closedByKey);
        if (window == QLatin1String(ObjectNames::explanationDialog))
            QCOMPARE(explanation, QStringLiteral("explanation 3\n"));
    }
    QVERIFY(windows.window.isVisible());

    // The main window asks its question first; "Cancel" lets it close.
    ModalWatcher question;
    windows.window.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &windows.window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(question.seen().size(), 1);
    QCOMPARE(question.seen().first().objectName, ObjectNames::logonStartQuestion);
    QVERIFY(windows.window.isHidden());
}

ZENDRILO_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
