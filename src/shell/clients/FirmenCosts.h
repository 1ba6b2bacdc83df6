#pragma once

#include <functional>

class Table;

// Writes to the company record: every write first puts the row into edit state, which takes its
// record lock (another session's lock ends the write with the engine's lock error, and nothing is
// written), and is posted at once.
void PostCompanyRow(Table& firma, const std::function<void(Table&)>& write);

// The cost totals of the company record, each written and posted at once; an empty amount counts
// as 0.
// F_Lohnkosten from the wages, then F_GesamtKosten.
void CalcLohnkosten(Table& firma);
// F_LNebenkosten from the wage overheads, then F_GesamtKosten.
void CalcLohnnebenkosten(Table& firma);
// F_Gemeinkosten from the 18 overhead items, then F_GesamtKosten.
void CalcGemeinkosten(Table& firma);
// The three in that order (after the yearly hours).
void CalcAllCompanyCosts(Table& firma);

// The amount fields whose leaving runs each total.
extern const char* const LohnkostenInputs[3];
extern const char* const LohnnebenkostenInputs[3];
extern const char* const GemeinkostenInputs[18];
