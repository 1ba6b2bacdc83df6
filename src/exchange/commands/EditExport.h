#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// "Definitionen bearbeiten": a definition file in a plain text area.
class TF_EditExport : public QDialog
{
    Q_OBJECT
public:
    explicit TF_EditExport(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;
};

// Shows the file in the editor at left/top (where not negative); OK saves it. 1 when saved,
// 2 when cancelled (also when the file could not be read or written).
int EditDefinitionFile(const QString& path, int left, int top);
