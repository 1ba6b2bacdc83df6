#include "platform/ui/window/WaitCursor.h"

#include "platform/db/store/OtherWorkstationWait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

void WaitCursor::install()
{
    SetOtherWorkstationWaitShown([] {
        // Shown at once, as for any long work: the window system hears of it without an event loop.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, qApp, [] { QGuiApplication::restoreOverrideCursor(); });
    });
}
