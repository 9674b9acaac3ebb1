#pragma once

#include <QByteArray>
#include <QString>

// A generated data file and the text a view shows for it.
struct Sample
{
    QByteArray bytes;
    QString text;
};
