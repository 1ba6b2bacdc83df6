/*
 * Shared first step of dialog constructors: the returned empty layout is installed on the dialog,
 * which owns it.
 */
#include "shell/dialogs/DialogFrame.h"

#include <QDialog>
#include <QVBoxLayout>

QVBoxLayout* SetUpDialog(QDialog* dialog, QAnyStringView name, const QString& title)
{
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    return new QVBoxLayout(dialog);
}
