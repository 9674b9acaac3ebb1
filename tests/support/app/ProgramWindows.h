#pragma once

#include "app/MainWindow.h"
#include "app/ObjectNames.h"
#include "catalogue/EffectCatalogue.h"
#include "codeview/CodeView.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QtGlobal>

// The program's main window, shown as at start-up. Tests reach its widgets,
// menu entries and dialogs through the widget tree, by the object names of
// the forms' controls; a name that is missing stops the test program.
struct ProgramWindows
{
    ProgramWindows() { window.show(); }

    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        T *found = window.findChild<T *>(name);
        if (!found)
            qFatal("the main window has no %s named %s", T::staticMetaObject.className(), qPrintable(name));
        return found;
    }

    static QString effectButtonName(int number) { return QString::fromLatin1(EffectCatalogue::entry(number).button); }
    QPushButton *effectButton(int number) const { return find<QPushButton>(effectButtonName(number)); }
    CodeView *classicView() const { return find<CodeView>(ObjectNames::classicView); }
    CodeView *buttonView() const { return find<CodeView>(ObjectNames::buttonView); }
    QTabWidget *tabs() const { return find<QTabWidget>(ObjectNames::pageControl); }
    void trigger(const QString &action) const { find<QAction>(action)->trigger(); }

    MainWindow window;
};
