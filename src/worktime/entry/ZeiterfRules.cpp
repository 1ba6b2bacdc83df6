/*
 * Checks time records and keeps the cost journal and the monthly totals in step with them, by
 * hooking into the post and delete events of a table. The before-events validate, note the
 * affected months in touched_ and cancel or book the cost; the after-events then handle those
 * months. In immediate mode each event recomputes at once. In deferred mode amounts and months
 * gather in pendingCosts_ and pending_, and the run must end with flushTotals() before its commit,
 * or with dropPendingTotals() after a rollback.
 */
#include "worktime/entry/ZeiterfRules.h"

#include "core/data/CommonDB.h"
#include "core/data/Datamod1.h"
#include "core/data/RowValues.h"
#include "core/documents/DataToolKosten.h"
#include "core/documents/DsTools.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "worktime/entry/RepeatedMoney.h"
#include "worktime/entry/ZeitSums.h"

QString UnknownObjektText()
{
    return QStringLiteral("Unbekanntes Objekt!");
}

QString UnknownKostartText()
{
    return QStringLiteral("Kostenart: Sie müssen eine gültige Nummer eingeben");
}

int ZeiterfObjektId(int objektNr)
{
    // Number 0 stands for a record without an object, so it gives 0 without opening the table.
    if (objektNr == 0)
        return 0;
    Table objects(kTuloDB, QStringLiteral("Objekte.DB"));
    objects.setReadOnly(true);
    return OpenFirstStoredRow(objects, {QStringLiteral("O_Nr")}, {objektNr}) ? RowValue::Int(objects, "O_ID")
                                                                             : 0;
}

void CheckZeiterfObjekt(int objektNr)
{
    if (objektNr != 0
        && !RecordExistsInt(kTuloDB, QStringLiteral("Objekte.DB"), QStringLiteral("O_Nr"), objektNr))
        throw EDatabaseError(UnknownObjektText());
}

void CheckZeiterfKostart(int kostart)
{
    if (kostart != 0
        && !RecordExistsInt(kTuloDB, QStringLiteral("Kostart.DB"), QStringLiteral("A_Nr"), kostart))
        throw EDatabaseError(UnknownKostartText());
}

ZeiterfRules::ZeiterfRules(Table& table, TDataModule1& dm)
    : dm_(dm)
{
    alsoFor(table);
}

void ZeiterfRules::alsoFor(Table& table)
{
    // The handlers hold this object's address, and tables hooked up here share its touched_,
    // pending_ and caches.
    table.beforePost = [this](Table& t) { beforePost(t); };
    table.afterPost = [this](Table& t) { afterPost(t); };
    table.beforeDelete = [this](Table& t) { beforeDelete(t); };
    table.afterDelete = [this](Table& t) { afterDelete(t); };
}

void ZeiterfRules::touch(int personalNr, const QDate& day)
{
    // Without an employee or a valid date there is no month to recompute, so such a record adds
    // nothing.
    if (personalNr == 0 || !day.isValid())
        return;
    if (!touched_.contains(std::pair{personalNr, day}))
        touched_.append({personalNr, day});
}

// Kept out of the header, where CostRowCursor is only declared: the unique_ptr needs the full type
// to delete it.
ZeiterfRules::~ZeiterfRules() = default;

void ZeiterfRules::setDeferTotals(bool defer)
{
    // Switching off closes the journal cursor but neither books nor discards what was collected;
    // that stays until flushTotals() or dropPendingTotals().
    deferTotals_ = defer;
    if (!defer)
        costRows_.reset();
}

int ZeiterfRules::objektIdOf(int objektNr)
{
    if (objektNr == 0)
        return 0;
    if (!deferTotals_)
        return ZeiterfObjektId(objektNr);
    if (!objektIdsRead_) {
        objektIdsRead_ = true;
        Table objects(kTuloDB, QStringLiteral("Objekte.DB"));
        objects.setReadOnly(true);
        objects.open();
        for (objects.first(); !objects.eof(); objects.next()) {
            const int nr = RowValue::Int(objects, "O_Nr");
            // If a number occurs twice, the row met first keeps it.
            if (!objektIds_.contains(nr))
                objektIds_.insert(nr, RowValue::Int(objects, "O_ID"));
        }
    }
    return objektIds_.value(objektNr, 0);
}

