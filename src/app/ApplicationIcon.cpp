#include "app/ApplicationIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

namespace {
// Compiled in: read as files, any image would first load every image-format
// plugin to ask whether it would rather read it, which delays the window.
#include "resources/application-icon-16.xpm"
#include "resources/application-icon-24.xpm"
#include "resources/application-icon-32.xpm"
#include "resources/application-icon-48.xpm"

QIcon compiledInIcon()
{
    QIcon icon;
    for (const char *const *xpm : {application_icon_16, application_icon_24, application_icon_32, application_icon_48})
        icon.addPixmap(QPixmap(xpm));
    return icon;
}

// The sizes a window's icon is drawn at. The window system is sent every
// size the icon has, and the theme's largest alone is a megabyte.
QIcon windowSizes(const QIcon &icon)
{
    QIcon sized;
    for (int side : {16, 24, 32, 48, 64, 128}) {
        const QPixmap pixmap = icon.pixmap(side);
        if (pixmap.deviceIndependentSize().toSize() == QSize(side, side))
            sized.addPixmap(pixmap);
    }
    return sized.isNull() ? icon : sized;
}

// Gives the application the icon theme's picture once a window has been
// painted. Looking it up walks the theme's directories, and reading it loads
// the image plugins and every size: ten milliseconds and more, which would
// delay the first window by a third.
class ThemeIconLoader : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(
                    windowSizes(QIcon::fromTheme(QStringLiteral("org.zendrilo.Zendrilo"), compiledInIcon())));
                deleteLater();
            });
        }
        return false;
    }
};
} // namespace

void ApplicationIcon::install()
{
    // One size until the first paint: the window system is sent, and the
    // program parses, every size the icon has.
    QApplication::setWindowIcon(QIcon(QPixmap(application_icon_32)));
    qApp->installEventFilter(new ThemeIconLoader(qApp));
}
