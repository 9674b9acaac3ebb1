#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/Application.h"
#include "app/Bevel.h"
#include "app/ErrorBox.h"
#include "app/ExplanationDialog.h"
#include "app/FormAccessibility.h"
#include "app/FormFont.h"
#include "app/MenuBarStyle.h"
#include "app/ModalAnswer.h"
#include "app/ObjectNames.h"
#include "app/ScreenPlacement.h"
#include "app/SnippetLoading.h"
#include "catalogue/EffectCatalogue.h"
#include "codeview/CodeView.h"
#include "system/LogonStart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <iterator>

namespace {

constexpr QSize clientSize(554, 412);
constexpr QSize pageControlSize(537, 377);
// The code frames reach down to here on the tab sheets.
constexpr QSize pageContents(529, 345);
constexpr int statusBarHeight = 22;

template<typename Widget>
Widget *place(Widget *widget, QLatin1String name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

CodeView *codeView(QWidget *sheet, QLatin1String name, const QString &tabCaption)
{
    auto *view = place(new CodeView(CodeView::ReadOnly, sheet), name, 0, 112, 529, 233);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAccessibleName(tabCaption + QStringLiteral(" 代码"));
    return view;
}

QLabel *codeLabel(QWidget *sheet, QLatin1String name, QWidget *view)
{
    auto *label = place(new QLabel(QStringLiteral("代码"), sheet), name, 2, 100, 31, 13);
    label->setFixedSize(31, 13);
    label->setBuddy(view);
    label->lower();
    return label;
}

// Far-East locales give menu entries without an access key one of their
// own, shown after the caption.
QString withFarEastAccessKey(const QString &caption, QChar key)
{
    switch (QLocale().language()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
    case QLocale::Korean:
        return caption + QStringLiteral("(&") + key + u')';
    default:
        return caption;
    }
}

// Where each effect's button sits on its tab; all are 25 pixels high.
struct ButtonPlace
{
    int left, top, width;
};

constexpr ButtonPlace buttonPlaces[] = {
    {8, 8, 73},     {96, 8, 73},    {8, 40, 113},   {184, 8, 73}, {272, 8, 73}, {360, 8, 73}, {448, 8, 73},
    {144, 40, 113}, {280, 40, 113}, {408, 40, 113}, {8, 8, 73},   {100, 8, 75}, {192, 8, 73}, {280, 8, 73},
};
static_assert(std::size(buttonPlaces) == 14);

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(ObjectNames::mainWindow);
    setWindowTitle(QStringLiteral("Zendrilo"));
    FormAccessibility::install();
    setCentralWidget(new QWidget);
    centralWidget()->setObjectName(ObjectNames::clientArea);
    // The client area only: the menu bar is the desktop's, as the platform's
    // own menu bar is.
    FormFont::apply(centralWidget());
    // Named as its window, as a client area is on the platform the forms
    // come from.
    centralWidget()->setAccessibleName(windowTitle());

    createControls();
    createMenus();
    createKeys();
    centralWidget()->setMinimumSize(clientSize);
    setMinimumSize(designedSize());
    resize(designedSize());
    move(205, 110);
    m_tabs->setFocus();
}

void MainWindow::createControls()
{
    QWidget *client = centralWidget();
    place(new Bevel(Bevel::TopLine, client), ObjectNames::topLine, 0, 0, 553, 9);

    m_tabs = place(new QTabWidget(client), ObjectNames::pageControl, 8, 8, pageControlSize.width(),
                   pageControlSize.height());
    m_classicPage = new QWidget;
    m_classicPage->setObjectName(ObjectNames::classicPage);
    m_buttonPage = new QWidget;
    m_buttonPage->setObjectName(ObjectNames::buttonPage);
    auto *backgroundPage = new QWidget;
    backgroundPage->setObjectName(ObjectNames::backgroundPage);
    m_tabs->addTab(m_classicPage, QStringLiteral("经典特效"));
    m_tabs->addTab(m_buttonPage, QStringLiteral("按钮特效"));
    m_tabs->addTab(backgroundPage, QStringLiteral("页面背景"));
    for (int page = 0; page < m_tabs->count(); ++page)
        m_tabs->widget(page)->setAccessibleName(m_tabs->tabText(page));
    // Named, as its tabs are, by the page shown.
    m_tabs->setAccessibleName(m_tabs->tabText(0));
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int page) { m_tabs->setAccessibleName(m_tabs->tabText(page)); });

    place(new Bevel(Bevel::Frame, m_classicPage), ObjectNames::classicButtonsFrame, 0, 0, 529, 89);
    place(new Bevel(Bevel::Frame, m_classicPage), ObjectNames::classicCodeFrame, 0, 96, 529, 249);
    m_classicView = codeView(m_classicPage, ObjectNames::classicView, m_tabs->tabText(0));
    codeLabel(m_classicPage, ObjectNames::classicCodeLabel, m_classicView);
    place(new Bevel(Bevel::Frame, m_buttonPage), ObjectNames::buttonButtonsFrame, 0, 0, 529, 89);
    place(new Bevel(Bevel::Frame, m_buttonPage), ObjectNames::buttonCodeFrame, 0, 96, 529, 249);
    m_buttonView = codeView(m_buttonPage, ObjectNames::buttonView, m_tabs->tabText(1));
    codeLabel(m_buttonPage, ObjectNames::buttonCodeLabel, m_buttonView);

    QList<QWidget *> classicOrder;
    QList<QWidget *> buttonOrder{m_buttonView};
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        const bool classic = effect.category == EffectCategory::Classic;
        const ButtonPlace &at = buttonPlaces[effect.number - 1];
        auto *button = place(new QPushButton(QString::fromUtf8(effect.caption), classic ? m_classicPage : m_buttonPage),
                             QLatin1String(effect.button), at.left, at.top, at.width, 25);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, number = effect.number] { showEffect(number); });
        (classic ? classicOrder : buttonOrder).append(button);
    }
    // The code view sits between the fifth and the sixth button in the tab
    // order.
    classicOrder.insert(5, m_classicView);
    for (const QList<QWidget *> &order : {classicOrder, buttonOrder}) {
        for (qsizetype i = 1; i < order.size(); ++i)
            setTabOrder(order.at(i - 1), order.at(i));
    }

    m_statusLine = new QStatusBar(client);
    m_statusLine->setObjectName(ObjectNames::statusBar);
    m_statusLine->setSizeGripEnabled(false);
}

