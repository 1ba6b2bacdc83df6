#pragma once

#include "core/base/DateValue.h"

#include <QString>

// Monthly turnover of customers (KUmsatz.DB) and suppliers (LUmsatz.DB), and the turnover of an
// invoice or credit note on its customer. A partner's year gets its twelve month rows at its
// first booking. Each call runs in one transaction (a savepoint inside the caller's).

// Adds amount (and, unless withoutCost, cost) to the month of the date in a table of the
// KUmsatz.DB layout (index U_KdJrMon); an amount that comes to less than half a cent is stored
// as 0.
void BookUmsatz(int partnerNr, const QString& databaseName, const QString& tableName, double amount,
    double cost, bool withoutCost, TDateTime date);
// The same in any table of that layout, on its index over keyField, U_Jahr and U_Monat.
void BookMonthTurnover(const QString& databaseName, const QString& tableName, const QString& indexName,
    const QString& keyField, int key, double amount, double cost, bool withoutCost, TDateTime date);
// The same on KUmsatz.DB of the working database.
void BookKundenUmsatzKosten(int kundenNr, double amount, double cost, TDateTime date);

// An invoice or credit-note amount on its customer: K_UmsGesamt and K_Rechoffen grow by gross,
// K_UmsLetzt := gross, K_UmsLetztDat := date; then the net amount goes to the customer's month
// (also when the customer row is missing). Nothing for customer number 0. Moves no window's row.
void UpdateKundenUmsatz(int kundenNr, TDateTime date, double net, double gross);
// An incoming-invoice amount on its supplier (Liefrnt.db): nothing for supplier number 0 or a gross
// amount that rounds to 0.00; else K_UmsGesamt and K_Rechoffen grow by the rounded gross,
// K_UmsLetzt := rounded gross, K_UmsLetztDat := date, and the net amount goes to the supplier's
// month in LUmsatz.db (also when the supplier row is missing). Moves no window's row.
void UpdateLieferantUmsatz(int lieferantNr, double gross, double net, TDateTime date);
