#include "app/FixedDialog.h"

#include "app/FormAccessibility.h"
#include "app/FormFont.h"
#include "app/ScreenPlacement.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QShowEvent>

FixedDialog::FixedDialog(QLatin1String objectName, const QString &caption, QSize clientSize, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    FormFont::apply(this);
    FormAccessibility::install();
    setFixedSize(clientSize);
    move(192, 107);
    // Closes as the window system's Alt+F4 does, where it binds none.
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this), &QShortcut::activated, this, &QWidget::close);
}

void FixedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ScreenPlacement::keepInside(this);
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
