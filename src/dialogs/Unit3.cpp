#include "dialogs/Unit3.h"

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

TForm3::TForm3(QWidget *parent)
    : FixedDialog(QStringLiteral("Form3"), QStringLiteral("关于本软件"), QSize(392, 254), parent)
{

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 8, 153, 233);

    // Where the Kai face of Windows is missing, another regular-script face
    // keeps the look.
    QFont kai;
    kai.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"),
                     QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW")});
    kai.setPixelSize(29);
    Label1 = new QLabel(QStringLiteral("Zendrilo"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(kai);
    Label1->setGeometry(208, 24, 150, 29);
    Label1->adjustSize();

    Label2 = label(this, "Label2", QStringLiteral("版本号: beta 1.01"), 208, 72);
    Label3 = label(this, "Label3", QStringLiteral("制作人：  Morvath"), 208, 104);
    Label3->setFixedSize(145, 13);
    Label4 = label(this, "Label4", QStringLiteral("Dec/13/2003"), 208, 136);

    Button1 = new QPushButton(QStringLiteral("关闭"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(248, 216, 75, 25);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

void TForm3::Button1Click()
{
    reject();
}