void MainWindow::createMenus()
{
    QMenuBar *menus = menuBar();
    menus->setObjectName(ObjectNames::menuBar);
    auto *style = new MenuBarStyle;
    style->setParent(menus);
    menus->setStyle(style);
    // The desktop's menu font, drawn as the forms are: the light hinting
    // would first walk every character of the Chinese fallback face.
    QFont hinting;
    hinting.setHintingPreference(QFont::PreferFullHinting);
    menus->setFont(hinting);
    // A menu title without items or command, as the program has always had.
    menus->addAction(QStringLiteral("&F 文件 "))->setObjectName(ObjectNames::fileMenu);
    QMenu *edit = menus->addMenu(QStringLiteral("&E 编辑"));
    edit->setObjectName(ObjectNames::editMenu);
    edit->addAction(QStringLiteral("&C 复制"), this, &MainWindow::copyCode)->setObjectName(ObjectNames::copyEntry);
    QMenu *help = menus->addMenu(QStringLiteral("&H 帮助"));
    help->setObjectName(ObjectNames::helpMenu);
    help->addAction(QStringLiteral("&A 关于.."), this, &MainWindow::showAbout)->setObjectName(ObjectNames::aboutEntry);

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(ObjectNames::contextMenu);
    m_popupMenu->addAction(withFarEastAccessKey(QStringLiteral("复制"), u'Y'), this, &MainWindow::copyCode)
        ->setObjectName(ObjectNames::contextCopyEntry);
    m_popupMenu->addAction(withFarEastAccessKey(QStringLiteral("说明"), u'Z'), this, &MainWindow::showExplanation)
        ->setObjectName(ObjectNames::contextExplanationEntry);
    m_classicView->setPopupMenu(m_popupMenu);
    m_buttonView->setPopupMenu(m_popupMenu);
}

// F10 and Shift+F10 do what Alt and the Menu key do, as they have in every
// window on the platform the program comes from; a keyboard without a Menu
// key reaches "说明" this way.
void MainWindow::createKeys()
{
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this, &MainWindow::enterMenuBar);
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this,
            &MainWindow::openContextMenu);
    // Where the window system binds Alt+F4 (most do), the key never reaches
    // the program; where it does not (weston), the window closes all the same.
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this), &QShortcut::activated, this, &QWidget::close);
}

// The client area as designed, with what the style needs beyond it, below
// the menu bar at the height the window lays it out with.
QSize MainWindow::designedSize() const
{
    const QSize client = clientSize + m_styleAllowance;
    return client + QSize(0, menuBar()->heightForWidth(client.width()));
}

