/*
 * Checks what a screen reader is told of the program, from two sides. Most tests build the windows
 * in the test's own process and question them through QAccessible or by keys. The last two start
 * the program as a child process and read it over AT-SPI, and are skipped without an accessibility
 * bus and a display. For these, startProgram waits for the main frame, findPath walks from it to
 * an object, and readTree or AtSpiClient tells what is there; TextChanges gathers the change
 * signals. The default locale is shared by the tests, so cleanup resets it.
 */
#include "AtSpiClient.h"
#include "EffectFiles.h"
#include "Fixture.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/AboutDialog.h"
#include "app/ExplanationDialog.h"
#include "app/ObjectNames.h"
#include "catalogue/EffectCatalogue.h"

#include <QAccessible>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The interface stays in QAccessible's keeping; callers must not delete it.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The names come in child order, which the comparisons with fixed lists rely on.
QStringList childNames(QAccessibleInterface *parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->text(QAccessible::Name);
    return names;
}

// The tree below an object as a screen reader reads it: one line per
// object, "role: name", indented by depth. A text's own parts, the scroll
// area around its lines, are left out.
QStringList readTree(const AtSpiClient &client, const AtSpiClient::Object &object, int depth = 0)
{
    const QString role = client.roleName(object);
    QStringList lines{QString(depth * 2, u' ') + role + QStringLiteral(": ") + client.name(object)};
    // The text's own line is already in the list; only the descent stops here.
    if (role == QLatin1String("text"))
        return lines;
    for (const AtSpiClient::Object &child : client.children(object))
        lines += readTree(client, child, depth + 1);
    return lines;
}

// The object found by following role and name from the one given.
std::optional<AtSpiClient::Object> findPath(const AtSpiClient &client, AtSpiClient::Object at, const QStringList &path)
{
    // Each step takes the first child whose "role: name" is exactly equal and never goes back to
    // try a later one, so siblings that read alike cannot be told apart. An object without a name
    // needs the space kept, as in "menu bar: ". An empty path gives the starting object. The tree
    // is asked anew on each call, so a caller can repeat it until an object appears.
    for (const QString &step : path) {
        const QList<AtSpiClient::Object> children = client.children(at);
        const auto found = std::find_if(children.begin(), children.end(), [&](const AtSpiClient::Object &child) {
            return client.roleName(child) + QStringLiteral(": ") + client.name(child) == step;
        });
        if (found == children.end())
            return std::nullopt;
        at = *found;
    }
    return at;
}

// The display is needed too, as startProgram runs the program on xcb.
bool hasAccessibilityBus()
{
    return !AtSpiClient::busAddress().isEmpty() && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Starts the program on the session's display and accessibility bus, with
// the folder for its settings and data files, and waits until it shows on
// the bus.
void startProgram(const AtSpiClient &client, QProcess &program, const QString &folder,
                  std::optional<AtSpiClient::Object> &frame)
{
    // The child inherits the test's environment except for what is set here: it runs on X whatever
    // platform the test itself uses, and Qt's accessibility is on even when no reader has
    // announced itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(ZENDRILO_PROGRAM), {});
    // A failed check returns from this function only, so callers have to ask
    // QTest::currentTestFailed() before they use the frame. The frame is handed back by reference
    // because these macros need a function that returns void.
    QVERIFY(program.waitForStarted());
    std::optional<AtSpiClient::Object> application;
    // The assignment is the condition: it is repeated until the optional holds something.
    // Registration comes before the frame can be looked for, and each wait has 30 seconds of its
    // own.
    QTRY_VERIFY_WITH_TIMEOUT((application = client.application(program.processId())), 30000);
    QTRY_VERIFY_WITH_TIMEOUT((frame = findPath(client, *application, {"frame: Zendrilo"})), 30000);
}

// Killed rather than asked to quit, so it ends whatever window is open. The wait lets the process
// be gone before its QProcess and its folder are destroyed.
void stopProgram(QProcess &program)
{
    program.kill();
    program.waitForFinished();
}

// The changes of texts a reader is told of.
class TextChanges : public QObject
{
    Q_OBJECT

public:
    // The object's path and the signal's first four arguments, in the signal's order.
    struct Change
    {
        // Tells which object's text changed, as the signals of all objects arrive in one list.
        QString path;
        QString kind; // "insert" or "delete"
        int start = 0;
        int length = 0;
        QString text;
    };

    // In order of arrival. It grows until a test clears it.
    QList<Change> changes;

    // One line per change, for a failure's message.
    QString lines() const
    {
        QStringList lines;
        // The text is cut to 40 characters, or a load of 4096 would swamp the message.
        for (const Change &change : changes)
            lines << QStringLiteral("%1 %2 %3 %4 \"%5\"")
                         .arg(change.path, change.kind)
                         .arg(change.start)
                         .arg(change.length)
                         .arg(change.text.left(40));
        return lines.join(u'\n');
    }

public slots:
    // Connected by its signature as a string, SLOT(record(QDBusMessage)), so a change of name or
    // parameter fails only at run time.
    void record(const QDBusMessage &signal)
    {
        // A missing argument reads as an empty string or 0, since value() gives an invalid variant
        // beyond the end. The text is wrapped in a D-Bus variant and has to be unwrapped twice.
        const QVariantList arguments = signal.arguments();
        changes.append({signal.path(), arguments.value(0).toString(), arguments.value(1).toInt(),
                        arguments.value(2).toInt(), arguments.value(3).value<QDBusVariant>().variant().toString()});
    }
};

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
    void shownPageIsSelected();
    void contextMenuAccessKeys_data();
    void contextMenuAccessKeys();
    void menuBarAccessKeys_data();
    void menuBarAccessKeys();
    void focusShowsFromTheStart();
    void overAtSpi();
    void loadsAreToldAsTextChanges();
};

