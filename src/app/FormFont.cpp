#include "app/FormFont.h"

#include <QFont>
#include <QWidget>

void FormFont::apply(QWidget *form)
{
    // The forms were drawn with this face at 11 pixels; elsewhere fontconfig
    // stands in for it.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    // Crisp like the bitmap font the forms were drawn with. The light
    // default would also run the auto-hinter, which first walks every
    // character of the Chinese fallback font.
    font.setHintingPreference(QFont::PreferFullHinting);
    form->setFont(font);
}
