#pragma once

#include "core/base/Hook.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <QString>

class TDataModule1;
class Field;

// Rules of the lines and headers of quotations, orders, delivery notes and invoices
// (InstallDocLineRules in DataModuleRules.h) and of credit notes (InstallCreditNoteRules).

// Calls into the document editors; src/app assigns them. Each does nothing when its editor is
// closed; an unset hook means the editor does not exist.
struct DocLineUiHooks {
    // The line grid of the editor selects the column of the field component with that name.
    VERIMO_HOOK(void(const QString& fieldComponentName), FocusRgEditField);
    VERIMO_HOOK(void(const QString& fieldComponentName), FocusAngEditField);
    VERIMO_HOOK(void(const QString& fieldComponentName), FocusCalcField);
    VERIMO_HOOK(void(const QString& fieldComponentName), FocusAuftEditField);
    VERIMO_HOOK(void(const QString& fieldComponentName), FocusLSEditField);
    VERIMO_HOOK(void(const QString& fieldComponentName), FocusGsEditField);
    // Whether the quotation calculation sheet F_Calc exists.
    VERIMO_HOOK(bool(), CalcSheetOpen);
};
DocLineUiHooks& DocLineUi();

// Shared handlers of the line tables.
void CommonBeforeInsert(Table& lines); // remembers the neighbours of the insert place
void CommonS_PosNrGetText(Field& sender, QString& text, bool displayText); // dotted form
void CommonS_PosNrChange(Field& sender); // stores the normal form

// The new line's S_ID and position number; a full insert place shows the message and cancels the
// insert silently.
void SetNewLineIdAndPosNr(Table& lines);
// OnPostError of a line table: a new line whose id another row took meanwhile gets a fresh S_ID
// and the post is retried; an existing line keeps its id and the error is reported.
void LinePostError(TDataModule1& dm, Table& lines, const EDatabaseError& error, TDataAction& action);
// A header's delete takes its lines with it, one after the other through the line component,
// so that each line's own delete rules run (stock, source lines); header and lines go in one
// transaction, and a line that cannot go keeps the header and every line.
void AttachHeaderDelete(TDataModule1& dm, Table* header, Table* lines);

// Recalculates every line of the current quotation from its basis sales price, then the totals:
// the lines in one transaction, the totals once at the end.
void RecalcAngebot(TDataModule1& dm);
// R_Brutto of the delivery note with that R_ID; 0 when there is none.
double GetLieferscheinBrutto(TDataModule1& dm, int lieferscheinId);