// Runs after each test and each data row, so a locale set by contextMenuAccessKeys does not reach
// the next one.
void AccessibilityTest::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void AccessibilityTest::everyControlHasNameAndRole()
{
    ProgramWindows windows;
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        // The catalogue's button has to be the widget's object name, as it is looked up by that.
        auto *button = windows.window.findChild<QPushButton *>(QString::fromLatin1(effect.button));
        QAccessibleInterface *interface = accessible(button);
        QCOMPARE(interface->role(), QAccessible::Button);
        QCOMPARE(interface->text(QAccessible::Name), QString::fromUtf8(effect.caption));
    }
    ExplanationDialog explanation(windows.classicView(), windows.buttonView());
    AboutDialog about;
    auto *close = about.findChild<QPushButton *>(ObjectNames::aboutCloseButton);
    const QList<std::pair<QWidget *, QAccessible::Role>> windowRoles{
        {&windows.window, QAccessible::Window},
        {&explanation, QAccessible::Dialog},
        {&about, QAccessible::Dialog},
        {close, QAccessible::Button},
    };
    // For all four a name has to be there; the exact words are compared below for the About box
    // and its button.
    for (const auto &[widget, role] : windowRoles) {
        QCOMPARE(accessible(widget)->role(), role);
        QVERIFY(!accessible(widget)->text(QAccessible::Name).isEmpty());
    }
    QCOMPARE(accessible(close)->text(QAccessible::Name), QStringLiteral("关闭"));
    QCOMPARE(accessible(&about)->text(QAccessible::Name), QStringLiteral("关于本软件"));
}

// The explanation is the one view of the three that can be edited.
void AccessibilityTest::viewsSayWhatTheyAre_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("classic") << QString(ObjectNames::classicView) << "经典特效 代码" << true;
    QTest::newRow("button") << QString(ObjectNames::buttonView) << "按钮特效 代码" << true;
    QTest::newRow("explanation") << QString(ObjectNames::explanationView) << "代码说明" << false;
}

void AccessibilityTest::viewsSayWhatTheyAre()
{
    QFETCH(QString, view);
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    ProgramWindows windows;
    ExplanationDialog explanation(windows.classicView(), windows.buttonView());
    // The explanation's view belongs to its dialog, so the search for it starts there and not in
    // the main window.
    auto *widget = view == QLatin1String(ObjectNames::explanationView) ? explanation.findChild<CodeView *>(view)
                                                                       : windows.find<CodeView>(view);
    QAccessibleInterface *interface = accessible(widget);
    // A read-only view has the role of editable text too; only the state tells the two kinds
    // apart.
    QCOMPARE(interface->role(), QAccessible::EditableText);
    QCOMPARE(interface->text(QAccessible::Name), name);
    // The state is a bit-field, which QCOMPARE cannot take by reference, hence the conversion.
    QCOMPARE(bool(interface->state().readOnly), readOnly);
}

