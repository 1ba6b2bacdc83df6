/*
 * Works out what is still open on a delivery note and deletes a note together with its link from
 * planning. The quantity functions read the stored lines through a table of their own, so the
 * cursor of the visible line table does not move. DeleteLieferschein works on the data module's
 * current header: it refuses billed notes, asks about planned ones, deletes inside a transaction
 * and finally clears the link in the planning entry.
 */
#include "sales/delivery/LieferscheinRules.h"

#include "core/base/Common.h"
#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/ui/source/DbAction.h"

namespace
{

// Quantities are floating-point numbers, so a tiny remainder after subtraction must not count as
// open.
constexpr double kLsOpenEpsilon = 0.01;

// The stored lines of a note in position order.
bool OpenLieferscheinLines(Table& lines, int lieferscheinId)
{
    // The index has to be chosen before the rows are opened, as it decides their order.
    lines.setIndexName(QStringLiteral("S_IRef"));
    return OpenStoredRows(lines, {QStringLiteral("S_Ref")}, {lieferscheinId});
}

// Writes 0 into the link field of the row with that key; nothing when the row is gone.
void ClearLsLink(const QString& tableName, const char* keyField, int key, const char* linkField)
{
    Table t(kTuloDB, tableName);
    if (!OpenFirstStoredRow(t, {QString::fromLatin1(keyField)}, {key}))
        return;
    t.edit();
    RowValue::SetInt(t, linkField, 0);
    t.post();
}

} // namespace

// Lines offset each other: 10 ordered with 5 billed and 3 ordered with 8 billed give 5 - 5 = 0,
// although the first line is still open. LieferscheinHasOpenLine answers true for the same note.
double LieferscheinOpenQuantity(int lieferscheinId)
{
    Table lines(kTuloDB, QStringLiteral("LSsatz.DB"));
    if (!OpenLieferscheinLines(lines, lieferscheinId))
        return 0;
    double open = 0;
    for (lines.first(); !lines.eof(); lines.next())
        open += RowValue::Float(lines, "S_Menge") - RowValue::Float(lines, "S_MengeGeliefert");
    return open < kLsOpenEpsilon ? 0 : open;
}

bool LieferscheinHasOpenLine(int lieferscheinId)
{
    Table lines(kTuloDB, QStringLiteral("LSsatz.DB"));
    if (!OpenLieferscheinLines(lines, lieferscheinId))
        return false;
    for (lines.first(); !lines.eof(); lines.next())
        if (RowValue::Float(lines, "S_Menge") - RowValue::Float(lines, "S_MengeGeliefert") > kLsOpenEpsilon)
            return true;
    return false;
}

QString LieferscheinDeleteQuestion(const Table& header)
{
    const int lsTyp = RowValue::Int(header, "R_LsTyp");
    const bool autoLs = RowValue::Bool(header, "R_AutoLS");
    const int creatorId = RowValue::Int(header, "R_CreatorID");
    // No question for a manual note, even with the automatic-billing flag, nor for a planned one
    // that has neither the flag nor a creator.
    if (lsTyp == LsSourceManual || (!autoLs && creatorId == 0))
        return {};
    QString text = QStringLiteral("Lieferschein %1 :").arg(RowValue::Str(header, "R_Nr"));
    if (autoLs)
        text += QStringLiteral("\rDieser Lieferschein soll autmatisch in Rechnung gestellt werden!");
    if (creatorId != 0)
        text += QStringLiteral("\rDer Lieferschein wurde von der %1 erstellt!")
                    .arg(lsTyp == LsSourceDayList ? QStringLiteral("Tageslisten-Rückerfassung")
                                                  : QStringLiteral("Terminverwaltung"));
    return text + QStringLiteral("\rMöchten Sie den Datensatz löschen?");
}

void ReleaseLieferscheinPlanning(int lsTyp, int creatorId)
{
    if (creatorId == 0)
        return;
    // The creator id is a key in TglObj.DB or in TermObj.DB depending on the source kind, so the
    // kind decides which table is touched.
    if (lsTyp == LsSourceDayList)
        ClearLsLink(QStringLiteral("TglObj.DB"), "A_TOID", creatorId, "A_LsID");
    else if (lsTyp != LsSourceManual)
        ClearLsLink(QStringLiteral("TermObj.DB"), "T_ID", creatorId, "T_LsID");
}

bool DeleteLieferschein()
{
    Table* h = DataModule1 ? DataModule1->TabLSKopf : nullptr;
    if (!h || !h->isActive() || h->isEmpty())
        return false;
    // The invoice took its lines from the note; without it the invoice's source would be gone.
    const auto billed = [h] {
        if (RowValue::Int(*h, "R_Buchung") == 0)
            return false;
        ShowErrorBox(QStringLiteral("Der Lieferschein %1 wurde bereits mit der Rechnung %2 berechnet!\r"
                                    "Er kann nicht gelöscht werden.")
                         .arg(RowValue::Str(*h, "R_Nr"), RowValue::Str(*h, "R_RechNr")));
        return true;
    };
    if (billed())
        return false;
    const QString question = LieferscheinDeleteQuestion(*h);
    if (!question.isEmpty() && !AskYesNo(question))
        return false;
    // Read now, because the row is gone once the links are released.
    const int lsTyp = RowValue::Int(*h, "R_LsTyp");
    const int creatorId = RowValue::Int(*h, "R_CreatorID");
    bool deleted = false;
    if (!RunDbAction([h, &deleted] {
            h->checkBrowseMode();
            Transaction tx(h->database());
            // Decided again on the note as stored now: another workstation may have billed or
            // deleted it since the question.
            h->edit();
            h->cancel();
            // Leaves without a commit, so nothing is deleted and deleted stays false; the check
            // after the action then shows the message with the invoice number.
            if (RowValue::Int(*h, "R_Buchung") != 0)
                return;
            h->deleteRecord();
            tx.commit();
            deleted = true;
        }))
        return false;
    if (!deleted) {
        billed();
        return false;
    }
    // Released only once the note is gone, so a failed delete keeps the link of a note that stays.
    RunDbAction([lsTyp, creatorId] { ReleaseLieferscheinPlanning(lsTyp, creatorId); });
    return true;
}
