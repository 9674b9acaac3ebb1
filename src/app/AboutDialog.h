#pragma once

#include "app/FixedDialog.h"

// The About box: name, version, author and date. Its one button, "关闭",
// is "Button1".
class AboutDialog : public FixedDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
