/*
 * Checks the explanation dialog and the about box as the main window opens them: which explanation
 * belongs to the loaded snippets, what stays when no title matches or a file is missing, what the
 * keys do, and when the dialogs are created. Tests load snippets into the classic or the button
 * view and then trigger a menu entry. The trigger returns only after the dialog has closed, so a
 * watcher callback notes what is on screen, closes the dialog, and the comparisons follow.
 */
#include "EffectFiles.h"
#include "Fixture.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "ViewLoading.h"
#include "app/AboutDialog.h"
#include "app/ExplanationDialog.h"
#include "app/ObjectNames.h"
#include "catalogue/EffectCatalogue.h"
#include "text/CodePage.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Each gives the message of a load that failed, empty when it loaded.
QString loadEntry(CodeView *view, int number)
{
    // The catalogue's path is relative and resolves against the directory that init makes current.
    return Fixture::loadFailure(*view, QString::fromUtf8(EffectCatalogue::entry(number).snippetFile));
}

// A snippet whose first line is the given text.
QString loadFirstLine(CodeView *view, const QString &firstLine)
{
    // Written in GBK, under a file name of its own, so an explanation found for it can come only
    // from the first line.
    if (!Fixture::writeFile(QStringLiteral("other.nls"), *CodePage::encode(firstLine, CodePage::Gbk) + "\r\ncode\r\n"))
        return QStringLiteral("cannot write other.nls");
    return Fixture::loadFailure(*view, QStringLiteral("other.nls"));
}

// Opens the explanation as the context menu does and returns what it
// showed, or what showed instead. `whileShown` runs while it is open; it
// notes what the test checks after.
QString explanationShown(ProgramWindows &windows, const std::function<void(QDialog *, CodeView *)> &whileShown = {})
{
    // Stays in place if the expected dialog does not appear, which keeps that case apart from an
    // explanation that is empty.
    QString shown = QStringLiteral("<no explanation dialog>");
    ModalWatcher watcher([&](QWidget *modal) {
        // A message box is answered so that the trigger can go on, and it leaves the placeholder
        // as it is.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            box->done(QMessageBox::Ok);
            return;
        }
        auto *dialog = qobject_cast<ExplanationDialog *>(modal);
        auto *view = dialog ? dialog->findChild<CodeView *>(ObjectNames::explanationView) : nullptr;
        // The dialog counts only as a child of the main window and as the active modal widget.
        if (view && dialog->parent() == &windows.window && QApplication::activeModalWidget() == modal) {
            // Runs before the text is read, so whatever it types is part of the returned text.
            if (whileShown)
                whileShown(dialog, view);
            shown = view->toPlainText();
        }
        // Closed in each case, or the trigger below would not return.
        static_cast<QDialog *>(modal)->close();
    });
    windows.trigger(ObjectNames::contextExplanationEntry);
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
    void utf8SnippetFindsItsExplanation_data();
    void utf8SnippetFindsItsExplanation();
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

void DialogsTest::init()
{
    // Runs before each test, so files that one test removes or overwrites are written afresh for
    // the next.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(Fixture::writeSnippets());
    QVERIFY(Fixture::writeExplanations());
}

void DialogsTest::explanationOfTheShownEffects_data()
{
    // A classicEntry of 0 or an empty buttonFirstLine means that view stays empty.
    QTest::addColumn<int>("classicEntry");
    QTest::addColumn<QString>("buttonFirstLine");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("shown");
    QTest::newRow("classic only") << 4 << QString() << 0 << "explanation 4\n";
    // With both views filled the button view's explanation is the one left: entry 9 is loaded on
    // the classic side, yet explanation 12 shows.
    QTest::newRow("both: the button entry stays") << 9 << "全屏窗口" << 0 << "explanation 12\n";
    QTest::newRow("tab plays no part") << 9 << "全屏窗口" << 2 << "explanation 12\n";
    QTest::newRow("screen shake") << 0 << "屏幕抖动" << 1 << "explanation 14\n";
    // A title is looked up only among the effects of its own view, so a classic title in the
    // button view finds nothing.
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
    if (classicEntry)
        QCOMPARE(loadEntry(windows.classicView(), classicEntry), QString());
    if (!buttonFirstLine.isEmpty())
        QCOMPARE(loadFirstLine(windows.buttonView(), buttonFirstLine), QString());
    windows.tabs()->setCurrentIndex(tab);
    QCOMPARE(explanationShown(windows), shown);
    // The closed dialog is hidden but still exists, so it can be found by name.
    QVERIFY(windows.find<ExplanationDialog>(ObjectNames::explanationDialog)->isHidden());
}

void DialogsTest::utf8SnippetFindsItsExplanation_data()
{
    QTest::addColumn<QByteArray>("mark");
    // Without the mark, only the bytes themselves can tell UTF-8 from GBK.
    QTest::newRow("without a byte-order mark") << QByteArray();
    QTest::newRow("with a byte-order mark") << QByteArray("\xEF\xBB\xBF");
}

