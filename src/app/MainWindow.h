#pragma once

#include <QMainWindow>

class AboutDialog;
class CodeView;
class ExplanationDialog;
class QStatusBar;
class QTabWidget;

// The main window: three tabs of effect buttons, two code views, the menus
// and the copy command. Its controls carry the names of ObjectNames.h.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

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

    QStatusBar *m_statusLine = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_classicPage = nullptr;
    QWidget *m_buttonPage = nullptr;
    CodeView *m_classicView = nullptr;
    CodeView *m_buttonView = nullptr;
    QMenu *m_popupMenu = nullptr;
    // Made when first opened, so that the window comes up sooner.
    ExplanationDialog *m_explanationDialog = nullptr;
    AboutDialog *m_aboutDialog = nullptr;
    // What the style's tabs and frame take beyond the designed page control.
    QSize m_styleAllowance{0, 0};
};
