/*
 * Opens the explanation and about dialogs through the main window's own handlers, N2Click() and
 * A1Click(), and checks their text, layout and keys. Both handlers return only once the dialog has
 * closed, so a ModalWatcher must exist before the call, and its callback does whatever needs an
 * open dialog, closing included. Which explanation appears depends on the first lines of RichEdit1
 * and RichEdit2, which the helpers set by loading snippets from the temporary directory that
 * init() makes current and fills.
 */
#include "Fixture.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "catalogue/EffectCatalogue.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The catalogue's path is relative, so this relies on init() having set the current directory.
void loadEntry(CodeView *view, int number)
{
    view->loadFromFile(QString::fromUtf8(EffectCatalogue::entry(number).snippetFile));
}

// A snippet whose first line is the given text.
void loadFirstLine(CodeView *view, const QString &firstLine)
{
    // The encoded value is used unchecked, so the text must be one that GBK can hold. The file
    // name is the same on each call, so a later call replaces the earlier snippet.
    Fixture::writeFile(QStringLiteral("other.nls"), *CodePage::encode(firstLine, CodePage::Gbk) + "\r\ncode\r\n");
    view->loadFromFile(QStringLiteral("other.nls"));
}

// Opens the explanation as the context menu does and returns what it showed.
QString explanationShown(ProgramWindows &windows, const std::function<void()> &whileShown = {})
{
    // Stays empty if the dialog never opens, which looks the same as an empty explanation.
    QString shown;
    ModalWatcher watcher([&](QWidget *modal) {
        // A message box is answered at once so that N2Click() can go on to the dialog; its text is
        // not reported to the caller.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->done(QMessageBox::Ok);
            return;
        }
        QCOMPARE(modal, &windows.introduceForm);
        QCOMPARE(QApplication::activeModalWidget(), modal);
        // Runs before the text is read, so whatever it types is part of the result.
        if (whileShown)
            whileShown();
        shown = windows.introduceForm.richedit1->toPlainText();
        windows.introduceForm.close();
    });
    windows.form1.N2Click();
    return shown;
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void explanationOfTheShownEffects_data();
    void explanationOfTheShownEffects();
    void noMatchKeepsWhatTheUserTyped();
    void missingExplanationReportsThenShows();
    void explanationKeys();
    void aboutBox();
    void aboutBoxKeys_data();
    void aboutBoxKeys();
    void dialogsMadeOnFirstOpen();

private:
    QTemporaryDir m_dir;
};

// Writes the files afresh for each test and row, which brings back the explanation that one case
// deletes.
void DialogsTest::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
    Fixture::writeSnippets();
    Fixture::writeExplanations();
}

void DialogsTest::explanationOfTheShownEffects_data()
{
    QTest::addColumn<int>("classicEntry");
    QTest::addColumn<QString>("buttonFirstLine");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("shown");
    // Number 4 in the classic view and nothing in the button view gives explanation 4.
    QTest::newRow("classic only") << 4 << QString() << 0 << "explanation 4\n";
    // Number 9 and the title of entry 12 are both present; the dialog ends up with 12. The next
    // row repeats this on another tab with the same result.
    QTest::newRow("both: the button entry stays") << 9 << "全屏窗口" << 0 << "explanation 12\n";
    QTest::newRow("tab plays no part") << 9 << "全屏窗口" << 2 << "explanation 12\n";
    QTest::newRow("screen shake") << 0 << "屏幕抖动" << 1 << "explanation 14\n";
    // This title is looked up only for the classic view, so in the button view it matches nothing
    // and the dialog stays empty.
    QTest::newRow("classic title in the button view") << 0 << "设为首页" << 1 << "";
    QTest::newRow("both empty") << 0 << QString() << 0 << "";
}

