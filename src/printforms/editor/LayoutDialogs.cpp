/*
 * Gives the small editor dialogs their common window setup and their modal run at a given
 * position.
 */
#include "printforms/editor/LayoutDialogs.h"

#include "platform/ui/window/WindowFrame.h"

#include <QDialog>

void PrepareLayoutDialog(QDialog* dialog, const QString& objectName, const QString& caption, QSize size)
{
    dialog->setObjectName(objectName);
    dialog->resize(size);
    dialog->setWindowTitle(caption);
    // CustomizeWindowHint drops the default title bar buttons, so only those listed here appear,
    // without minimize or maximize.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
}

bool ExecLayoutDialogAt(QDialog* dialog, int left, int top, QWidget* focus)
{
    WindowFrame::placeFrame(*dialog, QPoint(left, top));
    if (focus)
        focus->setFocus();
    return dialog->exec() == QDialog::Accepted;
}
