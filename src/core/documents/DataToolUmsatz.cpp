/*
 * Adds amounts to monthly turnover rows and to the totals on a customer's or supplier's own row.
 * UpdateKundenUmsatz and UpdateLieferantUmsatz book both parts in one transaction; their month
 * part goes through BookUmsatz to BookMonthTurnover, which does the writing. The partner row gets
 * the gross amount, the month row the net. Negative amounts take a booking back along the same
 * path.
 */
#include "core/documents/DataToolUmsatz.h"

#include "core/base/Money.h"
#include "core/base/PackedDate.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <cmath>

namespace
{

using RowValue::Float;

} // namespace

// indexName must cover key, year and month in that order, because findKey is given the values by
// position. With withoutCost the field U_Kosten is not touched, so the table need not have it.
void BookMonthTurnover(const QString& databaseName, const QString& tableName, const QString& indexName,
    const QString& keyField, int key, double amount, double cost, bool withoutCost, TDateTime date)
{
    const TPackedDate packed = DateToPacked(date);
    const int year = PackedYear(packed);
    const int month = PackedMonth(packed);
    // The month rows as stored inside the transaction: another workstation's booking is counted.
    Transaction tx(Session::instance().database(databaseName));
    Table rows(databaseName, tableName);
    rows.setIndexName(indexName);
    rows.open();
    // The first booking of a year lays out all its months, passing over rows that exist: a first
    // booking in March 2024 leaves twelve rows, eleven of them at 0.
    if (!rows.findKey({key, year, month})) {
        for (int m = 1; m <= 12; ++m) {
            if (rows.findKey({key, year, m}))
                continue;
            rows.append();
            SetNextFreeID(rows, QStringLiteral("U_ID"));
            rows.fieldByName(keyField)->setAsInteger(key);
            rows.fieldByName(QStringLiteral("U_Jahr"))->setAsInteger(year);
            rows.fieldByName(QStringLiteral("U_Monat"))->setAsInteger(m);
            rows.fieldByName(QStringLiteral("U_Betrag"))->setAsCurrency(0);
            if (!withoutCost)
                rows.fieldByName(QStringLiteral("U_Kosten"))->setAsCurrency(0);
            rows.post();
        }
    }
    // Looked up again because after creating rows the cursor no longer stands on the booked month.
    if (rows.findKey({key, year, month})) {
        rows.edit();
        double betrag = RoundMoney(Float(rows, "U_Betrag") + amount);
        if (std::abs(betrag) < 0.005)
            betrag = 0;
        rows.fieldByName(QStringLiteral("U_Betrag"))->setAsCurrency(betrag);
        if (!withoutCost)
            rows.fieldByName(QStringLiteral("U_Kosten"))
                ->setAsCurrency(RoundMoney(Float(rows, "U_Kosten") + cost));
        rows.post();
    }
    tx.commit();
}

void BookUmsatz(int partnerNr, const QString& databaseName, const QString& tableName, double amount,
    double cost, bool withoutCost, TDateTime date)
{
    BookMonthTurnover(databaseName, tableName, QStringLiteral("U_KdJrMon"), QStringLiteral("U_Kunde"),
        partnerNr, amount, cost, withoutCost, date);
}

void BookKundenUmsatzKosten(int kundenNr, double amount, double cost, TDateTime date)
{
    BookUmsatz(kundenNr, kTuloDB, QStringLiteral("KUmsatz.DB"), amount, cost, false, date);
}

namespace
{

// The turnover fields of a customer or supplier row (same layout in Kunden.DB and Liefrnt.db).
void BookPartnerTurnover(const QString& tableName, int partnerNr, double gross, TDateTime date)
{
    Table partner(kTuloDB, tableName);
    // A missing partner is passed over without an error; the caller still books the month row.
    if (!OpenStoredRows(partner, {QStringLiteral("K_Nr")}, {partnerNr}) || partner.isEmpty())
        return;
    partner.first();
    partner.edit(); // the row as stored now, under its lock
    const double umsGesamt = RoundMoney(Float(partner, "K_UmsGesamt") + gross);
    const double rechOffen = RoundMoney(Float(partner, "K_Rechoffen") + gross);
    partner.fieldByName(QStringLiteral("K_UmsGesamt"))->setAsCurrency(umsGesamt);
    partner.fieldByName(QStringLiteral("K_Rechoffen"))->setAsCurrency(rechOffen);
    // Replaced, not added to: after bookings of 100 and then 50 the total has grown by 150 and
    // this field shows 50.
    partner.fieldByName(QStringLiteral("K_UmsLetzt"))->setAsCurrency(RoundMoney(gross));
    partner.fieldByName(QStringLiteral("K_UmsLetztDat"))->setAsDate(DateFromDateValue(date));
    partner.post();
}

} // namespace

// Takes net before gross, the reverse of UpdateLieferantUmsatz; both are doubles, so the compiler
// does not notice a swap.
void UpdateKundenUmsatz(int kundenNr, TDateTime date, double net, double gross)
{
    if (kundenNr == 0)
        return;
    Transaction tx(Session::instance().database(kTuloDB));
    BookPartnerTurnover(QStringLiteral("Kunden.DB"), kundenNr, gross, date);
    BookKundenUmsatzKosten(kundenNr, net, 0, date);
    tx.commit();
}

void UpdateLieferantUmsatz(int lieferantNr, double gross, double net, TDateTime date)
{
    // Tested after rounding: a gross amount that rounds to 0 skips the net amount too.
    const double rounded = RoundMoney(gross);
    if (lieferantNr == 0 || rounded == 0.0)
        return;
    Transaction tx(Session::instance().database(kTuloDB));
    BookPartnerTurnover(QStringLiteral("Liefrnt.db"), lieferantNr, rounded, date);
    BookUmsatz(lieferantNr, kTuloDB, QStringLiteral("LUmsatz.db"), net, 0, true, date);
    tx.commit();
}
