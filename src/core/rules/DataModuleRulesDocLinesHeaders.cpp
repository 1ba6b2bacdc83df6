// Rules of the headers of quotations, orders, delivery notes and invoices: new ids, the delete
// with the lines, the delivery note's object and the invoice's due date.
#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/documents/DocumentGone.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/rules/DataModuleRulesFlagScope.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "core/rules/DocLineRulesInternal.h"
#include "core/rules/RulesCascade.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QDate>

namespace
{

// The line component shows the lines of the header's current row; each goes through its own
// delete rules. A delete that leaves the line in place ends the loop instead of repeating it.
void DeleteHeaderLines(Table& lines)
{
    ScopedTableOpen open(&lines);
    if (lines.state() == dsEdit || lines.state() == dsInsert)
        lines.cancel();
    for (int count = lines.recordCount(); count > 0;) {
        lines.first();
        lines.deleteRecord();
        const int left = lines.recordCount();
        if (left >= count)
            break;
        count = left;
    }
}

// The order's lines go without their rules (they book nothing), in the header's transaction.
void TabAuftKopfBeforeDelete(TDataModule1& dm, Table& header)
{
    const int id = FieldAsIntDef(&header, QStringLiteral("R_ID"), 0);
    BeginMasterCascade(dm, header);
    RunInMasterCascade(dm, header, [id] {
        if (CascadeCount(QStringLiteral("Auftsatz.DB"), QStringLiteral("S_Ref"), id) > 0)
            CascadeDelete(QStringLiteral("Auftsatz.DB"), QStringLiteral("S_Ref"), id);
    });
}

void TabLSKopfR_ObjektNrValidate(TDataModule1& dm, const Field& sender)
{
    if (dm.NewRecordFlag || ObjektIdByNrFresh(dm, sender.asInteger()) != 0)
        return;
    ShowErrorBox(QStringLiteral("Sie müssen eine gültige Objektnummer eingeben!"));
    throw EAbort();
}

// The due date: print date plus the net payment days; none without a print date.
void TabRechKopfR_ZahlBedNettoTageChange(Table& header)
{
    EnsureEditState(&header);
    Field* faellig = header.fieldByName(QStringLiteral("R_FaelligDatum"));
    const Field* druck = header.fieldByName(QStringLiteral("R_DatumDruck"));
    if (druck->isNull()) {
        faellig->clear();
        return;
    }
    faellig->setAsDate(
        druck->asDate().addDays(FieldAsIntDef(&header, QStringLiteral("R_ZahlBedNettoTage"), 0)));
}

} // namespace

void AttachHeaderDelete(TDataModule1& dm, Table* header, Table* lines)
{
    TDataModule1* m = &dm;
    AttachMasterCascadeCleanup(dm, header);
    ChainHandler(header->beforeDelete, [m, lines](Table& t) {
        BeginMasterCascade(*m, t);
        RunInMasterCascade(*m, t, [m, lines] {
            RuleDepthScope deleting(DocLineStateOf(*m).headerDeletes);
            DeleteHeaderLines(*lines);
        });
    });
    ChainHandler(header->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });
}

double GetLieferscheinBrutto(TDataModule1&, int lieferscheinId)
{
    const QVariant brutto = StoredValue(
        QStringLiteral("LSkopf.DB"), QStringLiteral("R_ID"), lieferscheinId, QStringLiteral("R_Brutto"));
    return brutto.isNull() ? 0.0 : brutto.toDouble();
}

void InstallDocHeaderRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;
    for (Table* header : {dm.TabRechKopf, dm.TabAuftKopf})
        ChainHandler(header->onNewRecord, [m](Table& t) {
            NewRecordScope scope(*m);
            SetNextFreeID(t, QStringLiteral("R_ID"));
        });
    ChainHandler(dm.TabAngKopf->onNewRecord, [m](Table& t) {
        NewRecordScope scope(*m);
        SetNextFreeID(t, QStringLiteral("R_ID"));
        t.fieldByName(QStringLiteral("R_CalcAufschlag"))->setAsFloat(0);
        t.fieldByName(QStringLiteral("R_CalcRaten"))->setAsInteger(1);
    });
    ChainHandler(dm.TabLSKopf->onNewRecord, [m](Table& t) {
        NewRecordScope scope(*m);
        SetNextFreeID(t, QStringLiteral("R_ID"));
        t.fieldByName(QStringLiteral("R_ObjektNr"))->setAsInteger(0);
    });

    AttachHeaderDelete(dm, dm.TabRechKopf, dm.TabRechSatz);
    RefuseEditsOfGoneDocument(dm.TabRechKopf, dm.TabRechSatz, RechnungGoneText);
    WatchRechnungTurnover(dm);
    AttachHeaderDelete(dm, dm.TabAngKopf, dm.TabAngSatz);
    AttachHeaderDelete(dm, dm.TabLSKopf, dm.TabLSSatz);
    AttachMasterCascadeCleanup(dm, dm.TabAuftKopf);
    ChainHandler(dm.TabAuftKopf->beforeDelete, [m](Table& t) { TabAuftKopfBeforeDelete(*m, t); });
    ChainHandler(dm.TabAuftKopf->afterDelete, [m](Table& t) { FinishMasterCascade(*m, t); });

    // The delivery-note lines open before their header and close before it.
    ChainHandler(dm.TabLSKopf->beforeOpen, [m](Table&) { OpenTableLogged(m->TabLSSatz); });
    ChainHandler(dm.TabLSKopf->beforeClose, [m](Table&) { m->TabLSSatz->close(); });
    dm.WhenFieldsReady(dm.TabLSKopf, [m](Table& t) {
        ChainHandler(t.fieldByName(QStringLiteral("R_ObjektNr"))->onValidate,
            [m](Field& f) { TabLSKopfR_ObjektNrValidate(*m, f); });
    });

    dm.WhenFieldsReady(dm.TabRechKopf, [](Table& t) {
        for (const char* name : {"R_DatumDruck", "R_ZahlBedNettoTage"})
            ChainHandler(t.fieldByName(QString::fromLatin1(name))->onChange,
                [](Field& f) { TabRechKopfR_ZahlBedNettoTageChange(*f.dataSet()); });
    });
}
