/*
 * Checks what closing the main window does: the question it asks, each way to answer it, the
 * autostart entry that OK leaves behind, the error when that entry cannot be written, and a quit
 * event that asks nothing. Each test gets a fresh configuration directory through XDG_CONFIG_HOME,
 * which init sets and cleanup puts back, so entries land there and not in the user's own
 * configuration.
 */
#include "AnsweredBoxes.h"
#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The ways to answer the question, by mouse, by key or by closing the box.
enum class Answer { ClickOk, PressEnter, ClickCancel, PressEsc, CloseBox };

// The keys go to the box and not to a button, so the box itself decides which button Enter and Esc
// stand for.
void answer(QMessageBox *box, Answer how)
{
    switch (how) {
    case Answer::ClickOk:
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        break;
    case Answer::PressEnter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Answer::ClickCancel:
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
        break;
    case Answer::PressEsc:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Answer::CloseBox:
        box->close();
        break;
    }
}

} // namespace

class ClosePromptTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void questionAndAnswers_data();
    void questionAndAnswers();
    void failedWriteKeepsTheWindowOpen();
    void logoutAsksNothing();

private:
    QString entryPath() const;

    std::unique_ptr<QTemporaryDir> m_config;
    QByteArray m_savedConfig;
};

void ClosePromptTest::init()
{
    m_savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Replacing the pointer deletes the previous test's directory, so no entry is carried over
    // from one test to the next.
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    QVERIFY(QDir::setCurrent(m_config->path()));
}

void ClosePromptTest::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_savedConfig);
}

QString ClosePromptTest::entryPath() const
{
    // Read from m_config and not from the environment, so it stays the same when a test points
    // XDG_CONFIG_HOME elsewhere.
    return m_config->filePath(QStringLiteral("autostart/MyApp.desktop"));
}

void ClosePromptTest::questionAndAnswers_data()
{
    QTest::addColumn<Answer>("how");
    QTest::addColumn<bool>("registered");
    QTest::newRow("OK") << Answer::ClickOk << true;
    QTest::newRow("Enter") << Answer::PressEnter << true;
    QTest::newRow("Cancel") << Answer::ClickCancel << false;
    QTest::newRow("Esc") << Answer::PressEsc << false;
    QTest::newRow("close button") << Answer::CloseBox << false;
}

void ClosePromptTest::questionAndAnswers()
{
    QFETCH(Answer, how);
    QFETCH(bool, registered);
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowExposed(&windows.window));
    // Noted while the question shows, checked once it is answered.
    bool okOnTheLeft = false;
    bool okIsDefault = false;
    qsizetype buttons = 0;
    // Runs inside the question's own event loop, while close() below is still waiting. A QVERIFY
    // here would only leave the lambda, so results go into the variables above.
    ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        // Any other modal dialog is dismissed, or close() would not return.
        if (!box) {
            static_cast<QDialog *>(modal)->reject();
            return;
        }
        const QAbstractButton *ok = box->button(QMessageBox::Ok);
        const QAbstractButton *cancel = box->button(QMessageBox::Cancel);
        // Compares positions on screen, so it checks the layout the user sees and not the order in
        // which the buttons were added.
        okOnTheLeft = ok && cancel && ok->mapToGlobal(QPoint()).x() < cancel->mapToGlobal(QPoint()).x();
        okIsDefault = ok && box->defaultButton() == ok;
        buttons = box->buttons().size();
        answer(box, how);
    });
    windows.window.close();

    QCOMPARE(watcher.seen().size(), 1);
    const ModalWatcher::Seen question = watcher.seen().first();
    QCOMPARE(question.title, QStringLiteral("Confirm"));
    QCOMPARE(question.text, QStringLiteral("下次开机是否自动执行？"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QVERIFY(okOnTheLeft);
    QVERIFY(okIsDefault);
    QCOMPARE(buttons, 2);
    // The window closes whatever the answer; the answer decides only about the entry.
    QVERIFY(windows.window.isHidden());
    QCOMPARE(QFile::exists(entryPath()), registered);
    // Not even an empty autostart directory may be left behind.
    if (!registered)
        QVERIFY(QDir(m_config->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void ClosePromptTest::failedWriteKeepsTheWindowOpen()
{
    // A regular file where the configuration directory should be.
    const QString blocker = m_config->filePath(QStringLiteral("not-a-directory"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Nothing can be created beneath a regular file, whatever the user's permissions, so the write
    // is sure to fail. cleanup restores the variable as usual.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));

    ProgramWindows windows;
    {
        AnsweredBoxes boxes({QMessageBox::Ok});
        windows.window.close();
        // The question comes first and is answered with OK; the failed write then brings the error
        // box.
        QCOMPARE(boxes.seen().size(), 2);
        QCOMPARE(boxes.seen().at(0).objectName, ObjectNames::logonStartQuestion);
        QCOMPARE(boxes.seen().at(1).text, QStringLiteral("Failed to set data for 'MyApp'"));
        QCOMPARE(boxes.seen().at(1).icon, QMessageBox::Critical);
        QVERIFY(windows.window.isVisible());
    }

    // The next close asks again.
    AnsweredBoxes cancelling;
    // The configuration path is still blocked, but this answer writes nothing, so one box is seen
    // and the window closes.
    windows.window.close();
    QCOMPARE(cancelling.seen().size(), 1);
    QCOMPARE(cancelling.seen().first().title, QStringLiteral("Confirm"));
    QVERIFY(windows.window.isHidden());
}

// Unlike close() in the tests above, the quit event has to hide the window without a question and
// without an entry.
void ClosePromptTest::logoutAsksNothing()
{
    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowExposed(&windows.window));
    ModalWatcher watcher;
    // What the session manager sends when the user logs off.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QTRY_VERIFY(windows.window.isHidden());
    QVERIFY(watcher.seen().isEmpty());
    QVERIFY(!QFile::exists(entryPath()));
}

ZENDRILO_TEST_MAIN(ClosePromptTest)
#include "tst_closeprompt.moc"