void AccessibilityTest::menusAndTabs()
{
    ProgramWindows windows;
    QAccessibleInterface *menuBar = accessible(windows.window.menuBar());
    QCOMPARE(menuBar->role(), QAccessible::MenuBar);
    QCOMPARE(childNames(menuBar), (QStringList{"文件", "编辑", "帮助"}));
    QCOMPARE(menuBar->child(0)->text(QAccessible::Accelerator), QStringLiteral("Alt+F"));
    QCOMPARE(childNames(accessible(windows.find<QMenu>(ObjectNames::contextMenu))), (QStringList{"复制", "说明"}));

    QAccessibleInterface *tabs = accessible(windows.tabs()->tabBar());
    QStringList tabNames;
    // The tab bar's children include its scroll buttons, so the tabs are picked by role.
    for (int i = 0; i < tabs->childCount(); ++i) {
        if (tabs->child(i)->role() == QAccessible::PageTab)
            tabNames << tabs->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(tabNames, (QStringList{"经典特效", "按钮特效", "页面背景"}));
}

// The tab of the page shown is the selected one, and only it.
void AccessibilityTest::shownPageIsSelected()
{
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowActive(&windows.window));
    QAccessibleInterface *tabs = accessible(windows.tabs()->tabBar());
    // Reads the state afresh on each call, so one lambda serves before and after a change of page.
    // It returns a list so that a second selected tab would show up as well.
    const auto selected = [&] {
        QStringList names;
        for (int i = 0; i < tabs->childCount(); ++i) {
            QAccessibleInterface *tab = tabs->child(i);
            if (tab->role() == QAccessible::PageTab && tab->state().selectable && tab->state().selected)
                names << tab->text(QAccessible::Name);
        }
        return names;
    };
    QCOMPARE(selected(), QStringList{"经典特效"});
    windows.tabs()->setCurrentIndex(2);
    QCOMPARE(selected(), QStringList{"页面背景"});
    // The tab bar itself goes by the name of its current tab.
    QCOMPARE(tabs->text(QAccessible::Name), QStringLiteral("页面背景"));

    // Pressed as a reader presses it, the tab shows its page.
    QAccessibleInterface *buttonTab = tabs->child(1);
    // The way down to the tab and the way back up have to agree, as a reader walks in both
    // directions.
    QCOMPARE(tabs->indexOfChild(buttonTab), 1);
    QCOMPARE(buttonTab->parent()->object(), windows.tabs()->tabBar());
    // The press goes through the accessible action, with no mouse or key event, and has to change
    // the page and the selected tab together.
    buttonTab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(windows.tabs()->currentWidget(), windows.find(ObjectNames::buttonPage));
    QCOMPARE(selected(), QStringList{"按钮特效"});
    QVERIFY(buttonTab->rect().isValid());
}

// The Chinese, Japanese and Korean rows expect the access key in brackets after the word; the
// others expect the word alone.
void AccessibilityTest::contextMenuAccessKeys_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("explain");
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << "复制(&Y)"
                             << "说明(&Z)";
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese) << "复制(&Y)"
                              << "说明(&Z)";
    QTest::newRow("Korean") << QLocale(QLocale::Korean) << "复制(&Y)"
                            << "说明(&Z)";
    QTest::newRow("English") << QLocale(QLocale::English) << "复制"
                             << "说明";
    QTest::newRow("German") << QLocale(QLocale::German) << "复制"
                            << "说明";
}

void AccessibilityTest::contextMenuAccessKeys()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, copy);
    QFETCH(QString, explain);
    // Set before the windows are built, so that their menus are made under this locale.
    QLocale::setDefault(locale);
    ProgramWindows windows;
    QCOMPARE(windows.find<QAction>(ObjectNames::contextCopyEntry)->text(), copy);
    QCOMPARE(windows.find<QAction>(ObjectNames::contextExplanationEntry)->text(), explain);
    // The menu bar's entries keep their key in front in every row, unlike those of the context
    // menu.
    QCOMPARE(windows.find<QAction>(ObjectNames::copyEntry)->text(), QStringLiteral("&C 复制"));
    QCOMPARE(windows.find<QAction>(ObjectNames::aboutEntry)->text(), QStringLiteral("&A 关于.."));
}

