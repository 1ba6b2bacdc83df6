/*
 * Fills the turnover result table from several source tables and sums it in two ways.
 * FillUmStatTable empties the table, asks UmStatSourcesOf which tables to read and has
 * CopyUmStatRows append their matching rows, all in one transaction. While copying, each row's
 * signed amount also goes into the caller's UmStatTotals, so sums per key and month are available
 * without another read. UmStatSum gets the same figure by walking the stored rows through the
 * grouping's index, so both ways must keep the same sign rule and rounding.
 */
#include "masterdata/statistics/UmStatList.h"

#include "core/base/Money.h"
#include "core/data/RowValues.h"
#include "core/data/ScratchTables.h"
#include "core/documents/DataTool.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

#include <QList>

#include <utility>
#include <vector>

namespace
{

// One source of the statistics: a table and the kind its rows count as (-1: the row's own).
struct UmStatSource {
    const char* table;
    int kind;
};

QList<UmStatSource> UmStatSourcesOf(UmStatGrouping grouping, const QSet<int>& kinds)
{
    QList<UmStatSource> sources;
    if (grouping == UmStatGrouping::Lieferanten) {
        sources << UmStatSource{"raliste.db", -1} << UmStatSource{"ERkopf.DB", kUmStatEingang};
        return sources;
    }
    sources << UmStatSource{"raliste.db", -1};
    if (kinds.contains(kUmStatAusgang))
        sources << UmStatSource{"Rechkopf.DB", kUmStatAusgang};
    if (kinds.contains(kUmStatGutschrift))
        sources << UmStatSource{"GSkopf.DB", kUmStatGutschrift};
    if (grouping == UmStatGrouping::Gesamt && kinds.contains(kUmStatEingang))
        sources << UmStatSource{"ERkopf.DB", kUmStatEingang};
    return sources;
}

// Copies the rows of one source in the date range into the open result table.
void CopyUmStatRows(Table& result, UmStatGrouping grouping, const UmStatSource& source, const QDate& from,
    const QDate& to, const QSet<int>& kinds, int& counter, UmStatTotals* totals)
{
    Table rows(kTuloDB, QString::fromLatin1(source.table));
    rows.setReadOnly(true);
    // Every source has an index that starts with the print date; its range compares whole days
    // and leaves out rows without a date.
    rows.setIndexName(QStringLiteral("R_IDatumDruck"));
    rows.open();
    rows.setRange({from}, {to});

    // Fields copied by name: the first (internal id) never, the kind and the date set apart.
    std::vector<std::pair<const Field*, Field*>> copied;
    const QList<Field*>& fields = rows.fields();
    // Starts at 1 to pass over the source's id: ids from different tables could collide, so the
    // result numbers its rows itself.
    for (int i = 1; i < fields.size(); ++i) {
        const Field* f = fields[i];
        if (f->fieldKind() != fkData)
            continue;
        const QString name = f->fieldName();
        if (name.compare(QStringLiteral("R_Satzart"), Qt::CaseInsensitive) == 0
            || name.compare(QStringLiteral("R_DatumDruck"), Qt::CaseInsensitive) == 0)
            continue;
        // Fields the result table lacks are dropped silently, so sources with different layouts
        // can share this loop.
        if (Field* target = result.findField(name); target && target->fieldKind() == fkData)
            copied.emplace_back(f, target);
    }
    const Field* kindField = rows.findField(QStringLiteral("R_Satzart"));
    const Field* dateField = rows.fieldByName(QStringLiteral("R_DatumDruck"));
    Field* resultId = result.fieldByName(QStringLiteral("R_ID"));
    Field* resultKind = result.fieldByName(QStringLiteral("R_Satzart"));
    Field* resultDate = result.fieldByName(QStringLiteral("R_DatumDruck"));
    const Field* gross = rows.findField(QStringLiteral("R_Brutto"));
    // Customers and suppliers both group by R_KundenNr. In the total window the field stays null,
    // which puts every row's amount under key 0.
    const Field* keyField = grouping == UmStatGrouping::Gesamt
        ? nullptr
        : rows.findField(grouping == UmStatGrouping::Objekte ? QStringLiteral("R_ObjektNr")
                                                             : QStringLiteral("R_KundenNr"));

    for (rows.first(); !rows.eof(); rows.next()) {
        const int kind = source.kind >= 0 ? source.kind : (kindField ? kindField->asInteger() : 0);
        // Decides only for raliste.db, whose rows mix kinds; a source with a fixed kind was chosen
        // from this same set. A journal without R_Satzart would count as kind 0.
        if (!kinds.contains(kind))
            continue;
        result.append();
        // The counter runs on across all sources, so ids stay unique in the table and its final
        // value is the row count.
        resultId->setAsInteger(counter++);
        for (const auto& [from, target] : copied)
            if (!from->isNull())
                target->setValue(from->value());
        resultKind->setAsInteger(kind);
        resultDate->setValue(dateField->value());
        result.post();
        if (totals) {
            const double amount = gross ? gross->asCurrency() : 0;
            // Invoices add and other kinds subtract: an invoice of 100.00 and a credit note of
            // 30.00 leave 70.00. The supplier window, holding kind 3 only, therefore collects
            // negated amounts.
            totals->add(keyField ? keyField->asInteger() : 0, dateField->asDate(),
                kind == kUmStatAusgang ? amount : -amount);
        }
    }
}

// The rows of the key (all rows in the total window) in the grouping's order.
void OpenUmStatRange(Table& rows, UmStatGrouping grouping, int key)
{
    rows.setIndexName(UmStatIndexName(grouping));
    rows.setReadOnly(true);
    rows.open();
    if (grouping != UmStatGrouping::Gesamt)
        rows.setRange({key}, {key});
}

// Must follow the sign rule in CopyUmStatRows, or UmStatSum and UmStatTotals would disagree over
// the same rows.
double UmStatSigned(const Table& rows)
{
    const double gross = RowValue::Float(rows, "R_Brutto");
    return RowValue::Int(rows, "R_Satzart") == kUmStatAusgang ? gross : -gross;
}

} // namespace

