#include "app/ErrorBox.h"

#include "app/ModalAnswer.h"
#include "app/ObjectNames.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

QString ErrorBox::applicationTitle(const QString &executable)
{
    QString name = QFileInfo(executable).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ErrorBox::displayText(const QString &message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ErrorBox::show(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(QCoreApplication::applicationFilePath()),
                    displayText(message), QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(ObjectNames::errorBox);
    // Messages quote file names, which must never be read as markup or links.
    box.setTextFormat(Qt::PlainText);
    ModalAnswer::exec(box);
}