// Both rows are menus that open a popup. 文件 does not: overAtSpi reads its action as Press, theirs
// as ShowMenu.
void AccessibilityTest::menuBarAccessKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+E") << int(Qt::Key_E) << QString(ObjectNames::editMenu);
    QTest::newRow("Alt+H") << int(Qt::Key_H) << QString(ObjectNames::helpMenu);
}

void AccessibilityTest::menuBarAccessKeys()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowActive(&windows.window));
    // The key goes to the window and not to the menu bar, as it does for a user whose focus is
    // elsewhere.
    QTest::keyClick(&windows.window, Qt::Key(key), Qt::AltModifier);
    auto *opened = windows.window.findChild<QMenu *>(menu);
    QTRY_VERIFY(opened->isVisible());
    // An open popup holds the keyboard and mouse, so it is closed before the windows go.
    opened->close();
}

// The focus at start is drawn as it is once the keyboard has moved it
// there.
void AccessibilityTest::focusShowsFromTheStart()
{
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowActive(&windows.window));
    QTabBar *tabs = windows.tabs()->tabBar();
    QCOMPARE(QApplication::focusWidget(), tabs);
    // Taken before any key is sent, as the first Tab would already count as keyboard use.
    const QImage atStart = tabs->grab().toImage();
    QTest::keyClick(tabs, Qt::Key_Tab);
    // Unless the focus really leaves, the comparison at the end would prove nothing.
    QVERIFY(!tabs->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), tabs);
    // Compared pixel by pixel, so a focus frame drawn in only one of the pictures fails.
    QCOMPARE(tabs->grab().toImage(), atStart);
}

