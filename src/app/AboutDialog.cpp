#include "app/AboutDialog.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *widget = new QLabel(text, parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(left, top);
    widget->adjustSize();
    return widget;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : FixedDialog(QStringLiteral("Form3"), QStringLiteral("关于本软件"), QSize(392, 254), parent)
{
    // The box has always kept a place for a picture and shown none.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(16, 8, 153, 233);

    // Where the Kai face of Windows is missing, another regular-script face
    // keeps the look.
    QFont kai;
    kai.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"),
                     QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW")});
    kai.setPixelSize(29);
    auto *name = new QLabel(QStringLiteral("Zendrilo"), this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setFont(kai);
    name->setGeometry(208, 24, 150, 29);
    name->adjustSize();

    label(this, "Label2", QStringLiteral("版本号: beta 1.01"), 208, 72);
    label(this, "Label3", QStringLiteral("制作人：  Morvath"), 208, 104)->setFixedSize(145, 13);
    label(this, "Label4", QStringLiteral("Dec/13/2003"), 208, 136);

    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("Button1"));
    close->setGeometry(248, 216, 75, 25);
    close->setFocus();
    // Closing ends the box as its close button does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}
