#pragma once

#include <QDialog>

// A dialog with a single fixed border, only the system menu and close
// button, and no cancel button: Esc closes nothing.
class FixedDialog : public QDialog
{
    Q_OBJECT

public:
    FixedDialog(QLatin1String objectName, const QString &caption, QSize clientSize, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
