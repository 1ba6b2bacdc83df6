#pragma once

#include <QString>

class Table;

// The calculated fields every view and print of the cost sums (KostSumH.db, KostSumD.db) shows:
// "Diff" (period costs, additions less stock), "Saldo" (stock plus revenues less additions), both
// rounded to cents, and the names "ObjektName" (O_Match of K_ObjektID, "Hauptlager" for object
// number 0) and "KostartName" (A_Text of K_Kostart, "ohne Kostenzuordnung" for cost type 0).
// Define them before the table opens.
void AddKostSumFields(Table& sums);

double KostSumDiff(double zugang, double bestand);
double KostSumSaldo(double zugang, double bestand, double erloes);