// A snippet saved by a newer editor, in UTF-8: its title still matches.
void DialogsTest::utf8SnippetFindsItsExplanation()
{
    QFETCH(QByteArray, mark);
    // The mark comes before the title in the file, so it must not count as part of the first line
    // when titles are compared.
    QVERIFY(Fixture::writeFile(QStringLiteral("classic/autofresh.nls"),
                               mark + QStringLiteral("自动刷新网页\n<meta>\n").toUtf8()));
    ProgramWindows windows;
    QCOMPARE(loadEntry(windows.classicView(), 4), QString());
    QCOMPARE(explanationShown(windows), QStringLiteral("explanation 4\n"));
}

void DialogsTest::noMatchKeepsWhatTheUserTyped()
{
    ProgramWindows windows;
    QCOMPARE(loadEntry(windows.classicView(), 6), QString());
    // The cursor goes to the end first; otherwise the note would land in front of the loaded text.
    // "explanation 6\n" followed by the typed words gives the expected result.
    const QString typed = explanationShown(windows, [](QDialog *, CodeView *view) {
        view->moveCursor(QTextCursor::End);
        QTest::keyClicks(view, QStringLiteral("my note"));
    });
    QCOMPARE(typed, QStringLiteral("explanation 6\nmy note"));

    // The caption of the pop-up button is not its title.
    QCOMPARE(loadFirstLine(windows.classicView(), QStringLiteral("弹出窗口")), QString());
    // Without a match the dialog is left alone, so the text from the earlier opening, note
    // included, shows again.
    QCOMPARE(explanationShown(windows), typed);

    QCOMPARE(loadFirstLine(windows.classicView(), QStringLiteral("跳出窗口")), QString());
    // A title that matches replaces the whole text, and the typed note goes with it.
    QCOMPARE(explanationShown(windows), QStringLiteral("explanation 7\n"));
}

void DialogsTest::missingExplanationReportsThenShows()
{
    ProgramWindows windows;
    QCOMPARE(loadEntry(windows.classicView(), 3), QString());
    // Opened once so that the dialog holds explanation 3, a known text that must still be there
    // after the failure below.
    explanationShown(windows);
    QCOMPARE(loadEntry(windows.classicView(), 2), QString());
    QCOMPARE(loadEntry(windows.buttonView(), 11), QString());
    // Both views now have a matching title, but the classic one's explanation file is gone.
    QVERIFY(QFile::remove(QStringLiteral("classic/index.hlp")));

    QList<ModalWatcher::Seen> seen;
    QString shown;
    // A watcher of its own, because this test needs the order of the two modals and the text of
    // the second.
    ModalWatcher watcher([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->done(QMessageBox::Ok);
        else
            shown = modal->findChild<CodeView *>(ObjectNames::explanationView)->toPlainText(), modal->close();
    });
    windows.trigger(ObjectNames::contextExplanationEntry);
    // The error is reported first and the dialog opens all the same.
    QCOMPARE(watcher.seen().size(), 2);
    // The message gives the full path, although the test names the file relative to the current
    // directory.
    QCOMPARE(watcher.seen().at(0).text,
             QStringLiteral("Cannot open file \"%1/classic/index.hlp\". No such file or directory.")
                 .arg(QDir::currentPath()));
    QCOMPARE(watcher.seen().at(0).icon, QMessageBox::Critical);
    QCOMPARE(watcher.seen().at(1).objectName, ObjectNames::explanationDialog);
    // The button entry's file after the failed one is not loaded.
    QCOMPARE(shown, QStringLiteral("explanation 3\n"));
}