void ZeiterfRules::checkKostart(int kostart)
{
    // A cost type enters the set only after it passed the check, so a refused one is looked up
    // again and throws again.
    if (deferTotals_ && kostarten_.contains(kostart))
        return;
    CheckZeiterfKostart(kostart);
    if (deferTotals_)
        kostarten_.insert(kostart);
}

// The cost journal while deferred: one cursor, its fields looked up once.
struct ZeiterfRules::CostRowCursor {
    Table table{kTuloDB, QStringLiteral("Kosten.db")};
    Field* id = nullptr;
    Field* datum = nullptr;
    Field* menge = nullptr;
    Field* betrag = nullptr;
    Field* artNo = nullptr;
    Field* matId = nullptr;
    Field* objId = nullptr;
    Field* kostArt = nullptr;

    CostRowCursor()
    {
        table.open();
        id = table.fieldByName(QStringLiteral("K_ID"));
        datum = table.fieldByName(QStringLiteral("K_Datum"));
        menge = table.fieldByName(QStringLiteral("K_Menge"));
        betrag = table.fieldByName(QStringLiteral("K_Betrag"));
        artNo = table.fieldByName(QStringLiteral("K_ArtNo"));
        matId = table.fieldByName(QStringLiteral("K_MatID"));
        objId = table.fieldByName(QStringLiteral("K_ObjID"));
        kostArt = table.fieldByName(QStringLiteral("K_KostArt"));
    }
};

int ZeiterfRules::bookCost(int objektId, const QDate& date, double hours, double amount, int kostart)
{
    // Both ways return the id of the journal row, which beforePost stores in Z_KostID so that the
    // booking can be cancelled later.
    if (!deferTotals_)
        return BookKosten(dm_, QString(), 0, objektId, DateValueFromDate(date), hours, amount, kostart, true);
    // The row as BookKosten writes it; its sums wait for flushTotals().
    if (!costRows_)
        costRows_ = std::make_unique<CostRowCursor>();
    CostRowCursor& c = *costRows_;
    Table& rows = c.table;
    rows.append();
    try {
        const int id = costIds_.next(rows, QStringLiteral("K_ID"));
        c.id->setAsInteger(id);
        c.datum->setValue(date.isValid() ? QVariant(date) : QVariant());
        c.menge->setAsFloat(hours);
        c.betrag->setAsCurrency(RoundRepeatedMoney(amount));
        c.artNo->setAsString(QString());
        c.matId->setAsInteger(0);
        c.objId->setAsInteger(objektId);
        c.kostArt->setAsInteger(kostart);
        rows.post();
        // The amount comes rounded from beforePost.
        pendingCosts_[{objektId, kostart, date.year() * 12 + date.month() - 1}] += amount;
        return id;
    } catch (...) {
        // The cursor is shared by the whole run, so a row that could not be posted is cancelled
        // here; otherwise the next booking would find it still in insert state.
        if (rows.state() == dsInsert)
            rows.cancel();
        throw;
    }
}

void ZeiterfRules::cancelCost(int kostId)
{
    if (!deferTotals_) {
        CancelKosten(dm_, kostId);
        return;
    }
    // A cursor of its own finds the row, so the position of the shared append cursor is left
    // alone. If the row no longer exists, there is nothing to take back.
    Table rows(kTuloDB, QStringLiteral("Kosten.db"));
    if (!OpenFirstStoredRow(rows, {QStringLiteral("K_ID")}, {kostId}))
        return;
    QDate date = RowValue::Date(rows, "K_Datum");
    if (!date.isValid())
        date = QDate::currentDate();
    // The amount is taken off the object, cost type and month the row was booked under, which may
    // differ from those of the changed record. If they are the same, the two bookings net out: 50
    // cancelled and 60 booked leave 10 to add.
    pendingCosts_[{RowValue::Int(rows, "K_ObjID"), RowValue::Int(rows, "K_KostArt"),
        date.year() * 12 + date.month() - 1}]
        -= RowValue::Float(rows, "K_Betrag");
    rows.deleteRecord();
}

void ZeiterfRules::dropPendingTotals()
{
    pending_.clear();
    pendingCosts_.clear();
    costRows_.reset();
    // Ids handed out during a rolled-back run were never stored, so the sequence starts afresh,
    // and the lookups are read again in the next run.
    costIds_ = IdSequence();
    objektIds_.clear();
    objektIdsRead_ = false;
    kostarten_.clear();
}

