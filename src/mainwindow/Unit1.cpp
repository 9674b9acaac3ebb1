#include "mainwindow/Unit1.h"

#include "catalogue/EffectCatalogue.h"
#include "dialogs/Unit2.h"
#include "dialogs/Unit3.h"
#include "mainwindow/Bevel.h"
#include "mainwindow/CodeView.h"
#include "platform/FormLook.h"
#include "platform/LogonStart.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {

constexpr QSize clientSize(554, 412);
constexpr int statusBarHeight = 22;

template<typename Widget>
Widget *place(Widget *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

CodeView *codeView(QWidget *sheet, const char *name, const QString &tabCaption)
{
    auto *view = place(new CodeView(CodeView::ReadOnly, sheet), name, 0, 112, 529, 233);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAccessibleName(tabCaption + QStringLiteral(" 代码"));
    return view;
}

QLabel *codeLabel(QWidget *sheet, const char *name, QWidget *view)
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

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zendrilo"));
    FormLook::apply(this);
    setCentralWidget(new QWidget);
    centralWidget()->setObjectName(QStringLiteral("ClientArea"));

    createControls();
    createMenus();
    centralWidget()->setMinimumSize(clientSize);
    setMinimumSize(designedSize());
    resize(designedSize());
    move(205, 110);

    // The session manager ends the program with a Quit that closes every
    // window; that is no close by the user.
    qApp->installEventFilter(this);
    PageControl1->setFocus();
}

void TForm1::createControls()
{
    QWidget *client = centralWidget();
    Bevel1 = place(new Bevel(Bevel::TopLine, client), "Bevel1", 0, 0, 553, 9);

    PageControl1 = place(new QTabWidget(client), "PageControl1", 8, 8, 537, 377);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("经典特效"));
    PageControl1->addTab(TabSheet2, QStringLiteral("按钮特效"));
    PageControl1->addTab(TabSheet3, QStringLiteral("页面背景"));

    Bevel2 = place(new Bevel(Bevel::Frame, TabSheet1), "Bevel2", 0, 0, 529, 89);
    Bevel3 = place(new Bevel(Bevel::Frame, TabSheet1), "Bevel3", 0, 96, 529, 249);
    RichEdit1 = codeView(TabSheet1, "RichEdit1", PageControl1->tabText(0));
    Label1 = codeLabel(TabSheet1, "Label1", RichEdit1);
    Bevel4 = place(new Bevel(Bevel::Frame, TabSheet2), "Bevel4", 0, 0, 529, 89);
    Bevel5 = place(new Bevel(Bevel::Frame, TabSheet2), "Bevel5", 0, 96, 529, 249);
    RichEdit2 = codeView(TabSheet2, "RichEdit2", PageControl1->tabText(1));
    Label2 = codeLabel(TabSheet2, "Label2", RichEdit2);

    struct ButtonPlace
    {
        QPushButton *TForm1::*member;
        void (TForm1::*handler)();
        QWidget *sheet;
        int left, top, width;
    };
    const ButtonPlace buttons[] = {
        {&TForm1::Button1, &TForm1::Button1Click, TabSheet1, 8, 8, 73},
        {&TForm1::Button2, &TForm1::Button2Click, TabSheet1, 96, 8, 73},
        {&TForm1::Button3, &TForm1::Button3Click, TabSheet1, 8, 40, 113},
        {&TForm1::Button4, &TForm1::Button4Click, TabSheet1, 184, 8, 73},
        {&TForm1::Button5, &TForm1::Button5Click, TabSheet1, 272, 8, 73},
        {&TForm1::Button6, &TForm1::Button6Click, TabSheet1, 360, 8, 73},
        {&TForm1::Button7, &TForm1::Button7Click, TabSheet1, 448, 8, 73},
        {&TForm1::Button8, &TForm1::Button8Click, TabSheet1, 144, 40, 113},
        {&TForm1::Button9, &TForm1::Button9Click, TabSheet1, 280, 40, 113},
        {&TForm1::Button10, &TForm1::Button10Click, TabSheet1, 408, 40, 113},
        {&TForm1::Button11, &TForm1::Button11Click, TabSheet2, 8, 8, 73},
        {&TForm1::Button12, &TForm1::Button12Click, TabSheet2, 100, 8, 75},
        {&TForm1::Button13, &TForm1::Button13Click, TabSheet2, 192, 8, 73},
        {&TForm1::Button14, &TForm1::Button14Click, TabSheet2, 280, 8, 73},
    };
    for (const ButtonPlace &button : buttons) {
        const EffectEntry &effect = EffectCatalogue::entry(int(&button - buttons) + 1);
        auto *widget = place(new QPushButton(QString::fromUtf8(effect.caption), button.sheet),
                             effect.button, button.left, button.top, button.width, 25);
        widget->setAutoDefault(false);
        connect(widget, &QPushButton::clicked, this, button.handler);
        this->*button.member = widget;
    }

    // The code view sits between Button5 and Button6 in the tab order.
    const QList<QWidget *> classicOrder{Button1, Button2, Button3, Button4, Button5, RichEdit1,
                                        Button6, Button7, Button8, Button9, Button10};
    const QList<QWidget *> buttonOrder{RichEdit2, Button11, Button12, Button13, Button14};
    for (const QList<QWidget *> &order : {classicOrder, buttonOrder}) {
        for (qsizetype i = 1; i < order.size(); ++i)
            setTabOrder(order.at(i - 1), order.at(i));
    }

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
}

