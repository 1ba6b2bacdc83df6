/*
 * Copies document lines between tables by field name and keeps the delivered quantities of source
 * lines in step. One path copies all lines, posts them inside a transaction and passes errors on;
 * the other appends a single line, leaves it pending for the caller and reports failure as false.
 * Both take the first field for the id and never copy it. The quantity functions open the stored
 * line through a table object of their own.
 */
#include "core/documents/DMFakturaLineCopy.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/PosNr.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <algorithm>

namespace
{

// Accepts null, so results of findField can be passed unchecked; fields that are not stored in the
// table are excluded.
bool IsDataField(const Field* f)
{
    return f && f->fieldKind() == fkData;
}

// The id of a new row when the target's own rule has given none.
void EnsureNewId(Table& target)
{
    Field* id = target.fields().isEmpty() ? nullptr : target.fields().first();
    // Runs right after the append: an id already set by then is kept, and only an empty one is
    // filled.
    if (IsDataField(id) && id->isNull())
        id->setAsInteger(NextFreeID(target, id->fieldName()));
}

void CancelPending(Table& t)
{
    if (t.state() == dsInsert || t.state() == dsEdit) {
        // Called from catch blocks, so a failing cancel is swallowed; otherwise it would replace
        // the error being handled.
        try {
            t.cancel();
        } catch (...) {
        }
    }
}

bool OpenLine(Table& lines, int lineId)
{
    if (!OpenFirstStoredRow(lines, {QStringLiteral("S_ID")}, {lineId}))
        return false;
    return true;
}

} // namespace

void CopyDocFieldsByName(const Table& source, Table& target)
{
    const QList<Field*>& fields = source.fields();
    for (int i = 1; i < fields.size(); ++i) {
        const Field* from = fields[i];
        // Skipping nulls keeps the values the target's new row already has, such as defaults set
        // by the append.
        if (!IsDataField(from) || from->isNull())
            continue;
        if (Field* to = target.findField(from->fieldName()); IsDataField(to))
            to->setValue(from->value());
    }
}

bool CopyDocLinesTo(Table& source, Table& target, int newDocId)
{
    if (!target.isActive())
        target.open();
    const TBookmark mark = source.getBookmark();
    try {
        // Spans the whole loop: an exception leaves the block before the commit, so lines already
        // posted are not kept either.
        Transaction tx(target.database());
        for (source.first(); !source.eof(); source.next()) {
            target.append();
            try {
                EnsureNewId(target);
                CopyDocFieldsByName(source, target);
                // Has to follow the field copy, which brings along the source document's S_Ref.
                if (Field* ref = target.findField(QStringLiteral("S_Ref")))
                    ref->setAsInteger(newDocId);
                target.post();
            } catch (...) {
                // Takes the target out of its insert state before the error travels on.
                CancelPending(target);
                throw;
            }
        }
        tx.commit();
    } catch (...) {
        source.gotoBookmark(mark);
        throw;
    }
    source.gotoBookmark(mark);
    return true;
}

bool TakeOverDocLine(Table& source, Table& target, int posOffset, int newDocId)
{
    try {
        target.append();
        EnsureNewId(target);
        const QList<Field*>& fields = target.fields();
        for (int i = 1; i < fields.size(); ++i) {
            Field* to = fields[i];
            if (!IsDataField(to))
                continue;
            const Field* from = source.findField(to->fieldName());
            // Comes before the special cases, so S_Ref and S_PosNr too are set only where the
            // source holds a value.
            if (!IsDataField(from) || from->isNull())
                continue;
            const QString name = to->fieldName();
            if (name.compare(QLatin1String("S_Ref"), Qt::CaseInsensitive) == 0) {
                to->setAsInteger(newDocId);
            } else if (name.compare(QLatin1String("S_PosNr"), Qt::CaseInsensitive) == 0) {
                // Added in 64 bits so that a large offset cannot overflow before the cap applies.
                // Lines beyond the cap all receive PosNrLast and thus share one number.
                const qint64 posNr = qint64(NormalizePosNr(from->asInteger())) + posOffset;
                to->setAsInteger(int(std::min<qint64>(posNr, PosNrLast)));
            } else {
                to->setValue(from->value());
            }
        }
        return true;
    } catch (...) {
        CancelPending(target);
        return false;
    }
}

bool CopyDocLine(Table& source, Table& target, int posOffset, int newDocId)
{
    return TakeOverDocLine(source, target, posOffset, newDocId);
}

bool LimitDeliverQuantity(int sourceKind, double& increase, int sourceLineId)
{
    if (increase <= 0 || sourceLineId == 0)
        return false;
    Table lines(kTuloDB, sourceKind == 2 ? QStringLiteral("Auftsatz.DB") : QStringLiteral("LSsatz.DB"));
    if (!OpenLine(lines, sourceLineId))
        return false;
    const double menge = FieldAsFloatDef(&lines, QStringLiteral("S_Menge"), 0);
    const double geliefert = FieldAsFloatDef(&lines, QStringLiteral("S_MengeGeliefert"), 0);
    // With 10 ordered and 7 delivered, an increase of 3 fits and stays; an increase of 5 would
    // make 12, so it is cut to 3 and the answer is true.
    if (geliefert + increase <= menge)
        return false;
    increase = menge - geliefert;
    return true;
}

void UpdateLSMengeGeliefert(int lsSatzId, double oldMenge, double newMenge)
{
    if (lsSatzId == 0 || oldMenge == newMenge)
        return;
    Table lines(kTuloDB, QStringLiteral("LSsatz.DB"));
    if (!OpenLine(lines, lsSatzId))
        return;
    lines.edit();
    Field* geliefert = lines.fieldByName(QStringLiteral("S_MengeGeliefert"));
    // Swaps a line's earlier share for its new one: 7 delivered, old 2, new 5 gives 10. An empty
    // field counts as 0.
    geliefert->setAsFloat(FieldAsFloatDef(geliefert, 0) - oldMenge + newMenge);
    lines.post();
}
