#pragma once

#include "core/base/Hook.h"

#include <QString>

class Field;
class QWidget;

// The print choices of the document windows: the print-form variant and the number of copies of
// a printed invoice.

// Calls into the print-form subsystem; src/app assigns them.
struct PrintChoiceUiHooks {
    // The variant selection window "Druckformular-Auswahl" for the form type at a screen
    // position with the current variant preselected; the chosen QF_ID, 0 on cancel.
    VERIMO_HOOK(int(int formType, int current, int left, int top), ExecuteSelFormDialog);
};
PrintChoiceUiHooks& PrintChoiceUi();

// Lets the user choose a print-form variant of the type, placed below the control (420 to its
// left) or in the middle of the main window without one; the timer work is off meanwhile. A new
// choice is written into the integer field (posted when asked) and returned; a cancel or the
// variant already set writes nothing and returns the current number (0 without a field).
int SelectPrintFormNo(QWidget* control, Field* field, int formType, bool post);

// The unprotected variant (QF_ID) of the form type with the smallest id (a null Q_Protect counts as
// protected); 0 without one. Reads only.
int DefaultPrintForm(int formType);
// The layout file of a variant: "ORM" + its number as five digits + ".QFD".
QString PrintFormFileName(int variant);

// O_KopienRG of the object with that O_Nr; 1 when it is missing or empty.
int GetObjektKopienRg(int objektNr);
// The copies of a printed invoice: R_Drucke of the recurring-invoice template (Rgvkopf.db, R_Nr
// and R_ObjektNr; 0 when empty) that made it, else the object's copies.
int GetRechKopienCount(int objektNr, const QString& vorlageNr);