void DialogsTest::explanationKeys()
{
    ProgramWindows windows;
    bool stillShown = false;
    bool focusInView = false;
    // No effect is loaded, so the view starts empty and the result holds only what was typed.
    const QString shown = explanationShown(windows, [&](QDialog *, CodeView *view) {
        // Shown comes before active, and the keyboard reaches only an active window.
        focusInView = QTest::qWaitForWindowActive(view->window()) && QApplication::focusWidget() == view;
        // Esc neither closes the dialog nor leaves a character, and Return starts a new line: the
        // four steps together give "a\nb".
        QTest::keyClick(view, Qt::Key_Escape);
        QTest::keyClicks(view, QStringLiteral("a"));
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, QStringLiteral("b"));
        // Noted before the watcher closes the dialog, since afterwards it would be hidden in
        // either case.
        stillShown = view->window()->isVisible();
    });
    QVERIFY(focusInView);
    QVERIFY(stillShown);
    QCOMPARE(shown, QStringLiteral("a\nb"));

    auto *dialog = windows.find<ExplanationDialog>(ObjectNames::explanationDialog);
    auto *view = dialog->findChild<CodeView *>(ObjectNames::explanationView);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("代码说明"));
    QCOMPARE(dialog->size(), QSize(378, 178));
    // The view leaves one pixel free at the right and at the bottom of the 378 by 178 dialog.
    QCOMPARE(view->geometry(), QRect(0, 0, 377, 177));
    QVERIFY(!view->isReadOnly());
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void DialogsTest::aboutBox()
{
    // Made without a main window and not shown, so sizes and positions are those the dialog gives
    // itself.
    AboutDialog about;
    const auto label = [&](QLatin1String name) { return about.findChild<QLabel *>(name); };
    QCOMPARE(about.windowTitle(), QStringLiteral("关于本软件"));
    QCOMPARE(about.size(), QSize(392, 254));
    QCOMPARE(label(ObjectNames::aboutName)->text(), QStringLiteral("Zendrilo"));
    // This is the family asked for, which the font reports whether or not it is installed.
    QCOMPARE(label(ObjectNames::aboutName)->font().families().first(), QStringLiteral("楷体_GB2312"));
    QCOMPARE(label(ObjectNames::aboutName)->font().pixelSize(), 29);
    QCOMPARE(label(ObjectNames::aboutVersion)->text(), QStringLiteral("版本号: beta 1.01"));
    QCOMPARE(label(ObjectNames::aboutAuthor)->text(), QStringLiteral("制作人：  Morvath"));
    QCOMPARE(label(ObjectNames::aboutAuthor)->size(), QSize(145, 13));
    QCOMPARE(label(ObjectNames::aboutDate)->text(), QStringLiteral("Dec/13/2003"));
    QCOMPARE(label(ObjectNames::aboutDate)->pos(), QPoint(208, 136));
    // The picture's label exists but holds no image.
    QVERIFY(label(ObjectNames::aboutPicture)->pixmap().isNull());
    auto *close = about.findChild<QPushButton *>(ObjectNames::aboutCloseButton);
    QCOMPARE(close->text(), QStringLiteral("关闭"));
    QCOMPARE(close->geometry(), QRect(248, 216, 75, 25));
}

void DialogsTest::aboutBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    // Esc is the key that must leave the box open.
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
}

void DialogsTest::aboutBoxKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    ProgramWindows windows;
    bool closedByKey = false;
    bool focusOnClose = false;
    ModalWatcher watcher([&](QWidget *modal) {
        auto *close = modal->findChild<QPushButton *>(ObjectNames::aboutCloseButton);
        // A modal without the close button is not the about box; it is dismissed so that the
        // trigger returns.
        if (!close) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        // The button must have the focus from the start, without a click or Tab. The wait is
        // needed because focus is given only in an active window.
        focusOnClose = QTest::qWaitForWindowActive(modal) && QApplication::focusWidget() == close;
        QTest::keyClick(close, Qt::Key(key));
        closedByKey = modal->isHidden();
        // In the Esc row the box is still open here, so a click ends it and lets the trigger
        // return.
        if (!closedByKey)
            QTest::mouseClick(close, Qt::LeftButton);
    });
    windows.trigger(ObjectNames::aboutEntry);
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen().first().objectName, ObjectNames::aboutBox);
    QVERIFY(focusOnClose);
    QCOMPARE(closedByKey, closes);
    auto *about = windows.find<AboutDialog>(ObjectNames::aboutBox);
    QVERIFY(about->isHidden());
    // In all rows the close button ends the box, by key or by click, and that counts as Rejected.
    QCOMPARE(about->result(), int(QDialog::Rejected));
}

// The program starts with the main window alone; each dialog is made when
// first opened and reused after.
void DialogsTest::dialogsMadeOnFirstOpen()
{
    ProgramWindows windows;
    QCOMPARE(loadEntry(windows.classicView(), 4), QString());
    QStringList opened;
    // The explanation adds two items to the list, its name and its text; the about box adds only
    // its name.
    ModalWatcher watcher([&](QWidget *modal) {
        opened << modal->objectName();
        if (auto *explanation = qobject_cast<ExplanationDialog *>(modal))
            opened << explanation->findChild<CodeView *>(ObjectNames::explanationView)->toPlainText();
        static_cast<QDialog *>(modal)->reject();
    });
    // Checked before the first trigger, when no dialog may exist yet.
    QVERIFY(windows.window.findChildren<QDialog *>().isEmpty());
    // The second round tells reuse from creation: a dialog made anew each time would leave two
    // children of its class.
    for (int round = 0; round < 2; ++round) {
        windows.trigger(ObjectNames::contextExplanationEntry);
        windows.trigger(ObjectNames::aboutEntry);
    }
    const QString explanation = QStringLiteral("explanation 4\n");
    QCOMPARE(opened,
             (QStringList{ObjectNames::explanationDialog, explanation, ObjectNames::aboutBox,
                          ObjectNames::explanationDialog, explanation, ObjectNames::aboutBox}));
    QCOMPARE(windows.window.findChildren<ExplanationDialog *>().size(), 1);
    QCOMPARE(windows.window.findChildren<AboutDialog *>().size(), 1);
}

ZENDRILO_TEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
