// The bulk changes of the invoice list: deletion, invoice date and period text of marked invoices.
#include "backup/BackupFrontEnd.h"
#include "core/base/Common.h"
#include "core/base/DateValue.h"
#include "core/base/PackedDate.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolRechBooking.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/source/DbAction.h"
#include "sales/invoices/Rechnung.h"
#include "shell/dialogs/Kalender.h"

#include <QDate>
#include <QInputDialog>

namespace
{

// Writes one value into every marked header and clears its mark; the number written.
int SetOnMarkedRgHeaders(TF_Rechnung& list, const char* field, const QVariant& value)
{
    Table* h = list.headers();
    int done = 0;
    // The keys are collected once before the loop, so clearing marks and changing values does not
    // disturb the run.
    for (const QVariant& key : list.markedKeys()) {
        // An invoice that can no longer be found is passed over and not counted.
        if (!list.gotoKey(key))
            continue;
        if (RunDbAction([&] {
                h->edit();
                h->fieldByName(QString::fromLatin1(field))->setValue(value);
                // Value and mark go into one post: an invoice whose write fails keeps its mark and
                // can be tried again.
                h->fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(false);
                h->post();
            }))
            ++done;
    }
    return done;
}

} // namespace

void TF_Rechnung::btnDeleteClick()
{
    if (beginBulk() == 0)
        return;
    if (!AskYesNo(QStringLiteral("Möchten Sie diese Rechnung(en) wirklich löschen?")))
        return;
    // No skips the backup alone; the deletion was confirmed above and goes on either way.
    if (AskYesNo(QStringLiteral("Sie sollten vor der Löschen der Rechnungen eine Datensicherung "
                                "vornehmen!\rMöchten Sie jetzt die Daten sichern?")))
        BackupDatabases(0, QStringLiteral("Autosicherung vor Rechnungsdruck am ") + TodayText());
    setMarkingMode(false);
    Table* h = headers();
    int deleted = 0;
    for (const QVariant& key : markedKeys()) {
        if (!gotoKey(key))
            continue;
        // The turnover goes with the invoice or stays with it.
        bool done = false;
        // Two results are needed: no database error, and DeleteRechnung() returning true. With 4
        // marked, one refused and one failing, the notice reports 2.
        if (RunDbAction([h, &done] { done = DeleteRechnung(*DataModule1, *h); }) && done)
            ++deleted;
    }
    RunDbAction([h] { h->refresh(); });
    ShowNoticeBox(doneText(deleted, QStringLiteral("gelöscht")));
}

void TF_Rechnung::btnRgDatumClick()
{
    const int marked = beginBulk();
    // The marking mode ends even when nothing is marked, so the count has to be taken before.
    setMarkingMode(false);
    if (marked == 0)
        return;
    TDateTime date = DateValueFromDate(QDate::currentDate());
    int done = 0;
    if (PickDate(date, 122, 128)) {
        // Unlike in a print run, the former sort is not put back afterwards.
        sortByField(QStringLiteral("R_ObjektNr"));
        done = SetOnMarkedRgHeaders(*this, "R_DatumDruck", DateFromDateValue(date));
    }
    // A cancelled date dialog also ends here and reports 0.
    ShowNoticeBox(doneText(done, QStringLiteral("bearbeitet")));
}

void TF_Rechnung::btnZeitraumClick()
{
    const int marked = beginBulk();
    setMarkingMode(false);
    if (marked == 0)
        return;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ZeitraumDialog"));
    dialog.setWindowTitle(QStringLiteral("Zeitraumtext eingeben"));
    dialog.setLabelText(QStringLiteral("Zeitraumtext eingeben"));
    // The suggestion comes from the row the list stands on, which need not be a marked one. The
    // accepted text replaces the old one in all marked invoices, and an empty text is written as
    // well.
    dialog.setTextValue(RowValue::Str(*headers(), "R_ZeitraumTxt"));
    int done = 0;
    if (dialog.exec() == QDialog::Accepted)
        done = SetOnMarkedRgHeaders(*this, "R_ZeitraumTxt", dialog.textValue());
    ShowNoticeBox(doneText(done, QStringLiteral("bearbeitet")));
}
