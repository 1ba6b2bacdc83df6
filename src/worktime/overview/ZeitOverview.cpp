/*
 * Adds up a month's time records per object or employee and writes the sums into a scratch table
 * that belongs to one window. The entity chooses the key column and the master table, so both
 * views share the same code. ComputeShownTotals and StoreShownTotals serve the selected key with
 * one row, while BuildZeitOverviewList fills the table with a row for each master record. Both
 * ways empty the table first, so it holds either the one row or the list, and whoever needs the
 * other has to write it again.
 */
#include "worktime/overview/ZeitOverview.h"

#include "core/base/Money.h"
#include "core/data/RowValues.h"
#include "core/data/ScratchTables.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "schema/TableCatalog.h"
#include "worktime/kinds/ZeitartRules.h"

#include <QHash>

namespace
{

// The month's records, by the date index; rows without a date count in every month.
template <typename Visit> void ForMonthRecords(const QString& recordsDb, int year, int month, Visit visit)
{
    // Year and month must form a real date. February 2024 gives the 1st to the 29th.
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    Table records(recordsDb, QStringLiteral("Zeiterf.DB"));
    records.setReadOnly(true);
    records.setIndexName(QStringLiteral("I_DatPersObj"));
    // This walk ends at the first dated row, and the range below takes in dated rows only, so no
    // record is visited twice.
    records.open();
    // Rows without a date sort first.
    for (records.first(); !records.eof() && !RowValue::Date(records, "Z_Datum").isValid(); records.next())
        visit(records);
    records.setRange({first}, {last});
    for (records.first(); !records.eof(); records.next())
        visit(records);
}

void WriteSumsRow(Table& table, int id, int key, int year, int month, const ZeitSums& sums)
{
    table.append();
    RowValue::SetInt(table, "ZS_ID", id);
    RowValue::SetInt(table, "ZS_ObjektNo", key);
    SetZeitSumsFields(table, year, month, sums);
    table.post();
}

} // namespace

QString ZeitOverviewKeyField(ZeitOverviewEntity entity)
{
    return entity == ZeitOverviewEntity::Objekte ? QStringLiteral("Z_ObjNr") : QStringLiteral("Z_PersNr");
}

QString ZeitOverviewMasterTable(ZeitOverviewEntity entity)
{
    return entity == ZeitOverviewEntity::Objekte ? QStringLiteral("Objekte.DB")
                                                 : QStringLiteral("Personal.DB");
}

QString ZeitOverviewMasterKey(ZeitOverviewEntity entity)
{
    return entity == ZeitOverviewEntity::Objekte ? QStringLiteral("O_Nr") : QStringLiteral("P_Nr");
}

QString ZeitOverviewMasterIndex(ZeitOverviewEntity entity)
{
    return entity == ZeitOverviewEntity::Objekte ? QStringLiteral("O_INr") : QStringLiteral("P_INr");
}

QString ZeitOverviewKeyFieldFilter(ZeitOverviewEntity entity, int key)
{
    return ZeitOverviewKeyField(entity) + QLatin1Char('=') + QString::number(key);
}

QString ZeitOverviewMonthFilter(int year, int month)
{
    // Both ends belong to the month: February 2024 gives Z_Datum>=01.02.2024 AND
    // Z_Datum<=29.02.2024.
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    return QStringLiteral("Z_Datum>=%1 AND Z_Datum<=%2")
        .arg(first.toString(QStringLiteral("dd.MM.yyyy")), last.toString(QStringLiteral("dd.MM.yyyy")));
}

ZeitsumOScratch::ZeitsumOScratch()
    : name_(GetTempTableName(QStringLiteral(".db")))
{
    // Only the name differs from the catalog's definition, so the columns are the ones that
    // WriteSumsRow fills.
    TTableDef def = TableCatalog::get(QStringLiteral("ZeitsumO.DB")).toTableDef();
    def.name = name_;
    Session::instance().database(kTuloDB)->createTable(def);
}