// The program itself, on the X display and the accessibility bus of the
// session the test runs in.
void AccessibilityTest::overAtSpi()
{
    if (!hasAccessibilityBus())
        QSKIP("needs a D-Bus session with an accessibility bus and an X display");
    AtSpiClient client(AtSpiClient::busAddress());
    QVERIFY(client.isConnected());

    // The order of declaration matters: locals are destroyed in reverse, so the program is stopped
    // first, then its QProcess goes and last the folder it ran in.
    QTemporaryDir home;
    QProcess program;
    const auto stop = qScopeGuard([&] { stopProgram(program); });
    std::optional<AtSpiClient::Object> frame;
    startProgram(client, program, home.path(), frame);
    if (QTest::currentTestFailed())
        return;
    // Needed besides the frame, because the About box hangs below the application and not below
    // the frame.
    const std::optional<AtSpiClient::Object> application = client.application(program.processId());
    QVERIFY(application);

    // Every object tells what it is; the bevels and the status bar, which
    // is never written, are not read at all.
    const QStringList mainWindow{
        "frame: Zendrilo",
        "  filler: Zendrilo",
        "    filler: 经典特效",
        "      layered pane: ",
        "        filler: 经典特效",
        "          label: 代码",
        "          text: 经典特效 代码",
        "          push button: 加入收藏",
        "          push button: 设为首页",
        "          push button: 省去链接下划线",
        "          push button: 自动刷新",
        "          push button: 刷新本页",
        "          push button: 返回上页",
        "          push button: 弹出窗口",
        "          push button: 自动关闭窗口",
        "          push button: 加入页面保护",
        "          push button: 加入动态欢迎",
        "        filler: 按钮特效",
        "          label: 代码",
        "          text: 按钮特效 代码",
        "          push button: 全屏显示",
        "          push button: 全屏窗口",
        "          push button: 特效按钮",
        "          push button: 屏幕抖动",
        "        filler: 页面背景",
        "      page tab list: 经典特效",
        "        page tab: 经典特效",
        "        page tab: 按钮特效",
        "        page tab: 页面背景",
        "        push button: Scroll Left",
        "        push button: Scroll Right",
        // Read as the desktop's own programs read theirs: the words, and
        // the access key apart.
        "  menu bar: ",
        "    menu item: 文件",
        "    menu item: 编辑",
        "      popup menu: ",
        "        menu item: 复制",
        "    menu item: 帮助",
        "      popup menu: ",
        "        menu item: 关于..",
    };
    // The whole tree is compared, so an object too many fails just as a missing one does.
    QCOMPARE(readTree(client, *frame), mainWindow);
    const QList<std::pair<QStringList, QString>> keys{
        {{"menu bar: ", "menu item: 文件"}, "Press:Alt+F"},
        {{"menu bar: ", "menu item: 编辑"}, "ShowMenu:Alt+E"},
        {{"menu bar: ", "menu item: 编辑", "popup menu: ", "menu item: 复制"}, "Press:Alt+C"},
        {{"menu bar: ", "menu item: 帮助"}, "ShowMenu:Alt+H"},
    };
    for (const auto &[path, key] : keys) {
        const std::optional<AtSpiClient::Object> entry = findPath(client, *frame, path);
        QVERIFY2(entry, qPrintable(path.join(u'/')));
        // Each entry has exactly one action, and its binding includes the modifier: 复制 inside its
        // popup reads as Alt+C.
        QCOMPARE(client.actions(*entry), QStringList{key});
    }

    constexpr uint selected = 23; // ATSPI_STATE_SELECTED
    constexpr uint showing = 25; // ATSPI_STATE_SHOWING
    // Split at the slashes into findPath's steps, which works because no name on this path
    // contains one. The About box's "Dec/13/2003" could not be reached this way.
    const QString tabList = QStringLiteral("filler: Zendrilo/filler: 经典特效/page tab list: 经典特效");
    for (const char *tab : {"经典特效", "按钮特效", "页面背景"}) {
        const auto pageTab =
            findPath(client, *frame, (tabList + QStringLiteral("/page tab: ") + QString::fromUtf8(tab)).split(u'/'));
        QVERIFY2(pageTab, tab);
        // Compares the characters, as == on two const char pointers would compare addresses. Only
        // the first tab may be selected at the start.
        QCOMPARE(client.states(*pageTab).contains(selected), qstrcmp(tab, "经典特效") == 0);
    }
    // The About box, opened as a screen-reader user would: its empty
    // picture is not read.
    const auto about = findPath(client, *frame, {"menu bar: ", "menu item: 帮助", "popup menu: ", "menu item: 关于.."});
    QVERIFY(about);
    // Action 0 is the entry's first, so nothing has to be open on the screen for it.
    QVERIFY(client.doAction(*about, 0));
    std::optional<AtSpiClient::Object> box;
    QTRY_VERIFY_WITH_TIMEOUT((box = findPath(client, *application, {"dialog: 关于本软件"})), 30000);
    // Being on the bus is not yet being shown, so the state is waited for separately before the
    // box is read.
    QTRY_VERIFY_WITH_TIMEOUT(client.states(*box).contains(showing), 30000);
    const QStringList aboutBox{
        "dialog: 关于本软件",         "  label: Zendrilo",    "  label: 版本号: beta 1.01",
        "  label: 制作人：  Morvath", "  label: Dec/13/2003", "  push button: 关闭",
    };
    QCOMPARE(readTree(client, *box), aboutBox);
    const std::optional<AtSpiClient::Object> close = findPath(client, *box, {"push button: 关闭"});
    QVERIFY(close);
    // The button is pressed through its action; the box is then expected to lose its showing state
    // while its object still answers.
    QVERIFY(client.doAction(*close, 0));
    // Closed, it is kept for the next time, hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!client.states(*box).contains(showing), 30000);
}

