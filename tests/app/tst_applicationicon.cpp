#include "app/ApplicationIcon.h"

#include "TestMain.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// An icon theme in `root` that has, or lacks, a green 32 × 32 picture of the
// program.
bool writeTheme(const QString &root, bool withIcon)
{
    const QDir theme(root + QStringLiteral("/hicolor"));
    if (!theme.mkpath(QStringLiteral("32x32/apps")))
        return false;
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
                "[32x32/apps]\nSize=32\nType=Fixed\n");
    if (!withIcon)
        return true;
    QImage green(32, 32, QImage::Format_ARGB32);
    green.fill(Qt::green);
    return green.save(theme.filePath(QStringLiteral("32x32/apps/org.zendrilo.Zendrilo.png")));
}

QColor middleOf(const QIcon &icon)
{
    return icon.pixmap(32).toImage().pixelColor(16, 16);
}

} // namespace

class ApplicationIconTest : public QObject
{
    Q_OBJECT

private slots:
    // The window starts with the compiled-in drawing and, once painted, takes
    // the theme's picture when the theme has one.
    void themeFollowedAfterFirstPaint_data();
    void themeFollowedAfterFirstPaint();
};

void ApplicationIconTest::themeFollowedAfterFirstPaint_data()
{
    QTest::addColumn<bool>("themeHasIcon");
    QTest::newRow("the theme has it") << true;
    QTest::newRow("the theme lacks it") << false;
}

void ApplicationIconTest::themeFollowedAfterFirstPaint()
{
    QFETCH(bool, themeHasIcon);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(writeTheme(root.path(), themeHasIcon));
    QIcon::setThemeSearchPaths({root.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    ApplicationIcon::install();
    const QIcon compiledIn = QApplication::windowIcon();
    QVERIFY(!compiledIn.isNull());
    const QColor drawn = middleOf(compiledIn);
    QVERIFY(drawn != QColor(Qt::green));

    QWidget window;
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::windowIcon().cacheKey() != compiledIn.cacheKey(), 5000);
    QCOMPARE(middleOf(QApplication::windowIcon()), themeHasIcon ? QColor(Qt::green) : drawn);
    // The window system gets the sizes a window is drawn at, not only one.
    QVERIFY(QApplication::windowIcon().availableSizes().size() >= 3);
}

ZENDRILO_TEST_MAIN(ApplicationIconTest)
#include "tst_applicationicon.moc"
