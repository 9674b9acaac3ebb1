#pragma once

#include "app/FixedDialog.h"

// The About box: name, version, author and date, and one button, "关闭".
class AboutDialog : public FixedDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
