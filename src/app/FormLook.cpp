#include "app/FormLook.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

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
} // namespace

void FormLook::apply(QWidget *form)
{
    // The forms were drawn with this face at 11 pixels, and their layout
    // keeps its sizes; elsewhere fontconfig stands in for it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // Crisp like the bitmap font the forms were drawn with. The light
    // default would also run the auto-hinter, which first walks every
    // character of the Chinese fallback font.
    font.setHintingPreference(QFont::PreferFullHinting);
    form->setFont(font);
}

QIcon FormLook::applicationIcon()
{
    // The installed theme's picture, so that a theme which redraws it is
    // followed; a program that is not installed shows the same drawing.
    return QIcon::fromTheme(QStringLiteral("org.zendrilo.Zendrilo"), compiledInIcon());
}
