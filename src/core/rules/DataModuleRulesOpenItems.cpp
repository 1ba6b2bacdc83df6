/*
 * Hooks the table events of the open receivables and payables and evaluates the program-wide
 * open-item filter. InstallOpenItemRules chains the handlers onto the module's tables, and from
 * then on the events drive the work: a header takes its line table along when it opens or closes,
 * a delete removes payments and lines before the header itself, and a scroll updates the window
 * through OpenItemUi. SetOpostenFilter writes OpFilterParams, and the record filter of TabOposten
 * reads it back through AcceptOposten. The payables table gets no such filter here.
 */
#include "core/rules/DataModuleRulesOpenItems.h"

#include "core/base/Common.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/rules/RulesCascade.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QDate>

#include <stdexcept>

TOpFilterParams OpFilterParams;

OpenItemUiHooks& OpenItemUi()
{
    static OpenItemUiHooks hooks;
    return hooks;
}

namespace
{

bool Shown(const Hook<bool()>& shown)
{
    return shown.isSet() && shown();
}

// The payments of an open item go with it. A payment another session holds stops the delete
// (and the whole cascade is rolled back) instead of being left behind without its item.
void DeletePayments(const QString& paymentsTable, const QString& itemNr)
{
    const QString filter = FilterEquals(QStringLiteral("OZ_RgNo"), ftString, itemNr);
    // Returning before the table is opened lets such a header be deleted even when the payments
    // table cannot be opened; its lines still go.
    if (filter == FilterNoRow(QStringLiteral("OZ_RgNo")))
        return; // an item without number has no payments
    // The engine's error passes as it is: its text is the worker's, without the table's name.
    Table payments(kTuloDB, paymentsTable);
    payments.setFilter(filter);
    payments.setFiltered(true);
    payments.open();
    if (payments.isEmpty())
        return;
    CascadeProgress progress(QStringLiteral("Lösche Einträge"));
    // Deleting the first row until none is left does not depend on where the cursor lands after a
    // delete. Each pass must remove a row or throw, or the loop would not end.
    while (!payments.isEmpty()) {
        payments.first();
        payments.deleteRecord();
    }
}

// No filter is set here: the rows removed are those the line table shows at that moment, so it
// must be limited to the header being deleted.
void DeleteLines(Table& lines)
{
    ScopedTableOpen open(&lines);
    while (!lines.isEmpty()) {
        lines.first();
        lines.deleteRecord();
    }
}

// An open item leaves with its payments and lines, all in the header's transaction.
void AttachOpenItemDelete(TDataModule1& dm, Table* header, Table* lines, const QString& paymentsTable)
{
    TDataModule1* m = &dm;
    // The cascade spans two events: beforeDelete begins it and removes the dependents, the
    // header's own delete follows, and afterDelete finishes it. A header delete that fails in
    // between never reaches afterDelete, which is why the cleanup is attached as well.
    ChainHandler(header->beforeDelete, [m, lines, paymentsTable](Table& t) {
        BeginMasterCascade(*m, t);
        RunInMasterCascade(*m, t, [&] {
            DeletePayments(paymentsTable, FieldAsStrDef(&t, QStringLiteral("R_Nr"), QString()));
            DeleteLines(*lines);
        });
    });
    ChainHandler(header->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });
    AttachMasterCascadeCleanup(dm, header);
}

// The lines are open exactly while their header is.
void AttachLinesOpenClose(Table* header, Table* lines)
{
    ChainHandler(header->afterOpen, [lines](Table&) {
        if (!lines->isActive())
            lines->open();
    });
    ChainHandler(header->beforeClose, [lines](Table&) { lines->close(); });
}

// Runs at each row change, so the visibility test comes first and spares the balance refresh while
// nobody sees it.
void TabOpostenAfterScroll()
{
    OpenItemUiHooks& ui = OpenItemUi();
    if (!Shown(ui.OpostenShown))
        return;
    if (ui.ShowOpostenRecordPosition.isSet())
        ui.ShowOpostenRecordPosition();
    if (ui.RefreshOpostenSalden.isSet())
        ui.RefreshOpostenSalden();
}

// The due date of an open payable follows its date and payment days; written only where the
// user may change the row, and never failing the scroll.
void TabOErKopfAfterScroll(Table& t)
{
    OpenItemUiHooks& ui = OpenItemUi();
    if (!Shown(ui.OpERShown))
        return;
    if (ui.ShowOpERRecordPosition.isSet())
        ui.ShowOpERRecordPosition();
    // Without a creation date there is nothing to count from, and the stored due date stays.
    const TDateTime erstellt = FieldAsDateDef(&t, QStringLiteral("R_DatumErstell"), NoDate);
    if (erstellt == NoDate)
        return;
    // Missing payment days count as 0: 10 March with 30 days is due on 9 April, without days on 10
    // March itself.
    const QDate due
        = DateFromDateValue(erstellt).addDays(FieldAsIntDef(&t, QStringLiteral("R_ZahlBedNettoTage"), 0));
    // A row whose due date is already right is not written again; a null due date is filled.
    const Field* faellig = t.findField(QStringLiteral("R_FaelligDatum"));
    if (!faellig || !due.isValid() || (!faellig->isNull() && faellig->asDate() == due))
        return;
    SetFieldOnScroll(t, QStringLiteral("R_FaelligDatum"), due);
}

} // namespace

