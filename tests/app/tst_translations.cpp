#include "ModalWatcher.h"
#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/ErrorBox.h"
#include "app/ToolkitTranslations.h"

#include <QAccessible>
#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

namespace {

QString okButtonOfTheErrorBox()
{
    QString ok;
    ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ok = box->button(QMessageBox::Ok)->text();
        box->done(QMessageBox::Ok);
    });
    ErrorBox::show(QStringLiteral("Failed to set data for 'MyApp'"));
    return ok;
}

QString spokenName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

} // namespace

// Qt's own strings in the user's language, and the program's own texts as
// they are whatever the language.
class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolkitSpeaksTheLanguage_data();
    void toolkitSpeaksTheLanguage();
    void closingQuestionKeepsItsWords_data();
    void closingQuestionKeepsItsWords();
    void followsTheUsersLocale();

private:
    static void addLocales();

    QTemporaryDir m_dir;
};

void TranslationsTest::init()
{
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TranslationsTest::cleanup()
{
    // A translator removes itself from the application when it goes.
    qDeleteAll(qApp->findChildren<QTranslator *>());
    QLocale::setDefault(QLocale::system());
}

void TranslationsTest::addLocales()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("scrollLeft");
    QTest::addColumn<QString>("scrollRight");
    QTest::addColumn<QString>("setFocus");
    QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << true << "确定" << "向左滚动" << "向右滚动"
                           << "设置焦点";
    QTest::newRow("C") << QLocale::c() << false << "OK" << "Scroll Left" << "Scroll Right" << "SetFocus";
}

void TranslationsTest::toolkitSpeaksTheLanguage_data()
{
    addLocales();
}

void TranslationsTest::toolkitSpeaksTheLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, translated);
    QFETCH(QString, ok);
    QFETCH(QString, scrollLeft);
    QFETCH(QString, scrollRight);
    QFETCH(QString, setFocus);
    QLocale::setDefault(locale);
    QCOMPARE(ToolkitTranslations::install(locale), translated);

    QCOMPARE(okButtonOfTheErrorBox(), ok);
    ProgramWindows windows;
    QStringList scrollButtons;
    for (QToolButton *button : windows.tabs()->tabBar()->findChildren<QToolButton *>())
        scrollButtons << spokenName(button);
    QCOMPARE(scrollButtons, QStringList({scrollLeft, scrollRight}));
    QAccessibleActionInterface *view = QAccessible::queryAccessibleInterface(windows.classicView())->actionInterface();
    QCOMPARE(view->localizedActionName(QAccessibleActionInterface::setFocusAction()), setFocus);
}

void TranslationsTest::closingQuestionKeepsItsWords_data()
{
    addLocales();
}

void TranslationsTest::closingQuestionKeepsItsWords()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    ToolkitTranslations::install(locale);

    ProgramWindows windows;
    QStringList buttons;
    ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        buttons << box->button(QMessageBox::Ok)->text() << box->button(QMessageBox::Cancel)->text();
        box->done(QMessageBox::Cancel);
    });
    windows.window.close();
    QCOMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen().first().title, QStringLiteral("Confirm"));
    QCOMPARE(watcher.seen().first().text, QStringLiteral("下次开机是否自动执行？"));
    QCOMPARE(buttons, QStringList({QStringLiteral("OK"), QStringLiteral("Cancel")}));
}

// Runs under C.UTF-8 and, a second time, under zh_CN.UTF-8.
void TranslationsTest::followsTheUsersLocale()
{
    const bool chinese = QLocale::system().language() == QLocale::Chinese;
    if (!chinese && QLocale::system().language() != QLocale::C)
        QSKIP("made for C.UTF-8 and zh_CN.UTF-8");
    QCOMPARE(ToolkitTranslations::install(), chinese);
    QCOMPARE(okButtonOfTheErrorBox(), chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
}

ZENDRILO_TEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
