#pragma once

#include "core/base/DateValue.h"

#include <QString>

class TDataModule1;

// Further table rules (document registers, document groups, billing calendars, tour staff, the
// article description, the outgoing-invoice list, purchase-order lines) and the turnover statistics
// (InstallFurtherRules in DataModuleRules.h).

// The program-wide statistics year AktJahr of the main window; the current year without one.
int StatistikJahr();

// The outputs are cleared first; then, when the document group exists, its type, name, mask,
// prefix, suffix and default path. True when it exists. Moves no window's row.
bool GetDvGroup(
    int dgId, int& type, QString& name, QString& mask, QString& prefix, QString& suffix, QString& defPath);

// Adds amount and cost to the month of the date in the customer's (article's) turnover rows; the
// twelve month rows of that year are created first when the month has none. One transaction.
void AddKundenUmsatz(int kundenNr, double amount, double cost, TDateTime date);
void AddArtikelUmsatz(int artikelId, double amount, double cost, TDateTime date);

// The record counts of objects, customers, suppliers, staff and emergency services together (0 for
// an empty database). Throws std::overflow_error beyond the integer range.
int CountMasterRecords(TDataModule1& dm);

// AI_Wochen of the execution interval; 0 when there is none.
int GetAusfIntervWochen(int aiId);

// Spreads the ordered quantity of the current purchase-order line over its per-object rows
// (TabBestObj): what the objects do not take goes to stock; too little reduces every object's share
// by the same proportion. One transaction.
void DistributeBestellMenge(TDataModule1& dm, double menge);
