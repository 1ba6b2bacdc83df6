// Rules of credit notes: new-line defaults and position numbers, recalculation on every change
// of quantity, price, VAT key or net amount, and the totals and the return of article lines to
// stock in one transaction with their line.
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DocumentGone.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DataModuleRulesDocLines.h"
#include "core/rules/DocHeaderTotals.h"
#include "core/rules/DocLineRulesInternal.h"
#include "core/rules/StockBookings.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

namespace
{

using RowValue::Clear;
using RowValue::SetFloat;
using RowValue::SetInt;
using RowValue::SetStr;

// Fills a new credit-note line while NewRecordFlag is set. The inner block restores the flag
// before the window is asked to focus the quantity, so that what the user types next counts as a
// normal edit.
void TabGsSatzNewRecord(TDataModule1& dm, Table& t)
{
    {
        NewRecordScope scope(dm);
        SetNewLineIdAndPosNr(t);
        SetInt(t, "S_PosArt", PosArtNormal);
        SetInt(t, "S_PosTyp", PosTypManuell);
        SetInt(t, "S_Quelle", 0);
        SetStr(t, "S_QuellNr", QStringLiteral("manuell"));
        SetFloat(t, "S_Menge", 1);
        for (const char* name : {"S_MengBez", "S_Text", "S_SrcNr"})
            Clear(t, name);
        for (const char* name : {"S_EPreis", "S_Netto", "S_MwstBetrag", "S_Brutto", "S_OldMenge"})
            SetFloat(t, name, 0);
        SetNewLineMwst(t);
        for (const char* name :
            {"S_MatID", "S_RefID", "S_ErloesKonto", "S_OldQuelle", "S_OldMatID", "S_OldRefID"})
            SetInt(t, name, 0);
        SetInt(t, "S_Origin", 14);
        SetInt(t, "S_OldPosTyp", PosTypManuell);
    }
    const DocLineUiHooks& ui = DocLineUi();
    if (ui.FocusGsEditField.isSet())
        ui.FocusGsEditField(QStringLiteral("TabGsSatzS_Menge"));
}

// Serves both afterPost and afterDelete. FinishLineChange completes the change that RunLineChange
// began in the matching before event; only then does the focus go back to the quantity.
void TabGsSatzAfterPostDelete(TDataModule1& dm, Table& t)
{
    FinishLineChange(dm, t, *dm.TabGsKopf);
    const DocLineUiHooks& ui = DocLineUi();
    if (ui.FocusGsEditField.isSet())
        ui.FocusGsEditField(QStringLiteral("TabGsSatzS_Menge"));
}

} // namespace

void InstallCreditNoteRules(TDataModule1& dm)
{
    TDataModule1* m = &dm;
    ChainHandler(dm.TabGsKopf->onNewRecord, [m](Table& t) {
        NewRecordScope scope(*m);
        SetNextFreeID(t, QStringLiteral("R_ID"));
    });
    AttachHeaderDelete(dm, dm.TabGsKopf, dm.TabGsSatz);
    RefuseEditsOfGoneDocument(dm.TabGsKopf, dm.TabGsSatz, GutschriftGoneText);

    Table* lines = dm.TabGsSatz;
    BindPosNrHandlers(dm, lines);
    ChainHandler(lines->onNewRecord, [m](Table& t) { TabGsSatzNewRecord(*m, t); });
    ChainHandler(lines->beforePost, [m](Table& t) {
        // The retry count starts at 0 for every post, so that attempts made for an earlier line
        // are not counted against this one.
        DocLineStateOf(*m).postRetries = 0;
        // The stock booking is handed to RunLineChange as a step, so that it belongs to the same
        // change as the line. The second argument of BookGsSatzStock is false for a post and true
        // for a delete.
        RunLineChange(*m, t, *m->TabGsKopf, [m] { BookGsSatzStock(*m, false); });
    });
    ChainHandler(lines->onPostError,
        [m](Table& t, const EDatabaseError& e, TDataAction& action) { LinePostError(*m, t, e, action); });
    ChainHandler(lines->beforeDelete,
        [m](Table& t) { RunLineChange(*m, t, *m->TabGsKopf, [m] { BookGsSatzStock(*m, true); }); });
    AttachHeaderGiveBack(dm, lines, dm.TabGsKopf);
    ChainHandler(lines->afterPost, [m](Table& t) { TabGsSatzAfterPostDelete(*m, t); });
    ChainHandler(lines->afterDelete, [m](Table& t) { TabGsSatzAfterPostDelete(*m, t); });
    dm.WhenFieldsReady(lines, [m](Table& t) {
        // CalcDocLine works on the current line and its header and does not need the sender, so
        // one handler fits all of these fields.
        for (const char* name : {"S_Menge", "S_EPreis", "S_MwstKz", "S_Netto"})
            ChainHandler(t.fieldByName(QString::fromLatin1(name))->onChange,
                [m](Field&) { CalcDocLine(*m->TabGsSatz, *m->TabGsKopf); });
        // A change of S_PosArt has a rule of its own, which needs the changed field as well as the
        // line and its header.
        ChainHandler(t.fieldByName(QStringLiteral("S_PosArt"))->onChange,
            [m](Field& f) { LinePosArtChange(*f.dataSet(), *m->TabGsKopf, f); });
    });
}
