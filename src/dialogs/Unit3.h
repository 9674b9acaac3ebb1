#pragma once

#include "dialogs/FixedDialog.h"

class QLabel;
class QPushButton;

// The About box: name, version, author and date.
class TForm3 : public FixedDialog
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QPushButton *Button1;

public slots:
    void Button1Click();
};
