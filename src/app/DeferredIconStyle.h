#pragma once

#include <QProxyStyle>

// The platform's style, whose standard icons are read when first drawn
// rather than when asked for. The menu bar asks for its overflow arrow as it
// is made, and reading that picture loads every image-format plugin, which
// would delay the first window for an icon that is seldom shown.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