// An unknown object or cost type throws before any booking is touched, so a refused record leaves
// the journal as it was.
void ZeiterfRules::beforePost(Table& t)
{
    // Clears months left over from a post that failed after this point and so never reached
    // afterPost.
    touched_.clear();
    // Every post of a run comes here: the fields are named without building a name each time.
    const Field* objNr = t.fieldByName(QStringLiteral("Z_ObjNr"));
    const Field* kostartField = t.fieldByName(QStringLiteral("Z_Kostart"));
    const Field* datum = t.fieldByName(QStringLiteral("Z_Datum"));
    const Field* persNr = t.fieldByName(QStringLiteral("Z_PersNr"));
    Field* kostIdField = t.fieldByName(QStringLiteral("Z_KostID"));
    const int objektNr = FieldAsIntDef(objNr, 0);
    const int objektId = objektIdOf(objektNr);
    if (objektNr != 0 && objektId == 0)
        throw EDatabaseError(UnknownObjektText());
    const int kostart = FieldAsIntDef(kostartField, 0);
    checkKostart(kostart);
    const QDate date = datum->isNull() ? QDate() : datum->asDate();
    const int personalNr = FieldAsIntDef(persNr, 0);
    // A changed record may leave a month or an employee: both months are recomputed.
    if (t.state() == dsEdit)
        touch(persNr->oldValue().toInt(), datum->oldValue().toDate());
    touch(personalNr, date);
    // Without cost booking the months are still noted above, so the hour totals stay right; only
    // the journal is left out.
    if (!KostenAusZeiterf)
        return;
    const double hours = FieldAsFloatDef(t.fieldByName(QStringLiteral("Z_Stunden")), 0);
    const double rate = FieldAsFloatDef(t.fieldByName(QStringLiteral("Z_EkPreis")), 0);
    const double amount = RoundRepeatedMoney(rate * hours);
    const int oldKostId = FieldAsIntDef(kostIdField, 0);
    // A changed record does not alter its journal row: the old booking is cancelled and a new one
    // made, so a change of object, day or cost type moves the cost along.
    if (oldKostId != 0)
        cancelCost(oldKostId);
    // The cost belongs to the day the record is for, whatever day a window shows.
    const int kostId
        = bookCost(objektId, date.isValid() ? date : QDate::currentDate(), hours, amount, kostart);
    if (kostId != 0)
        kostIdField->setAsInteger(kostId);
}

void ZeiterfRules::afterPost(Table&)
{
    // Emptied before the work starts, so a month is not handled twice if a recomputation throws.
    // The recomputation waits for this event because the record is stored only now.
    const auto months = std::exchange(touched_, {});
    for (const auto& [personalNr, day] : months) {
        if (deferTotals_)
            pending_.insert({personalNr, day.year() * 12 + day.month() - 1});
        else
            RecalcZeitsumMonth(personalNr, day);
    }
}

void ZeiterfRules::beforeDelete(Table& t)
{
    touched_.clear();
    // Employee, date and cost id must be read before the delete, while the cursor still stands on
    // the record. The booking is cancelled even if the company no longer books labour costs.
    touch(RowValue::Int(t, "Z_PersNr"), RowValue::Date(t, "Z_Datum"));
    if (const int kostId = RowValue::Int(t, "Z_KostID"); kostId != 0)
        cancelCost(kostId);
}

void ZeiterfRules::afterDelete(Table& t)
{
    afterPost(t);
}

void ZeiterfRules::flushTotals()
{
    QVector<KostSumBooking> bookings;
    // Taking the map out leaves it empty, so a second flush books nothing again.
    for (const auto& [key, amount] : std::exchange(pendingCosts_, {})) {
        const auto& [objektId, kostart, monthIndex] = key;
        // The month index turns back into the first of its month: March 2024 was stored as 2024 *
        // 12 + 3 - 1 = 24290, and 24290 / 12 = 2024 with remainder 2, plus 1 for March.
        const TDateTime date = DateValueFromDate(QDate(monthIndex / 12, monthIndex % 12 + 1, 1));
        bookings.append({objektId, kostart, date, amount, amount, 0});
    }
    if (!bookings.isEmpty())
        BookKostSums(dm_, bookings);
    // Each month in one pass over its records.
    QHash<int, QSet<int>> byMonth;
    // Grouped by month so that all employees touched in it are recomputed together.
    for (const auto& [personalNr, monthIndex] : std::exchange(pending_, {}))
        byMonth[monthIndex].insert(personalNr);
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it)
        RecalcZeitsumMonths(it.value(), it.key() / 12, it.key() % 12 + 1);
}
