#pragma once

#include <QMainWindow>

class Bevel;
class CodeView;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWidget;
class TForm3;
class TIntroduceForm;

// The main window: three tabs of effect buttons, two code views, the menus
// and the copy command.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // The dialogs to open, which must outlive the window; by default each
    // is made when first opened.
    void setDialogs(TIntroduceForm *introduceForm, TForm3 *form3);

    Bevel *Bevel1;
    QStatusBar *StatusBar1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    Bevel *Bevel2;
    Bevel *Bevel3;
    QLabel *Label1;
    CodeView *RichEdit1;
    QWidget *TabSheet2;
    Bevel *Bevel4;
    Bevel *Bevel5;
    QLabel *Label2;
    CodeView *RichEdit2;
    QWidget *TabSheet3;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QPushButton *Button6;
    QPushButton *Button7;
    QPushButton *Button8;
    QPushButton *Button9;
    QPushButton *Button10;
    QPushButton *Button11;
    QPushButton *Button12;
    QPushButton *Button13;
    QPushButton *Button14;
    QAction *F1;
    QMenu *E1;
    QAction *C1;
    QMenu *H1;
    QAction *A1;
    QMenu *PopupMenu1;
    QAction *N1;
    QAction *N2;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void N1Click();
    void C1Click();
    void N2Click();
    void A1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormClose();
    void createControls();
    void createMenus();
    void loadEffect(int number);
    void copyActiveView();
    QSize designedSize() const;

    TIntroduceForm *m_introduceForm = nullptr;
    TForm3 *m_form3 = nullptr;
    bool m_sessionEnding = false;
};