QString UmStatIndexName(UmStatGrouping grouping)
{
    return grouping == UmStatGrouping::Objekte ? QStringLiteral("I_ObjSaDat")
                                               : QStringLiteral("I_KdObjSaDat");
}

QString UmStatMasterKeyField(UmStatGrouping grouping)
{
    switch (grouping) {
    case UmStatGrouping::Objekte:
        return QStringLiteral("O_Nr");
    case UmStatGrouping::Kunden:
    case UmStatGrouping::Lieferanten:
        return QStringLiteral("K_Nr");
    case UmStatGrouping::Gesamt:
        break;
    }
    return {};
}

QString UmStatKindName(UmStatGrouping grouping, int kind)
{
    const bool lieferanten = grouping == UmStatGrouping::Lieferanten;
    if (kind == kUmStatAusgang && !lieferanten)
        return QStringLiteral("AR");
    if (kind == kUmStatGutschrift && !lieferanten)
        return QStringLiteral("GS");
    if (kind == kUmStatEingang && (lieferanten || grouping == UmStatGrouping::Gesamt))
        return QStringLiteral("ER");
    return {};
}

UmStatResultTable::UmStatResultTable()
    : name_(GetTempTableName(QStringLiteral(".db")))
{
    CreateUmsatzListTable(kTuloDB, name_);
}

UmStatResultTable::~UmStatResultTable()
{
    try {
        if (auto db = Session::instance().database(kTuloDB))
            db->dropTable(name_);
    } catch (const std::exception&) {
        // The database went away with the client; nothing is left to drop.
    }
}

int FillUmStatTable(const QString& resultTable, UmStatGrouping grouping, const QDate& from, const QDate& to,
    const QSet<int>& kinds, UmStatTotals* totals)
{
    if (totals)
        totals->clear();
    Table result(kTuloDB, resultTable);
    result.open();
    Transaction tx(result.database());
    result.emptyTable();
    int counter = 0;
    if (from.isValid() && to.isValid() && from <= to) {
        // The supplier statistics count incoming invoices only.
        const QSet<int> taken = grouping == UmStatGrouping::Lieferanten ? QSet<int>{kUmStatEingang} : kinds;
        // Without this check an empty set of kinds would still read the journal's whole date
        // range, only to reject each row.
        if (!taken.isEmpty())
            for (const UmStatSource& source : UmStatSourcesOf(grouping, taken))
                CopyUmStatRows(result, grouping, source, from, to, taken, counter, totals);
    }
    // Reached for an invalid or reversed range too, so the old rows are gone then as well and the
    // result is an empty table and 0.
    tx.commit();
    return counter;
}

double UmStatSum(const QString& resultTable, UmStatGrouping grouping, int key)
{
    Table rows(kTuloDB, resultTable);
    OpenUmStatRange(rows, grouping, key);
    double sum = 0;
    // Rounding after each addition keeps binary fractions from piling up over many rows.
    for (rows.first(); !rows.eof(); rows.next())
        sum = RoundMoney(sum + UmStatSigned(rows));
    return sum;
}

void UmStatTotals::add(int key, const QDate& date, double signedGross)
{
    // Numbers months consecutively across years: December 2023 gives 24287, January 2024 gives
    // 24288. A key or month seen for the first time starts at 0.
    double& sum = sums_[key][date.year() * 12 + date.month() - 1];
    sum = RoundMoney(sum + signedGross);
}

double UmStatTotals::sum(int key) const
{
    double total = 0;
    for (const double s : sums_.value(key))
        total = RoundMoney(total + s);
    return total;
}

QVector<UmStatMonth> UmStatTotals::months(int key, const QDate& from, const QDate& to) const
{
    QVector<UmStatMonth> list;
    if (!from.isValid() || !to.isValid() || from > to)
        return list;
    const QHash<int, double> sums = sums_.value(key);
    // Steps from the first of the month, so a late start day can't lose the last month: 15 January
    // to 3 March gives January, February and March, while stepping from the 15th would stop before
    // March. Months without rows appear with 0, leaving no gaps in the series.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        list.append({m.year(), m.month(), sums.value(m.year() * 12 + m.month() - 1)});
    return list;
}
