#include "ProgramWindows.h"
#include "TestMain.h"
#include "app/AboutDialog.h"
#include "app/Bevel.h"
#include "app/ExplanationDialog.h"

#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>

// The three forms under every style a desktop may pick, with the system's
// font at its usual and at a large size: each control lies inside its
// window and inside everything that holds it, and none covers another.
// Run once more at twice the scale.
namespace {

QString path(const QWidget *widget)
{
    QStringList names;
    for (const QWidget *at = widget; at; at = at->parentWidget())
        names.prepend(at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className())
                                                 : at->objectName());
    return names.join(u'/');
}

// Every shown widget that its parents cut off, by name and where it lies.
QStringList cutOff(const QWidget *form)
{
    QStringList found;
    for (const QWidget *widget : form->findChildren<QWidget *>()) {
        if (widget->isWindow() || !widget->isVisibleTo(form))
            continue;
        QRect rect = widget->geometry();
        for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            if (!parent->rect().contains(rect)) {
                QDebug(&found.emplace_back()) << path(widget) << rect << "outside" << path(parent)
                                              << parent->rect();
                break;
            }
            if (parent == form)
                break;
            rect.translate(parent->pos());
        }
    }
    return found;
}

// The forms' own controls, named as in the forms (the toolkit's parts are
// named qt_...); bevels frame others by design.
bool isControl(const QWidget *widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !qobject_cast<const Bevel *>(widget)
        && !widget->isWindow();
}

QStringList overlapping(const QWidget *form)
{
    QStringList found;
    QList<QWidget *> controls = form->findChildren<QWidget *>();
    controls.removeIf([form](QWidget *widget) { return !isControl(widget) || !widget->isVisibleTo(form); });
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget *a = controls.at(i);
            const QWidget *b = controls.at(j);
            // A caption touches the control it names.
            const auto *caption = qobject_cast<const QLabel *>(a) ? qobject_cast<const QLabel *>(a)
                                                                  : qobject_cast<const QLabel *>(b);
            if (a->parentWidget() != b->parentWidget() || (caption && (caption->buddy() == a || caption->buddy() == b)))
                continue;
            if (a->geometry().intersects(b->geometry()))
                QDebug(&found.emplace_back()) << path(a) << a->geometry() << "covers" << path(b) << b->geometry();
        }
    }
    return found;
}

} // namespace

class StylesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void formsFit_data();
    void formsFit();
    void menuBarTakesTheDesktopsMenuFont_data();
    void menuBarTakesTheDesktopsMenuFont();

private:
    QFont m_systemFont;
};

void StylesTest::initTestCase()
{
    m_systemFont = QApplication::font();
}

void StylesTest::cleanup()
{
    QApplication::setFont(m_systemFont);
}

void StylesTest::formsFit_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("fontPoints");
    // Adwaita comes with Debian's adwaita-qt6, which set-up installs.
    for (const char *style : {"Fusion", "Windows", "Adwaita", "Adwaita-Dark"}) {
        QTest::addRow("%s", style) << QString::fromLatin1(style) << 0;
        QTest::addRow("%s, large font", style) << QString::fromLatin1(style) << 20;
    }
}

void StylesTest::formsFit()
{
    QFETCH(QString, style);
    QFETCH(int, fontPoints);
    if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(style + QStringLiteral(" is not installed")));
    QApplication::setStyle(style);
    if (fontPoints > 0) {
        QFont large = m_systemFont;
        large.setPointSize(fontPoints);
        QApplication::setFont(large);
    }

    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowExposed(&windows.window));
    for (int tab = 0; tab < windows.tabs()->count(); ++tab) {
        windows.tabs()->setCurrentIndex(tab);
        QVERIFY2(cutOff(&windows.window).isEmpty(), qPrintable(cutOff(&windows.window).join(u'\n')));
        QVERIFY2(overlapping(&windows.window).isEmpty(), qPrintable(overlapping(&windows.window).join(u'\n')));
    }

    ExplanationDialog explanation(windows.classicView(), windows.buttonView(), &windows.window);
    AboutDialog about(&windows.window);
    for (QDialog *dialog : {static_cast<QDialog *>(&explanation), static_cast<QDialog *>(&about)}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY2(cutOff(dialog).isEmpty(), qPrintable(cutOff(dialog).join(u'\n')));
        QVERIFY2(overlapping(dialog).isEmpty(), qPrintable(overlapping(dialog).join(u'\n')));
        dialog->hide();
    }
}

void StylesTest::menuBarTakesTheDesktopsMenuFont_data()
{
    QTest::addColumn<int>("desktopPoints");
    QTest::addColumn<int>("menuBarPoints");
    QTest::newRow("20 pt desktop font") << 20 << 0;
    // As a platform theme gives the menu bar a font of its own. It stays
    // set for the menu bar, so this row comes last.
    QTest::newRow("17 pt menu bar font") << 0 << 17;
}

// The titles on the menu bar in the size the desktop sets, as its menus
// are; the forms keep the fixed sizes they were drawn with.
void StylesTest::menuBarTakesTheDesktopsMenuFont()
{
    QFETCH(int, desktopPoints);
    QFETCH(int, menuBarPoints);
    QFont font = m_systemFont;
    if (desktopPoints > 0) {
        font.setPointSize(desktopPoints);
        QApplication::setFont(font);
    } else {
        font.setPointSize(menuBarPoints);
        QApplication::setFont(font, "QMenuBar");
    }

    ProgramWindows windows;
    QVERIFY(QTest::qWaitForWindowExposed(&windows.window));
    QMenuBar *menus = windows.window.menuBar();
    QCOMPARE(menus->font().family(), font.family());
    QCOMPARE(menus->font().pointSize(), font.pointSize());
    const QRect title = menus->actionGeometry(windows.find<QAction>(ObjectNames::fileMenu));
    QVERIFY2(title.height() >= QFontMetrics(font).height(), qPrintable(QString::number(title.height())));

    QCOMPARE(windows.tabs()->font().pixelSize(), 11);
    QCOMPARE(windows.classicView()->font().pixelSize(), 13);
    AboutDialog about(&windows.window);
    QCOMPARE(about.font().pixelSize(), 11);
}

ZENDRILO_TEST_MAIN(StylesTest)
#include "tst_styles.moc"
