/*
 * Lets the user pick a date in the shared calendar dialog and writes it to one field of the
 * current row, without posting.
 */
#include "masterdata/RowDatePicker.h"

#include "core/base/DateValue.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"
#include "platform/ui/source/DbAction.h"
#include "shell/dialogs/Kalender.h"

#include <QDate>
#include <QDialog>

void PickRowDate(Table* table, const QString& fieldName, int left, int top)
{
    if (!F_Kalender)
        return;
    F_Kalender->SetPos(left, top);
    const QDate stored = RowValue::Date(table, fieldName);
    F_Kalender->SetDate(DateValueFromDate(stored.isValid() ? stored : QDate::currentDate()));
    if (F_Kalender->ShowModal() != QDialog::Accepted)
        return;
    const QDate chosen = DateFromDateValue(F_Kalender->GetDate());
    // The row enters edit state only after the dialog was accepted, so cancelling leaves its state
    // alone.
    RunDbAction([&] {
        EnsureEditState(table);
        RowValue::SetDate(*table, fieldName, chosen);
    });
}
