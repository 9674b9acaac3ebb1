/*
 * Checks what Qt's accessibility layer reports for the main window, its dialogs, code views, menus
 * and tabs, and which access keys the menus show and answer to. Each test builds its own
 * ProgramWindows, then goes through accessible() to compare roles and names, with childNames() for
 * the menus. The tests with a _data partner run once per row. The access key test changes the
 * process-wide default locale, which cleanup() puts back before the next run.
 */
#include "ProgramWindows.h"
#include "app/AboutDialog.h"
#include "app/ExplanationDialog.h"
#include "TestMain.h"
#include "catalogue/EffectCatalogue.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Qt caches the interface and owns it, so callers must not delete it.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A child without a name keeps its place as an empty string, so comparing the list checks number
// and order too.
QStringList childNames(QAccessibleInterface *parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void everyControlHasNameAndRole();
    void viewsSayWhatTheyAre_data();
    void viewsSayWhatTheyAre();
    void menusAndTabs();
    void contextMenuAccessKeys_data();
    void contextMenuAccessKeys();
    void menuBarAccessKeys_data();
    void menuBarAccessKeys();
};

void AccessibilityTest::cleanup()
{
    // Without this, the locale of the last row would still hold in the tests that follow.
    QLocale::setDefault(QLocale::c());
}

void AccessibilityTest::everyControlHasNameAndRole()
{
    ProgramWindows windows;
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        auto *button = windows.window.findChild<QPushButton *>(QString::fromLatin1(effect.button));
        QAccessibleInterface *interface = accessible(button);
        QCOMPARE(interface->role(), QAccessible::Button);
        QCOMPARE(interface->text(QAccessible::Name), QString::fromUtf8(effect.caption));
    }
    ExplanationDialog explanation(windows.classicView(), windows.buttonView());
    AboutDialog about;
    auto *close = about.findChild<QPushButton *>(QStringLiteral("Button1"));
    const QList<std::pair<QWidget *, QAccessible::Role>> windowRoles{
        {&windows.window, QAccessible::Window},
        {&explanation, QAccessible::Dialog},
        {&about, QAccessible::Dialog},
        {close, QAccessible::Button},
    };
    for (const auto &[widget, role] : windowRoles) {
        QCOMPARE(accessible(widget)->role(), role);
        QVERIFY(!accessible(widget)->text(QAccessible::Name).isEmpty());
    }
    QCOMPARE(accessible(close)->text(QAccessible::Name), QStringLiteral("关闭"));
    QCOMPARE(accessible(&about)->text(QAccessible::Name), QStringLiteral("关于本软件"));
}

void AccessibilityTest::viewsSayWhatTheyAre_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("classic") << "RichEdit1" << "经典特效 代码" << true;
    QTest::newRow("button") << "RichEdit2" << "按钮特效 代码" << true;
    // The same view class as the other two, but the user may type into this one.
    QTest::newRow("explanation") << "richedit1" << "代码说明" << false;
}

void AccessibilityTest::viewsSayWhatTheyAre()
{
    QFETCH(QString, view);
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    ProgramWindows windows;
    ExplanationDialog explanation(windows.classicView(), windows.buttonView());
    // The comparison minds case, and it has to: "RichEdit1" is the classic view, "richedit1" the
    // one in the explanation dialog.
    auto *widget = view == QLatin1String("richedit1") ? explanation.findChild<CodeView *>(view)
                                                      : windows.find<CodeView>(view);
    QAccessibleInterface *interface = accessible(widget);
    // Read-only views have the editable role as well; what tells them apart is the state flag
    // below.
    QCOMPARE(interface->role(), QAccessible::EditableText);
    QCOMPARE(interface->text(QAccessible::Name), name);
    // The flag is a one-bit field of an integer type, and QCOMPARE wants the same type on both
    // sides.
    QCOMPARE(bool(interface->state().readOnly), readOnly);
}

void AccessibilityTest::menusAndTabs()
{
    ProgramWindows windows;
    QAccessibleInterface *menuBar = accessible(windows.window.menuBar());
    QCOMPARE(menuBar->role(), QAccessible::MenuBar);
    // The space after the first caption is part of the name and counts in the comparison.
    QCOMPARE(childNames(menuBar), (QStringList{"F 文件 ", "E 编辑", "H 帮助"}));
    QCOMPARE(childNames(accessible(windows.find<QMenu>("PopupMenu1"))), (QStringList{"复制", "说明"}));

    QAccessibleInterface *tabs = accessible(windows.tabs()->tabBar());
    QStringList tabNames;
    for (int i = 0; i < tabs->childCount(); ++i) {
        // A tab bar also lists its scroll buttons as children, so the role picks out the pages.
        if (tabs->child(i)->role() == QAccessible::PageTab)
            tabNames << tabs->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(tabNames, (QStringList{"经典特效", "按钮特效", "页面背景"}));
}

void AccessibilityTest::contextMenuAccessKeys_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("explain");
    // The three East Asian locales expect a letter in brackets after the caption; the other two
    // expect the bare caption.
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << "复制(&Y)" << "说明(&Z)";
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese) << "复制(&Y)" << "说明(&Z)";
    QTest::newRow("Korean") << QLocale(QLocale::Korean) << "复制(&Y)" << "说明(&Z)";
    QTest::newRow("English") << QLocale(QLocale::English) << "复制" << "说明";
    QTest::newRow("German") << QLocale(QLocale::German) << "复制" << "说明";
}

void AccessibilityTest::contextMenuAccessKeys()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, copy);
    QFETCH(QString, explain);
    // Set before the windows are made, so that the menus are built under this locale.
    QLocale::setDefault(locale);
    ProgramWindows windows;
    QCOMPARE(windows.find<QAction>("N1")->text(), copy);
    QCOMPARE(windows.find<QAction>("N2")->text(), explain);
    // These two carry their own ampersand in the caption, and their text is the same in every row.
    QCOMPARE(windows.find<QAction>("C1")->text(), QStringLiteral("&C 复制"));
    QCOMPARE(windows.find<QAction>("A1")->text(), QStringLiteral("&A 关于.."));
}

void AccessibilityTest::menuBarAccessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "E1";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "H1";
}

void AccessibilityTest::menuBarAccessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    ProgramWindows windows;
    // Access keys work as shortcuts, which reach a window when it is active; without the wait the
    // key could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&windows.window));
    QTest::keyClick(&windows.window, Qt::Key(key), Qt::AltModifier);
    auto *opened = windows.window.findChild<QMenu *>(menu);
    // Polls, since the menu may open a little after the key.
    QTRY_VERIFY(opened->isVisible());
    opened->close();
}

ZENDRILO_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
