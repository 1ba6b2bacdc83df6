#pragma once

#include "core/DateValue.h"
#include "core/Hook.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QWidget;
class RichTextEdit;

// The values of the day-list placeholders for one call, in the order of the placeholder set.
struct TaglistValues {
    int objektNr = 0;
    QString objektMatch, objektName1, objektName2, objektName3, objektStrasse, objektPlz, objektOrt,
        objektTelefon, objektFax;
    int kundeNr = 0;
    QString kundeMatch, kundeName1, kundeName2, kundeName3, kundeStrasse, kundePlz, kundeOrt, kundeTelefon,
        kundeFax;
    TDateTime datum = 0;
    QString wochentag;
    TDateTime tourDatum = 0;
    QString tourWochentag;
    int tourNr = 0;
    QString tourBezeichnung, tourPersName;
    TDateTime vonUhr = 0, bisUhr = 0;
};

// Fills the day-list placeholders of one line of text (the placeholder expansion assigns it).
Hook<void(QString& line, const TaglistValues& values)>& ExpandTaglistTextHook();

// Gathers the values from the data module's current object, tour and day-list rows and today.
// An error while reading keeps what was read until then; the rest stay at their defaults.
TaglistValues GatherTaglistValues();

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
// at once with an empty job title (not modal). File errors reach the caller.
void ShowFilledRtf(const QString& caption, const RichTextEdit* source, const QString& fileName, bool modal);
