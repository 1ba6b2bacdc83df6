#pragma once

#include "core/base/DateValue.h"
#include "shell/texts/Replace.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QWidget;
class RichTextEdit;

// Gathers the values from the data module's current object, tour and day-list rows and today.
// An error while reading keeps what was read until then; the rest stay at their defaults.
// objektNr 0: the object the data module's object table stands on; otherwise that object, or
// empty object fields when it is gone.
TTaglistValues GatherTaglistValues(int objektNr = 0);

// "Listenansicht": a filled rich text, read only.
class TF_ViewRtf : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ViewRtf(QWidget* parent = nullptr);

    RichTextEdit* Editor;
    QWidget* Panel1;
    QPushButton* Button1;
};

// Loads a rich text from the file (or, without a file name, from the source control), fills
// the day-list placeholders line by line and shows it in "Listenansicht" (modal) or prints it
// at once with an empty job title (not modal). The object placeholders as GatherTaglistValues.
// File errors reach the caller.
void ShowFilledRtf(const QString& caption, const RichTextEdit* source, const QString& fileName, bool modal,
    int objektNr = 0);
