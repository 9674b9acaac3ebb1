#pragma once

#include <QMainWindow>

class AboutDialog;
class CodeView;
class ExplanationDialog;
class QStatusBar;
class QTabWidget;

// The main window: three tabs of effect buttons, two code views, the menus
// and the copy command. Tests find its widgets by object name: the buttons
// "Button1" to "Button14", the views "RichEdit1" and "RichEdit2", the tabs
// "PageControl1", the menu entries "C1", "A1", "N1", "N2" and the context
// menu "PopupMenu1".
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createKeys();
    QSize designedSize() const;
    void fitPagesToStyle();

    void showEffect(int number);
    void copyCode();
    void showExplanation();
    void showAbout();
    void enterMenuBar();
    void openContextMenu();
    // True when the window may close.
    bool offerLogonStart();

    QStatusBar *statusLine = nullptr;
    QTabWidget *tabs = nullptr;
    QWidget *classicPage = nullptr;
    QWidget *buttonPage = nullptr;
    CodeView *classicView = nullptr;
    CodeView *buttonView = nullptr;
    QMenu *popupMenu = nullptr;
    // Made when first opened, so that the window comes up sooner.
    ExplanationDialog *explanationDialog = nullptr;
    AboutDialog *aboutDialog = nullptr;
    bool sessionEnding = false;
    // What the style's tabs and frame take beyond the designed page control.
    QSize styleAllowance{0, 0};
};
