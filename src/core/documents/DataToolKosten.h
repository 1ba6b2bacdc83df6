#pragma once

#include "core/base/DateValue.h"

#include <QString>
#include <QVector>

class TDataModule1;
class Table;

// Cost bookings: the cost rows of Kosten.db, the cost sums KostSumH.db (rows with -1 = "all" in
// the cost type or the object) and KostSumD.db (per cost type and object) at the three period
// levels (0 all time, 1 the year, 2 the month), and the revenue account of a document line.
// Writes run in one transaction each (a savepoint inside the caller's).

// A_Personal (personnel cost) and A_RubrikNr = 1 (wages) of the cost type; false when it is
// missing.
bool IsPersonalKostart(int kostart);
bool IsLohnKostart(int kostart);

// The cost-sum tables, open while their open count is above 0 (nested callers share them).
bool OpenKostSumTables(TDataModule1& dm);
void CloseKostSumTables(TDataModule1& dm);
// The cost-sum tables open while it lives.
class KostSumUse
{
public:
    explicit KostSumUse(TDataModule1& dm);
    ~KostSumUse();
    KostSumUse(const KostSumUse&) = delete;
    KostSumUse& operator=(const KostSumUse&) = delete;

private:
    TDataModule1& dm_;
};

// Adds to the twelve sum rows of the object and cost type (all time, year and month of the date;
// all/all, type/all, all/object in KostSumH, type/object in KostSumD). Personnel and wage types
// put nothing into stock. Then the object's customer gets the consumed cost in its month
// (incurred for personnel and wage types, else incurred - stocked; nothing when that is 0).
void BookKostSum(TDataModule1& dm, int objektId, int kostart, TDateTime date, double incurred, double stocked,
    double revenue);
struct KostSumBooking {
    int objektId = 0;
    int kostart = 0;
    TDateTime date = 0;
    double incurred = 0;
    double stocked = 0;
    double revenue = 0;
};
// The bookings in one transaction with the rows BookKostSum leaves for them one after the other,
// each sum row found and written once (a run books many objects into the same rows).
void BookKostSums(TDataModule1& dm, const QVector<KostSumBooking>& bookings);

// Opens a table of TuloDB as the data module opens its tables (splash status, error box and log
// line on failure); true when open.
bool OpenWorkTableLogged(Table* table);
bool OpenKostenTable(TDataModule1& dm);
void CloseKostenTable(TDataModule1& dm);

// A cost: with appendRow a Kosten.db row (none when the table cannot be opened: then nothing is
// booked and 0 returned), the cost sums as incurred and stocked, and for an article its monthly
// cost turnover. Returns the new K_ID, 0 without a row.
int BookKosten(TDataModule1& dm, const QString& artNo, int artikelId, int objektId, TDateTime date,
    double menge, double betrag, int kostart, bool appendRow);
// Deletes the Kosten.db row and books it back; an id that is not found changes nothing.
void CancelKosten(TDataModule1& dm, int kostenId);

// The revenue account (a cost type) of the current document line: the given account when it is
// not 0; else by S_PosTyp (null = 4) the article's (0), the bought-in service's (2) or the
// service's (1, 3) cost type, and when that is 0 the first cost type of the rubric Material (0),
// Fremdkosten (2) or Lohnkosten (any other type).
int GetLineErloesKonto(TDataModule1& dm, const Table& line, int account);
