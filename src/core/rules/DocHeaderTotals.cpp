#include "core/rules/DocHeaderTotals.h"

#include "core/data/Datamod1.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRules.h"
#include "core/rules/DocLineRulesInternal.h"
#include "core/rules/RulesCascade.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"

#include <unordered_map>
#include <utility>

namespace
{

struct TakenHeaders {
    // Line tables whose current change put their header in edit state.
    std::unordered_map<const Table*, bool> taken;
    // Line tables whose new line moved behind lines another workstation stored meanwhile.
    std::unordered_map<const Table*, bool> moved;
};

bool& Taken(TDataModule1& dm, const Table& lines)
{
    return dm.ruleState<TakenHeaders>().taken[&lines];
}

bool& Moved(TDataModule1& dm, const Table& lines)
{
    return dm.ruleState<TakenHeaders>().moved[&lines];
}

// The writers that build the totals themselves: a header deleting its lines, a bulk writer under
// the line-calculation lock, the data module filling in a new record.
bool WrittenWithoutTotals(TDataModule1& dm)
{
    return DocLineStateOf(dm).headerDeletes > 0 || dm.GetLineCalcLock() || dm.GetNewRecordFlag();
}

// The header row as stored: the totals written through a cursor of its own, so that edits of the
// window's row that are not posted yet stay the window's.
void WriteStoredTotals(const Table& lines, const Table& header)
{
    Table stored(header.databaseName(), header.tableName());
    stored.open();
    const QVariant id = header.fieldByName(QStringLiteral("R_ID"))->value();
    if (!stored.locate(QStringLiteral("R_ID"), id))
        return;
    stored.edit();
    CalcStoredDocTotals(lines, stored);
    stored.post();
}

void WriteTotals(TDataModule1& dm, Table& lines, Table& header, bool taken)
{
    // Its caller has left out the writers that build the totals themselves.
    if (DocLineStateOf(dm).quotationRecalcs > 0 || !header.isActive())
        return;
    if (header.state() == dsInsert) {
        // Not stored yet: its editor posts it with the totals.
        CalcStoredDocTotals(lines, header);
        return;
    }
    if (header.isEmpty())
        return;
    if (taken || header.state() == dsBrowse) {
        header.edit();
        CalcStoredDocTotals(lines, header);
        header.post();
        return;
    }
    // Edited here before the line's change: the stored row gets the totals now, the window's row
    // shows them and keeps its other edits.
    WriteStoredTotals(lines, header);
    CalcStoredDocTotals(lines, header);
}

} // namespace

void TakeHeaderForLine(TDataModule1& dm, Table& lines, Table& header)
{
    bool& taken = Taken(dm, lines);
    taken = false;
    if (WrittenWithoutTotals(dm))
        return;
    if (header.isActive() && header.state() == dsBrowse && !header.isEmpty()) {
        // Refused with the engine's lock message when another workstation holds the header.
        header.edit();
        taken = true;
    }
    // Under the header's lock (taken here, or held by this program's edit of it) no other
    // workstation stores a line of the document until this one is committed.
    const int given
        = lines.state() == dsInsert ? lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger() : 0;
    if (!SettleNewLinePosNr(lines))
        throw EDatabaseError(kNoFreePosNr);
    Moved(dm, lines)
        = lines.state() == dsInsert && lines.fieldByName(QStringLiteral("S_PosNr"))->asInteger() != given;
}

void FinishLineWithTotals(TDataModule1& dm, Table& lines, Table& header)
{
    const bool taken = std::exchange(Taken(dm, lines), false);
    try {
        FinishMasterCascade(dm, lines, [&] {
            if (!WrittenWithoutTotals(dm))
                WriteTotals(dm, lines, header, taken);
        });
    } catch (...) {
        if (taken && header.state() == dsEdit)
            header.cancel();
        Moved(dm, lines) = false;
        throw;
    }
    // The lines the other workstation stored are shown with this one.
    if (std::exchange(Moved(dm, lines), false) && lines.state() == dsBrowse)
        lines.refresh();
}

void GiveBackHeaderForLine(TDataModule1& dm, Table& lines, Table& header)
{
    Moved(dm, lines) = false;
    if (std::exchange(Taken(dm, lines), false) && header.state() == dsEdit && !header.isModified())
        header.cancel();
}

void AttachHeaderGiveBack(TDataModule1& dm, Table* lines, Table* header)
{
    TDataModule1* m = &dm;
    ChainHandler(lines->afterCancel, [m, header](Table& t) { GiveBackHeaderForLine(*m, t, *header); });
    const auto refused = [m, header](Table& t, const EDatabaseError&, TDataAction& action) {
        if (action != daRetry)
            GiveBackHeaderForLine(*m, t, *header);
    };
    ChainHandler(lines->onPostError, refused);
    ChainHandler(lines->onDeleteError, refused);
}

void AttachLineTotals(TDataModule1& dm, Table* lines, Table* header)
{
    TDataModule1* m = &dm;
    const auto before = [m, header](Table& t) {
        BeginMasterCascade(*m, t);
        RunInMasterCascade(*m, t, [&] {
            try {
                TakeHeaderForLine(*m, t, *header);
            } catch (...) {
                GiveBackHeaderForLine(*m, t, *header);
                throw;
            }
        });
    };
    ChainHandler(lines->beforePost, before);
    ChainHandler(lines->beforeDelete, before);
    const auto after = [m, header](Table& t) { FinishLineWithTotals(*m, t, *header); };
    ChainHandler(lines->afterPost, after);
    ChainHandler(lines->afterDelete, after);
    // A post retried with a fresh id stays in the transaction; a final refusal or a cancel ends it.
    ChainHandler(lines->afterCancel, [m](Table& t) { RollbackMasterCascade(*m, t); });
    const auto refused = [m](Table& t, const EDatabaseError&, TDataAction& action) {
        if (action != daRetry)
            RollbackMasterCascade(*m, t);
    };
    ChainHandler(lines->onPostError, refused);
    ChainHandler(lines->onDeleteError, refused);
    AttachHeaderGiveBack(dm, lines, header);
}

void PostHeaderWithStoredTotals(Table& lines, Table& header)
{
    if (lines.isActive())
        lines.checkBrowseMode();
    if (header.state() != dsEdit)
        return;
    const Table::TypedRow typed = header.typedRow();
    try {
        Transaction tx(header.database());
        CalcStoredDocTotals(lines, header);
        header.post();
        tx.commit();
    } catch (...) {
        // A commit refused after the header was written: the header stays as typed.
        RetypeAfterUndo(header, typed);
        throw;
    }
}