ZeitsumOScratch::~ZeitsumOScratch()
{
    // An exception must not leave a destructor, so a failed drop is swallowed; without a database
    // the drop is skipped.
    try {
        if (auto db = Session::instance().database(kTuloDB))
            db->dropTable(name_);
    } catch (const std::exception&) {
        // The database went away with the client; nothing is left to drop.
    }
}

ZeitSums ComputeShownTotals(ZeitOverviewEntity entity, int key, int year, int month, const QString& recordsDb)
{
    ZeitSums sums;
    // Key 0 stands for no selection and gives empty sums without reading the records.
    if (key == 0)
        return sums;
    const QString keyField = ZeitOverviewKeyField(entity);
    ForMonthRecords(recordsDb, year, month, [&](const Table& records) {
        // The index range covers the date alone, so the key is checked on each record of the
        // month.
        if (RowValue::Int(records, keyField) != key)
            return;
        // Rounding comes before the test for 0, so a record of 0.004 hours is skipped. With 7.25
        // hours at 18.33 the cost is 132.8925, stored as 132.89.
        const double hours = RoundMoney(RowValue::Float(records, "Z_Stunden"));
        if (hours == 0)
            return;
        // An empty rate makes the cost equal to the hours. Z_Aufschlag takes no part here, unlike
        // in BuildZeitOverviewList, so the two calculations cannot stand in for each other.
        const double rate
            = RowValue::IsNull(records, "Z_EkPreis") ? 1.0 : RowValue::Float(records, "Z_EkPreis");
        const double cost = RoundMoney(hours * rate);
        sums.add(RowValue::Int(records, "Z_Art"), hours, cost);
    });
    return sums;
}

void StoreShownTotals(const QString& scratch, int key, int year, int month, const ZeitSums& sums)
{
    Table table(kTuloDB, scratch);
    table.open();
    // Emptying the table and writing the new row take effect together with the commit.
    Transaction tx(table.database());
    table.emptyTable();
    WriteSumsRow(table, 1, key, year, month, sums);
    tx.commit();
}

int BuildZeitOverviewList(
    ZeitOverviewEntity entity, const QString& scratch, int year, int month, const QString& recordsDb)
{
    const QString keyField = ZeitOverviewKeyField(entity);
    // The records are read once and gathered by key, so the walk over the master table below needs
    // no further pass per row.
    QHash<int, ZeitSums> byKey;
    ForMonthRecords(recordsDb, year, month, [&](const Table& records) {
        const double hours = RoundMoney(RowValue::Float(records, "Z_Stunden"));
        if (hours == 0)
            return;
        const double rate = RowValue::Float(records, "Z_EkPreis");
        const double factor
            = RowValue::IsNull(records, "Z_Aufschlag") ? 1.0 : RowValue::Float(records, "Z_Aufschlag");
        // A rate of 20.00, 3 hours and a factor of 1.25 give 75.00. The product is rounded once,
        // after all three values are multiplied.
        const double cost = RoundMoney(rate * hours * factor);
        ZeitSums& sums = byKey[RowValue::Int(records, keyField)];
        const int kind = RowValue::Int(records, "Z_Art");
        // Position 0 holds the total. A record of kind 9 with 3 hours passes this test by and adds
        // its 3 hours to position 0 alone.
        if (kind >= 1 && kind <= kZeitartCount) {
            sums.std[kind] += hours;
            sums.ek[kind] += cost;
        }
        sums.std[0] += hours;
        sums.ek[0] += cost;
    });
    Table master(kTuloDB, ZeitOverviewMasterTable(entity));
    master.setReadOnly(true);
    master.setIndexName(ZeitOverviewMasterIndex(entity));
    master.open();
    Table table(kTuloDB, scratch);
    table.open();
    Transaction tx(table.database());
    table.emptyTable();
    int count = 0;
    const QString masterKey = ZeitOverviewMasterKey(entity);
    for (master.first(); !master.eof(); master.next()) {
        const int key = RowValue::Int(master, masterKey);
        ++count;
        // The running count, from 1, becomes ZS_ID. A key without records gets default sums, and
        // sums whose key has no master row do not enter the list.
        WriteSumsRow(table, count, key, year, month, byKey.value(key));
    }
    tx.commit();
    return count;
}
