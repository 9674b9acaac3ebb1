#pragma once

#include <QProxyStyle>

// The application's style for the menu bar, where the keyboard reaches it in
// every style and shows where it is. Some styles (Adwaita) take no notice of
// Alt, nor of F10, which taps it; most draw a title as active only while its
// menu is open, and the first title has none.
class MenuBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Another instance of the style the application draws with.
    MenuBarStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
