/*
 * Refuses to close by testing running_ on both paths, reject() and the close event.
 */
#include "platform/ui/window/RunGuardedDialog.h"

#include <QCloseEvent>

void RunGuardedDialog::reject()
{
    if (!running_)
        QDialog::reject();
}

void RunGuardedDialog::closeEvent(QCloseEvent* event)
{
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}