void TForm1::createMenus()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    F1 = MainMenu1->addAction(QStringLiteral("&F 文件 "));
    F1->setObjectName(QStringLiteral("F1"));
    E1 = MainMenu1->addMenu(QStringLiteral("&E 编辑"));
    E1->setObjectName(QStringLiteral("E1"));
    C1 = E1->addAction(QStringLiteral("&C 复制"), this, &TForm1::C1Click);
    C1->setObjectName(QStringLiteral("C1"));
    H1 = MainMenu1->addMenu(QStringLiteral("&H 帮助"));
    H1->setObjectName(QStringLiteral("H1"));
    A1 = H1->addAction(QStringLiteral("&A 关于.."), this, &TForm1::A1Click);
    A1->setObjectName(QStringLiteral("A1"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(withFarEastAccessKey(QStringLiteral("复制"), u'Y'), this, &TForm1::N1Click);
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu1->addAction(withFarEastAccessKey(QStringLiteral("说明"), u'Z'), this, &TForm1::N2Click);
    N2->setObjectName(QStringLiteral("N2"));
    RichEdit1->setPopupMenu(PopupMenu1);
    RichEdit2->setPopupMenu(PopupMenu1);
}

void TForm1::setDialogs(TIntroduceForm *introduceForm, TForm3 *form3)
{
    m_introduceForm = introduceForm;
    m_form3 = form3;
}

QSize TForm1::designedSize() const
{
    return clientSize + QSize(0, menuBar()->sizeHint().height());
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const QWidget *client = centralWidget();
    StatusBar1->setGeometry(0, client->height() - statusBarHeight, client->width(), statusBarHeight);

    // The border is fixed: only maximising may change the size. Window
    // managers offer maximising only to windows they may resize, so a size
    // the user dragged to is taken back.
    if (windowState() == Qt::WindowNoState && event->size() != designedSize()) {
        QMetaObject::invokeMethod(this, [this] {
            if (windowState() == Qt::WindowNoState)
                resize(designedSize());
        }, Qt::QueuedConnection);
    }
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit)
        m_sessionEnding = true;
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::loadEffect(int number)
{
    const EffectEntry &effect = EffectCatalogue::entry(number);
    CodeView *view = effect.category == EffectCategory::Classic ? RichEdit1 : RichEdit2;
    view->loadFromFile(QString::fromUtf8(effect.snippetFile));
}

void TForm1::Button1Click() { loadEffect(1); }
void TForm1::Button2Click() { loadEffect(2); }
void TForm1::Button3Click() { loadEffect(3); }
void TForm1::Button4Click() { loadEffect(4); }
void TForm1::Button5Click() { loadEffect(5); }
void TForm1::Button6Click() { loadEffect(6); }
void TForm1::Button7Click() { loadEffect(7); }
void TForm1::Button8Click() { loadEffect(8); }
void TForm1::Button9Click() { loadEffect(9); }
void TForm1::Button10Click() { loadEffect(10); }
void TForm1::Button11Click() { loadEffect(11); }
void TForm1::Button12Click() { loadEffect(12); }
void TForm1::Button13Click() { loadEffect(13); }
void TForm1::Button14Click() { loadEffect(14); }

void TForm1::copyActiveView()
{
    CodeView *view = nullptr;
    if (PageControl1->currentWidget() == TabSheet1)
        view = RichEdit1;
    else if (PageControl1->currentWidget() == TabSheet2)
        view = RichEdit2;
    if (!view)
        return;
    view->selectAll();
    view->copyToClipboard();
}

void TForm1::N1Click() { copyActiveView(); }
void TForm1::C1Click() { copyActiveView(); }

// The dialogs are made when first opened, so that the window comes up
// sooner.
void TForm1::N2Click()
{
    if (!m_introduceForm)
        m_introduceForm = new TIntroduceForm(RichEdit1, RichEdit2, this);
    m_introduceForm->exec();
}

void TForm1::A1Click()
{
    if (!m_form3)
        m_form3 = new TForm3(this);
    m_form3->exec();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_sessionEnding) {
        event->accept();
        return;
    }
    // Should the prompt fail, the window stays open and the program runs on.
    event->ignore();
    FormClose();
    event->accept();
}

void TForm1::FormClose()
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Confirm"),
                         QStringLiteral("下次开机是否自动执行？"), QMessageBox::Ok | QMessageBox::Cancel);
    question.setObjectName(QStringLiteral("AutoStartQuestion"));
    question.setDefaultButton(QMessageBox::Ok);
    question.setEscapeButton(QMessageBox::Cancel);
    // "OK" stays on the left whatever the desktop's usual order.
    question.setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 0; }"));
    if (question.exec() != QMessageBox::Ok)
        return;
    LogonStart::registerOnce(QStringLiteral("MyApp"), QCoreApplication::applicationFilePath(),
                             QDir::currentPath());
}
