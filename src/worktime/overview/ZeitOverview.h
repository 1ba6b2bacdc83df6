#pragma once

#include "worktime/entry/ZeitSums.h"

#include <QDate>
#include <QString>

// The monthly overviews per object and per employee: the totals of the selected one for the panel
// and the list of all for the print, both written into the session's own totals table.

enum class ZeitOverviewEntity { Objekte, Personal };

QString ZeitOverviewKeyField(ZeitOverviewEntity entity); // Z_ObjNr or Z_PersNr
QString ZeitOverviewMasterTable(ZeitOverviewEntity entity); // Objekte.DB or Personal.DB
QString ZeitOverviewMasterKey(ZeitOverviewEntity entity); // O_Nr or P_Nr
QString ZeitOverviewMasterIndex(ZeitOverviewEntity entity); // O_INr or P_INr
// "Z_ObjNr=<key>" or "Z_PersNr=<key>".
QString ZeitOverviewKeyFieldFilter(ZeitOverviewEntity entity, int key);
// "Z_Datum>=dd.mm.yyyy AND Z_Datum<=dd.mm.yyyy" of the month.
QString ZeitOverviewMonthFilter(int year, int month);

// A table with the structure of ZeitsumO.DB under a name of this session, in the working
// database; dropped when the object goes. Two users' overviews never share rows.
class ZeitsumOScratch
{
public:
    ZeitsumOScratch();
    ~ZeitsumOScratch();
    ZeitsumOScratch(const ZeitsumOScratch&) = delete;
    ZeitsumOScratch& operator=(const ZeitsumOScratch&) = delete;
    const QString& name() const { return name_; }

private:
    QString name_;
};

// The panel's totals of one key in the month, from the records database (TuloDB or AblageDB):
// hours rounded to the cent, an empty rate counts 1.0, cost rounded per record, records of 0
// hours skipped, a kind outside 1..8 counts as kind 1.
ZeitSums ComputeShownTotals(
    ZeitOverviewEntity entity, int key, int year, int month, const QString& recordsDb);
// Empties the scratch table and stores one row.
void StoreShownTotals(const QString& scratch, int key, int year, int month, const ZeitSums& sums);

// The list of every object (employee) in number order with its month: cost = rate (0 when empty)
// x hours x Z_Aufschlag (1 when empty), rounded per record; a kind outside 1..8 counts only in the
// totals; a row also for those without hours. Replaces the scratch table's rows; returns their count.
int BuildZeitOverviewList(
    ZeitOverviewEntity entity, const QString& scratch, int year, int month, const QString& recordsDb);
