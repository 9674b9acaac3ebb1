#pragma once

#include <QWidget>

// An etched, lowered line or frame that groups controls without taking input.
class Bevel : public QWidget
{
    Q_OBJECT

public:
    enum Shape { TopLine, Frame };

    Bevel(Shape shape, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
};