void SetOpostenFilter(TDataModule1& dm, int mode, int objektNr, int kundenNr, int jahr, int monat,
    int searchColumn, const QString& searchText)
{
    TOpFilterParams& p = OpFilterParams;
    p.OPFilterMode = mode;
    p.ObjektNr = objektNr;
    p.KundenNr = kundenNr;
    p.Monat = monat;
    p.Jahr = jahr;
    // Year and month are checked in every mode, so a caller that filters by customer must pass
    // values in range too.
    if (jahr < 0 || jahr > 0xFFFF || monat < 0 || monat > 0xFF)
        throw std::out_of_range("Fehler bei Bereichsprüfung");
    TPackedDate first = MakePackedDate(1, monat, jahr);
    p.PeriodStart = PackedToDate(first);
    IncPackedMonth(first);
    // One month on and one day back gives the month's last day whatever its length: for February
    // 2024, 1 March less 1 is 29 February.
    p.PeriodEnd = PackedToDate(first) - 1;
    p.SearchText = searchText;
    p.SearchColumn = searchColumn;
    Table* t = dm.TabOposten;
    // The filter callback reads OpFilterParams row by row, so the parameters must be complete
    // before the table is touched. The refresh makes an open table judge its rows anew.
    t->setFiltered(mode != OPFilterAll);
    if (t->isActive())
        t->refresh();
}

// Fields are read with defaults: a row without a settled flag counts as open, and one without a
// customer number matches customer 0.
bool AcceptOposten(const TOpFilterParams& p, const Table& row)
{
    switch (p.OPFilterMode) {
    case OPFilterOpen:
        return !FieldAsBoolDef(&row, QStringLiteral("O_Erledigt"), false);
    case OPFilterSettled:
        return FieldAsBoolDef(&row, QStringLiteral("O_Erledigt"), false);
    case OPFilterObjekt:
        return FieldAsIntDef(&row, QStringLiteral("R_ObjektNr"), 0) == p.ObjektNr;
    case OPFilterKunde:
        return FieldAsIntDef(&row, QStringLiteral("R_KundenNr"), 0) == p.KundenNr;
    case OPFilterMonth:
        return DateInRange(
            FieldAsDateDef(&row, QStringLiteral("R_DatumDruck"), NoDate), p.PeriodStart, p.PeriodEnd);
    case OPFilterSearch: {
        const QString field = p.SearchColumn == 3 ? QStringLiteral("R_OMatch") : QStringLiteral("R_KMatch");
        // Only the row's text is upper-cased here, so a search text with lower-case letters finds
        // nothing. An empty search text is contained in every string and passes every row.
        return UpperText(FieldAsStrDef(&row, field, QString())).contains(p.SearchText);
    }
    // OPFilterAll ends here, and so does a mode value without a case of its own.
    default:
        return true;
    }
}

bool MatchOPFilter(const Table& row)
{
    return AcceptOposten(OpFilterParams, row);
}

void InstallOpenItemRules(TDataModule1& dm)
{
    // Open receivables.
    ChainHandler(dm.TabOposten->onNewRecord, [](Table& t) { SetNextFreeID(t, QStringLiteral("R_ID")); });
    AttachLinesOpenClose(dm.TabOposten, dm.TabOPSatz);
    AttachOpenItemDelete(dm, dm.TabOposten, dm.TabOPSatz, QStringLiteral("OPZahl.db"));
    ChainHandler(dm.TabOposten->afterScroll, [](Table&) { TabOpostenAfterScroll(); });
    // Assigned, not chained: this replaces a filter handler set earlier.
    dm.TabOposten->onFilterRecord = [](Table& t, bool& accept) { accept = AcceptOposten(OpFilterParams, t); };
    ChainHandler(dm.TabOPSatz->onNewRecord, [](Table& t) { SetNextFreeID(t, QStringLiteral("S_ID")); });
    // Field handlers need the field objects, hence the detour over WhenFieldsReady.
    dm.WhenFieldsReady(dm.TabOPSatz, [](Table& t) {
        if (Field* f = t.findField(QStringLiteral("S_PosNr")))
            f->onGetText = CommonS_PosNrGetText;
    });

    // Open payables.
    ChainHandler(dm.TabOErKopf->onNewRecord, [](Table& t) { SetNextFreeID(t, QStringLiteral("R_ID")); });
    AttachLinesOpenClose(dm.TabOErKopf, dm.TabOErSatz);
    AttachOpenItemDelete(dm, dm.TabOErKopf, dm.TabOErSatz, QStringLiteral("ERZahl.db"));
    ChainHandler(dm.TabOErKopf->afterScroll, [](Table& t) { TabOErKopfAfterScroll(t); });
    ChainHandler(dm.TabOErSatz->onNewRecord, [](Table& t) { SetNextFreeID(t, QStringLiteral("S_ID")); });
}
