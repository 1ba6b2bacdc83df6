#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QWidget;

// What the small dialogs of the layout editor share: name, caption and client size, dialog border
// with the system menu only, and a modal showing at a screen position.
void PrepareLayoutDialog(QDialog* dialog, const QString& objectName, const QString& caption, QSize size);
// Places the dialog at (left, top), gives the focus to the control and shows it modally; true
// when it was closed with OK.
bool ExecLayoutDialogAt(QDialog* dialog, int left, int top, QWidget* focus);