// A load reaches a reader as one change of the view's text, the start of
// the old text giving way to the start of the new one, and the whole text
// stays readable however long it is.
void AccessibilityTest::loadsAreToldAsTextChanges()
{
    if (!hasAccessibilityBus())
        QSKIP("needs a D-Bus session with an accessibility bus and an X display");
    AtSpiClient client(AtSpiClient::busAddress());
    QVERIFY(client.isConnected());
    TextChanges heard;
    // Asked for before the program starts, so that its first load is heard too.
    QVERIFY(client.listenForTextChanges(&heard, SLOT(record(QDBusMessage))));

    struct Load
    {
        // The catalogue number, which gives both the file to write and the button to press.
        int effect;
        QByteArray bytes; // none: the catalogue's file
        // What the inserted text has to begin with.
        QString start;
        // The length the change reports, at most 4096 in these rows.
        int told;
        // The length of the whole text in UTF-16 code units, which can exceed what was told.
        int length;
    };
    // The second load has 9 characters, a line end, 6 characters and the line end of the closing
    // \par: 17. The next three lie around the limit: 4095 and 4096 are told whole, of 4097 only
    // 4096. The last has 4095 letters and the surrogate pair D83D DE00, 4097 units in all; a cut
    // at 4096 would split the pair, so 4095 are told.
    const QList<Load> loads{
        {1, {}, QString::fromUtf8(EffectCatalogue::entry(1).title) + "\nentry 1", 13, 13},
        {2, "{\\rtf1\\ansi Rich \\b bold\\b0\\par second\\par}", "Rich bold\nsecond", 17, 17},
        {3, QByteArray(4095, 'x'), QString(4095, u'x'), 4095, 4095},
        {4, QByteArray(4096, 'y'), QString(4096, u'y'), 4096, 4096},
        {5, QByteArray(4097, 'z'), QString(4096, u'z'), 4096, 4097},
        // A character of two code units is told whole or not at all.
        {6, "{\\rtf1 " + QByteArray(4095, 'w') + "\\u-10179?\\u-8704?}", QString(4095, u'w'), 4095, 4097},
    };
    QTemporaryDir home;
    // The guard is declared after the folder and so runs before its removal: the test has left the
    // folder by the time it is deleted.
    const QString before = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    QVERIFY(QDir::setCurrent(home.path()));
    QVERIFY(Fixture::writeSnippets());
    for (const Load &load : loads) {
        // Null means the catalogue's file stays as writeSnippets made it. The others are written
        // over it, so this loop has to come second.
        if (!load.bytes.isNull())
            QVERIFY(Fixture::writeFile(QString::fromUtf8(EffectCatalogue::entry(load.effect).snippetFile), load.bytes));
    }
    QProcess program;
    const auto stop = qScopeGuard([&] { stopProgram(program); });
    std::optional<AtSpiClient::Object> frame;
    startProgram(client, program, home.path(), frame);
    if (QTest::currentTestFailed())
        return;

    // The steps from the frame to the classic page, shared by the view and the buttons of all six
    // loads.
    const QStringList classicPage{"filler: Zendrilo", "filler: 经典特效", "layered pane: ", "filler: 经典特效"};
    const auto view = findPath(client, *frame, classicPage + QStringList{"text: 经典特效 代码"});
    QVERIFY(view);
    // How much of the view's present text was told. It starts at 0 for the empty view, whose first
    // load deletes nothing.
    int told = 0;
    for (const Load &load : loads) {
        const auto button =
            findPath(client, *frame,
                     classicPage
                         + QStringList{QStringLiteral("push button: ")
                                       + QString::fromUtf8(EffectCatalogue::entry(load.effect).caption)});
        QVERIFY(button);
        // Cleared before the press, or the previous load's changes would be compared again.
        heard.changes.clear();
        QVERIFY(client.doAction(*button, 0));
        // Only changes of the view count, told by its object path. The wait below calls this again
        // until the list matches.
        const auto onView = [&] {
            QStringList changes;
            for (const TextChanges::Change &change : std::as_const(heard.changes)) {
                if (change.path == view->path.path())
                    changes << QStringLiteral("%1 %2 %3").arg(change.kind).arg(change.start).arg(change.length);
            }
            return changes;
        };
        // For the second load this gives "delete 0 13" and "insert 0 17", for the last "delete 0
        // 4096" and "insert 0 4095". The lists must be equal, so a load told in several pieces
        // fails.
        QStringList expected;
        if (told > 0)
            expected << QStringLiteral("delete 0 %1").arg(told);
        expected << QStringLiteral("insert 0 %1").arg(load.told);
        QTRY_COMPARE_WITH_TIMEOUT(onView(), expected, 30000);
        const TextChanges::Change &insert = heard.changes.constLast();
        QVERIFY2(insert.text.startsWith(load.start), qPrintable(heard.lines()));
        // Read through the Text interface, which is not cut: the fifth load gives 4097 here after
        // a change of 4096.
        const QString text = client.text(*view);
        QCOMPARE(text.size(), load.length);
        QCOMPARE(insert.text, text.left(load.told));
        // The told length and not the whole one, since the next delete covers only that: 4096
        // after the fifth load, though the view held 4097.
        told = load.told;
    }
}

ZENDRILO_TEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