void DialogsTest::explanationOfTheShownEffects()
{
    QFETCH(int, classicEntry);
    QFETCH(QString, buttonFirstLine);
    QFETCH(int, tab);
    QFETCH(QString, shown);
    ProgramWindows windows;
    // Zero means that no classic snippet is loaded.
    if (classicEntry)
        loadEntry(windows.form1.RichEdit1, classicEntry);
    if (!buttonFirstLine.isEmpty())
        loadFirstLine(windows.form1.RichEdit2, buttonFirstLine);
    windows.form1.PageControl1->setCurrentIndex(tab);
    QCOMPARE(explanationShown(windows), shown);
    QVERIFY(windows.introduceForm.isHidden());
}

void DialogsTest::noMatchKeepsWhatTheUserTyped()
{
    ProgramWindows windows;
    loadEntry(windows.form1.RichEdit1, 6);
    const QString typed = explanationShown(windows, [&] {
        windows.introduceForm.richedit1->moveCursor(QTextCursor::End);
        QTest::keyClicks(windows.introduceForm.richedit1, QStringLiteral("my note"));
    });
    // The typed note is added after the loaded text, whose final line break puts it on a line of
    // its own.
    QCOMPARE(typed, QStringLiteral("explanation 6\nmy note"));

    // The caption of the pop-up button is not its title.
    loadFirstLine(windows.form1.RichEdit1, QStringLiteral("弹出窗口"));
    // With no matching title nothing is loaded, so the reopened dialog still holds the edited
    // text.
    QCOMPARE(explanationShown(windows), typed);

    loadFirstLine(windows.form1.RichEdit1, QStringLiteral("跳出窗口"));
    // A first line that does match loads its file again and replaces the note.
    QCOMPARE(explanationShown(windows), QStringLiteral("explanation 7\n"));
}

void DialogsTest::missingExplanationReportsThenShows()
{
    ProgramWindows windows;
    // Opened once with entry 3 so that the dialog holds known text before the failure.
    loadEntry(windows.form1.RichEdit1, 3);
    explanationShown(windows);
    loadEntry(windows.form1.RichEdit1, 2);
    // A second match in the button view, to show that the failure ends the loading and not just
    // the first file.
    loadEntry(windows.form1.RichEdit2, 11);
    QVERIFY(QFile::remove(QStringLiteral("classic/index.hlp")));

    QList<ModalWatcher::Seen> seen;
    QString shown;
    // The helper's watcher is out of reach for callers, and this case needs seen() to check the
    // order: first the error box, then the dialog.
    ModalWatcher watcher([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->done(QMessageBox::Ok);
        else
            shown = windows.introduceForm.richedit1->toPlainText(), windows.introduceForm.close();
    });
    windows.form1.N2Click();
    QCOMPARE(watcher.seen().size(), 2);
    QCOMPARE(watcher.seen().at(0).text,
             QStringLiteral("Cannot open file \"%1/classic/index.hlp\". No such file or directory.")
                 .arg(QDir::currentPath()));
    QCOMPARE(watcher.seen().at(0).icon, QMessageBox::Critical);
    QCOMPARE(watcher.seen().at(1).objectName, QStringLiteral("IntroduceForm"));
    // The button entry's file after the failed one is not loaded.
    QCOMPARE(shown, QStringLiteral("explanation 3\n"));
}

void DialogsTest::explanationKeys()
{
    ProgramWindows windows;
    TIntroduceForm &dialog = windows.introduceForm;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("代码说明"));
    QCOMPARE(dialog.size(), QSize(378, 178));
    QCOMPARE(dialog.richedit1->geometry(), QRect(0, 0, 377, 177));
    QVERIFY(!dialog.richedit1->isReadOnly());
    QCOMPARE(dialog.richedit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    bool stillShown = false;
    // No snippet is loaded, so the editor starts empty and the result is just what is typed here.
    const QString shown = explanationShown(windows, [&] {
        QCOMPARE(QApplication::focusWidget(), dialog.richedit1);
        // Esc must neither close the dialog nor leave a character, and Return must break the line
        // instead of pressing a button; hence "a\nb" at the end.
        QTest::keyClick(dialog.richedit1, Qt::Key_Escape);
        QTest::keyClicks(dialog.richedit1, QStringLiteral("a"));
        QTest::keyClick(dialog.richedit1, Qt::Key_Return);
        QTest::keyClicks(dialog.richedit1, QStringLiteral("b"));
        // Noted while the dialog is open, because the helper closes it straight after.
        stillShown = dialog.isVisible();
    });
    QVERIFY(stillShown);
    QCOMPARE(shown, QStringLiteral("a\nb"));
}

