/*
 * Checks how the error box derives its title from the path of the executable, and that a box
 * answered by AnsweredBoxes is recorded with its properties but does not appear on screen.
 */
#include "AnsweredBoxes.h"
#include "ModalWatcher.h"
#include "TestMain.h"
#include "app/ErrorBox.h"
#include "app/ObjectNames.h"

class ErrorBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void titleComesFromTheExecutable_data();
    void titleComesFromTheExecutable();
    void answeredBoxIsNeverShown();
};

void ErrorBoxTest::titleComesFromTheExecutable_data()
{
    // The directory is dropped, the name is cut at its first dot, the first character stays as it
    // is and the rest turns to lower case. "/opt/my apps/Web TOOL.bin" becomes "Web TOOL.bin",
    // then "Web TOOL", then "Web tool".
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << QStringLiteral("/usr/bin/zendrilo") << QStringLiteral("zendrilo");
    QTest::newRow("capitals after the first") << QStringLiteral("ZENDRILO.exe") << QStringLiteral("Zendrilo");
    QTest::newRow("mixed") << QStringLiteral("/opt/zenDRILO") << QStringLiteral("zendrilo");
    QTest::newRow("cut at the first dot") << QStringLiteral("/opt/Zen.Drilo.1.01") << QStringLiteral("Zen");
    QTest::newRow("dots in the directory") << QStringLiteral("/opt/v1.01/ProJect1") << QStringLiteral("Project1");
    QTest::newRow("blank and capitals") << QStringLiteral("/opt/my apps/Web TOOL.bin") << QStringLiteral("Web tool");
    QTest::newRow("one character") << QStringLiteral("/bin/Z") << QStringLiteral("Z");
    QTest::newRow("non-Latin capitals") << QStringLiteral("/opt/ΖΕΝΔ") << QStringLiteral("Ζενδ");
    // Nothing stands before the first dot, so the title is empty.
    QTest::newRow("starts with a dot") << QStringLiteral("/opt/.Hidden") << QString();
}

void ErrorBoxTest::titleComesFromTheExecutable()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(ErrorBox::applicationTitle(executable), title);
}

// A box answered through the seam returns at once; a real one would reach
// the watcher.
void ErrorBoxTest::answeredBoxIsNeverShown()
{
    // Watches for real modal windows for the whole test and must end up with none.
    ModalWatcher watcher;
    AnsweredBoxes boxes;
    ErrorBox::show(QStringLiteral("Cannot open file \"a\". No such file or directory"));
    QCOMPARE(boxes.seen().size(), 1);
    const ModalWatcher::Seen box = boxes.seen().first();
    QCOMPARE(box.objectName, ObjectNames::errorBox);
    // The running executable is this test, so its name is the title.
    QCOMPARE(box.title, QStringLiteral("tst_errorbox"));
    // The full stop at the end is added by the box; the text passed in has none.
    QCOMPARE(box.text, QStringLiteral("Cannot open file \"a\". No such file or directory."));
    // As plain text, a file name that contains markup shows literally.
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(watcher.seen().isEmpty());
}

ZENDRILO_TEST_MAIN(ErrorBoxTest)
#include "tst_errorbox.moc"
