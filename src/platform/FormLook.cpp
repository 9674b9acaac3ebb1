#include "platform/FormLook.h"

#include <QIcon>
#include <QWidget>

namespace {

// The drawn 32-pixel picture, and the same drawing scalable for larger
// sizes and high-density screens.
QIcon icon(const QString &name)
{
    QIcon result(QStringLiteral(":/icons/%1.xpm").arg(name));
    result.addFile(QStringLiteral(":/icons/%1.svg").arg(name));
    return result;
}

} // namespace

void FormLook::apply(QWidget *form)
{
    static const QIcon windowIcon = icon(QStringLiteral("window-icon"));
    form->setWindowIcon(windowIcon);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    form->setFont(font);
}

QIcon FormLook::applicationIcon()
{
    return icon(QStringLiteral("application-icon"));
}