void MainWindow::showEvent(QShowEvent *event)
{
    fitPagesToStyle();
    QMainWindow::showEvent(event);
    // Once the program shows it; a window restored from the task bar stays
    // where the user put it.
    if (event->spontaneous())
        return;
    // At a large scale the designed position can leave the foot of the
    // window off the screen.
    ScreenPlacement::keepInside(this);
    // The focus shows from the start, not only once a key has moved it;
    // showing a window hides it otherwise.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// Taller tabs or a thicker frame than the forms were drawn with would cut off
// the foot of the tab sheets. The page control and the window grow by what
// the style takes beyond the design; every control keeps its place and size.
// The tabs have laid out their sheets by now: children are shown first.
void MainWindow::fitPagesToStyle()
{
    const QSize designedSheet = m_classicPage->size() - m_styleAllowance;
    m_styleAllowance = (pageContents - designedSheet).expandedTo(QSize(0, 0));
    m_tabs->resize(pageControlSize + m_styleAllowance);
    centralWidget()->setMinimumSize(clientSize + m_styleAllowance);
    setMinimumSize(designedSize());
    if (windowState() == Qt::WindowNoState)
        resize(designedSize());
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const QWidget *client = centralWidget();
    m_statusLine->setGeometry(0, client->height() - statusBarHeight, client->width(), statusBarHeight);

    // The border is fixed: only maximising may change the size. Window
    // managers offer maximising only to windows they may resize, so a size
    // the user dragged to is taken back.
    if (windowState() == Qt::WindowNoState && event->size() != designedSize()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (windowState() == Qt::WindowNoState)
                    resize(designedSize());
            },
            Qt::QueuedConnection);
    }
}

void MainWindow::showEffect(int number)
{
    const EffectEntry &effect = EffectCatalogue::entry(number);
    CodeView *view = effect.category == EffectCategory::Classic ? m_classicView : m_buttonView;
    if (const Failure failure = showSnippetFile(*view, QString::fromUtf8(effect.snippetFile)))
        ErrorBox::show(*failure);
}

// Always the whole code of the active tab, whatever part was selected.
void MainWindow::copyCode()
{
    CodeView *view = nullptr;
    if (m_tabs->currentWidget() == m_classicPage)
        view = m_classicView;
    else if (m_tabs->currentWidget() == m_buttonPage)
        view = m_buttonView;
    if (!view)
        return;
    view->selectAll();
    view->copyToClipboard();
}

void MainWindow::showExplanation()
{
    if (!m_explanationDialog)
        m_explanationDialog = new ExplanationDialog(m_classicView, m_buttonView, this);
    m_explanationDialog->exec();
}

void MainWindow::showAbout()
{
    if (!m_aboutDialog)
        m_aboutDialog = new AboutDialog(this);
    m_aboutDialog->exec();
}

// The menu bar takes the keyboard when Alt is tapped alone, and gives it
// back on the next tap; F10 taps it.
void MainWindow::enterMenuBar()
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    // A key event leaves its own key out of its modifiers: the press of Alt
    // reads as Alt held, its release as nothing held. The press goes out
    // unclaimed, so that it rises to the window, where the menu bar listens.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    press.ignore();
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Where the Menu key opens it: at the focused control's text cursor.
void MainWindow::openContextMenu()
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    const QPoint at = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
}

// The session manager ends the program with a Quit that closes every
// window; that is no close by the user.
void MainWindow::closeEvent(QCloseEvent *event)
{
    const Application *application = Application::instance();
    if ((application && application->isQuitting()) || offerLogonStart())
        event->accept();
    else
        event->ignore();
}

bool MainWindow::offerLogonStart()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("下次开机是否自动执行？"),
                         QMessageBox::Ok | QMessageBox::Cancel);
    question.setObjectName(ObjectNames::logonStartQuestion);
    // Worded as the program has always worded them, whatever language Qt's
    // own buttons speak.
    question.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    question.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    question.setDefaultButton(QMessageBox::Ok);
    question.setEscapeButton(QMessageBox::Cancel);
    // "OK" stays on the left whatever the desktop's usual order.
    question.setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 0; }"));
    if (ModalAnswer::exec(question) != QMessageBox::Ok)
        return true;
    // "MyApp" is the entry's name: a later confirmed close replaces it
    // rather than adding a second start.
    const Failure failure = LogonStart::registerOnce(QStringLiteral("MyApp"), LogonStart::runningExecutable(),
                                                     LogonStart::currentDirectory());
    if (!failure)
        return true;
    // The window stays open, and the next close asks again.
    ErrorBox::show(*failure);
    return false;
}
