#include "app/MenuBarStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

QString applicationStyleName()
{
    QStyle *style = QApplication::style();
    while (auto *proxy = qobject_cast<QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style->name();
}

} // namespace

MenuBarStyle::MenuBarStyle()
    : QProxyStyle(QStyleFactory::create(applicationStyleName()))
{
}

int MenuBarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return true;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    // The menu bar has the focus only while the keyboard moves in it.
    if (element == CE_MenuBarItem && (option->state & State_Selected) && widget && widget->hasFocus()) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            QStyleOptionMenuItem active = *item;
            active.state |= State_Sunken;
            QProxyStyle::drawControl(element, &active, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// As the application's own style gives them, which may read them only when
// they are first drawn.
QIcon MenuBarStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    return QApplication::style()->standardIcon(which, option, widget);
}
