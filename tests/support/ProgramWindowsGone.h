#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// Deletes the program's windows (objectName "F_..."), so that the next test does not find a
// window of this one bound to tables that are gone. Deleting one window deletes the windows it
// owns: the list is held by guarded pointers.
inline void DeleteProgramWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget>& w : windows)
        if (w && w->objectName().startsWith(QStringLiteral("F_")))
            delete w.data();
}
