#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

// The result table of the turnover statistics: invoices, credit notes and incoming invoices of a
// print-date range, copied from the posting journal and the current document tables into a
// temporary table of the working database. Headless: the windows and the benchmark use it alike.

// What the list is grouped by; it decides the sources, the index and the key field.
enum class UmStatGrouping { Objekte, Kunden, Lieferanten, Gesamt };

// Record kinds (R_Satzart) the statistics know.
inline constexpr int kUmStatAusgang = 0;
inline constexpr int kUmStatGutschrift = 2;
inline constexpr int kUmStatEingang = 3;

// The result table's index for the grouping (I_ObjSaDat for objects, else I_KdObjSaDat).
QString UmStatIndexName(UmStatGrouping grouping);
// The master's key field (O_Nr, K_Nr; empty for the total).
QString UmStatMasterKeyField(UmStatGrouping grouping);
// "AR", "GS", "ER" as the grouping shows its kinds; empty for others.
QString UmStatKindName(UmStatGrouping grouping, int kind);

// A temporary result table in TuloDB under a name of its own; dropped when the object goes.
class UmStatResultTable
{
public:
    UmStatResultTable();
    ~UmStatResultTable();
    UmStatResultTable(const UmStatResultTable&) = delete;
    UmStatResultTable& operator=(const UmStatResultTable&) = delete;

    const QString& name() const { return name_; }

private:
    QString name_;
};

// Signed gross sums (invoices add, every other kind subtracts) per key of the grouping and per
// month, collected while the result table is filled: the windows show them on every scroll
// without reading the table again. The total window's rows all have key 0.
struct UmStatMonth {
    int year = 0;
    int month = 0;
    double sum = 0;
};
class UmStatTotals
{
public:
    void clear() { sums_.clear(); }
    void add(int key, const QDate& date, double signedGross);
    double sum(int key) const;
    // One entry per month from the month of from to the month of to.
    QVector<UmStatMonth> months(int key, const QDate& from, const QDate& to) const;

private:
    // key -> (year * 12 + month - 1) -> sum
    QHash<int, QHash<int, double>> sums_;
};

// Empties the result table and fills it with the rows whose print date lies in [from, to]
// (whole days) and whose kind is in kinds. Rows without a print date belong to no range and are
// left out. The supplier grouping takes incoming invoices only, whatever kinds says. Returns the
// number of rows; totals, when given, receive the sums of the new rows. One transaction.
int FillUmStatTable(const QString& resultTable, UmStatGrouping grouping, const QDate& from, const QDate& to,
    const QSet<int>& kinds, UmStatTotals* totals = nullptr);

// The same sum read from the result table: the rows of the key (all rows for key 0 in the total
// window) in the table's index range, as the printed list takes them.
double UmStatSum(const QString& resultTable, UmStatGrouping grouping, int key);