void DialogsTest::aboutBox()
{
    ProgramWindows windows;
    TForm3 &about = windows.form3;
    QCOMPARE(about.windowTitle(), QStringLiteral("关于本软件"));
    QCOMPARE(about.size(), QSize(392, 254));
    QCOMPARE(about.Label1->text(), QStringLiteral("Zendrilo"));
    // families() lists the fonts asked for, so this holds whether or not the font is installed.
    QCOMPARE(about.Label1->font().families().first(), QStringLiteral("楷体_GB2312"));
    QCOMPARE(about.Label1->font().pixelSize(), 29);
    QCOMPARE(about.Label2->text(), QStringLiteral("版本号: beta 1.01"));
    QCOMPARE(about.Label3->text(), QStringLiteral("制作人：  Morvath"));
    QCOMPARE(about.Label3->size(), QSize(145, 13));
    QCOMPARE(about.Label4->text(), QStringLiteral("Dec/13/2003"));
    QCOMPARE(about.Label4->pos(), QPoint(208, 136));
    QVERIFY(about.Image1->pixmap().isNull());
    QCOMPARE(about.Button1->text(), QStringLiteral("关闭"));
    QCOMPARE(about.Button1->geometry(), QRect(248, 216, 75, 25));
}

void DialogsTest::aboutBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
}

void DialogsTest::aboutBoxKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    ProgramWindows windows;
    TForm3 &about = windows.form3;
    bool closedByKey = false;
    ModalWatcher watcher([&](QWidget *modal) {
        QCOMPARE(modal, &about);
        // Enter and Space close the box only through the focused button, so it must have the focus
        // from the start.
        QCOMPARE(QApplication::focusWidget(), about.Button1);
        QTest::keyClick(about.Button1, Qt::Key(key));
        closedByKey = about.isHidden();
        // In the Esc row the box is still open; without the click A1Click() would never return.
        if (!closedByKey)
            QTest::mouseClick(about.Button1, Qt::LeftButton);
    });
    windows.form1.A1Click();
    QCOMPARE(closedByKey, closes);
    QVERIFY(about.isHidden());
    // Closing with the button still counts as Rejected, not Accepted.
    QCOMPARE(about.result(), int(QDialog::Rejected));
}

// The program starts with the main window alone; each dialog is made when
// first opened and reused after.
void DialogsTest::dialogsMadeOnFirstOpen()
{
    TForm1 form1;
    form1.show();
    loadEntry(form1.RichEdit1, 4);
    QStringList opened;
    ModalWatcher watcher([&](QWidget *modal) {
        opened << modal->objectName();
        if (auto *introduce = qobject_cast<TIntroduceForm *>(modal))
            opened << introduce->richedit1->toPlainText();
        // The cast relies on each modal window here being a QDialog.
        static_cast<QDialog *>(modal)->reject();
    });
    // Has to come before the first click, since the dialogs become children of the main window
    // once made.
    QVERIFY(form1.findChildren<QDialog *>().isEmpty());
    for (int round = 0; round < 2; ++round) {
        form1.N2Click();
        form1.A1Click();
    }
    const QString explanation = QStringLiteral("explanation 4\n");
    QCOMPARE(opened, (QStringList{QStringLiteral("IntroduceForm"), explanation, QStringLiteral("Form3"),
                                  QStringLiteral("IntroduceForm"), explanation, QStringLiteral("Form3")}));
    // Two rounds opened four dialogs in all, yet one child of each type exists, so the second
    // round reused the first's.
    QCOMPARE(form1.findChildren<TIntroduceForm *>().size(), 1);
    QCOMPARE(form1.findChildren<TForm3 *>().size(), 1);
}

ZENDRILO_TEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
