#pragma once

#include <QHash>
#include <QString>

#include <array>

// The eight fixed time kinds of Zeitart.DB: the cost-rate factor and default cost type of a kind,
// the employee's cost price and cost type per kind, and the column names of the monthly totals.

inline constexpr int kZeitartCount = 8;

// Kind k (1..8) fills the columns ZS_Std<suffix> and ZS_Ek<suffix> of Zeitsum.DB and ZeitsumO.DB.
QString ZeitsumKindSuffix(int kind);
QString ZeitsumStdField(int kind); // ZS_StdGesamt for kind 0
QString ZeitsumEkField(int kind); // ZS_EkGesamt for kind 0

// ZA_Aufschlag of the kind (0 when empty); 1.0 when the kind does not exist.
double GetZeitartAufschlag(int kind);
// P_Selbstkostenpreis of the employee; 0 when not found or empty.
double GetSelbstkostenpreis(int personalNr);
// P_Kostart<kind> of the employee; when empty or negative ZA_Kostart of the kind (0 when empty or
// missing); 0 when the employee is not found.
int GetZeitKostart(int personalNr, int kind);
// RoundMoney(factor x cost price).
double CalcStundensatz(int personalNr, int kind);

// The kinds read once, for runs that write many records.
class ZeitartCatalog
{
public:
    ZeitartCatalog(); // reads Zeitart.DB of the working database
    bool exists(int kind) const { return kind >= 1 && kind <= kZeitartCount && known_[kind - 1]; }
    double aufschlag(int kind) const; // as GetZeitartAufschlag
    int kostart(int kind) const; // ZA_Kostart, 0 when empty or missing
    QString langtext(int kind) const;

private:
    std::array<bool, kZeitartCount> known_{};
    std::array<double, kZeitartCount> aufschlag_{};
    std::array<int, kZeitartCount> kostart_{};
    std::array<QString, kZeitartCount> langtext_{};
};

// What a run needs of one employee: the cost price and the eight cost-type fields.
struct StaffCostData {
    bool found = false;
    double selbstkostenpreis = 0;
    std::array<int, kZeitartCount> kostart{}; // -1 for an empty field
};
StaffCostData ReadStaffCostData(int personalNr);
// Every employee's, read in one pass (runs over many employees).
QHash<int, StaffCostData> ReadAllStaffCostData();
// The rate and the cost type of a kind for an employee, by the rules above.
double StundensatzOf(const ZeitartCatalog& kinds, const StaffCostData& staff, int kind);
int ZeitKostartOf(const ZeitartCatalog& kinds, const StaffCostData& staff, int kind);
