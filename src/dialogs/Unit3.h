#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: name, version, author and date.
class TForm3 : public QDialog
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
