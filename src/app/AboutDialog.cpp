#include "app/AboutDialog.h"

#include "app/ObjectNames.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *label(QWidget *parent, QLatin1String name, const QString &text, int left, int top)
{
    auto *widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->move(left, top);
    widget->adjustSize();
    return widget;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : FixedDialog(ObjectNames::aboutBox, QStringLiteral("关于本软件"), QSize(392, 254), parent)
{
    // The box has always kept a place for a picture and shown none.
    auto *picture = new QLabel(this);
    picture->setObjectName(ObjectNames::aboutPicture);
    picture->setGeometry(16, 8, 153, 233);

    // Where the Kai face of Windows is missing, another regular-script face
    // keeps the look.
    QFont kai;
    kai.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                     QStringLiteral("AR PL UKai TW")});
    kai.setPixelSize(29);
    auto *name = new QLabel(QStringLiteral("Zendrilo"), this);
    name->setObjectName(ObjectNames::aboutName);
    name->setFont(kai);
    name->setGeometry(208, 24, 150, 29);
    name->adjustSize();

    label(this, ObjectNames::aboutVersion, QStringLiteral("版本号: beta 1.01"), 208, 72);
    label(this, ObjectNames::aboutAuthor, QStringLiteral("制作人：  Morvath"), 208, 104)->setFixedSize(145, 13);
    label(this, ObjectNames::aboutDate, QStringLiteral("Dec/13/2003"), 208, 136);

    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(ObjectNames::aboutCloseButton);
    close->setGeometry(248, 216, 75, 25);
    close->setFocus();
    // Closing ends the box as its close button does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}
