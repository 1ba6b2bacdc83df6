/*
 * Maps kind numbers to column names and works out the cost rate and cost type of an employee's
 * hours. ZeitartCatalog holds the kinds and StaffCostData the employee's values; StundensatzOf and
 * ZeitKostartOf combine the two without reading a table. The single-value functions at the end
 * read both afresh for each call, so a loop over many records should load the data once and use
 * the combining functions.
 */
#include "worktime/kinds/ZeitartRules.h"

#include "core/base/Money.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "platform/db/table/Table.h"

namespace
{

// The position is the kind minus 1, so kind 2 is "Ueb1" and kind 4 "Ueb3". The texts are parts of
// column names and must match the tables.
const char* const kKindSuffixes[kZeitartCount]
    = {"Normal", "Ueb1", "Ueb2", "Ueb3", "Krank", "Urlaub", "Leerlauf", "Freizeit"};

} // namespace

QString ZeitsumKindSuffix(int kind)
{
    return kind >= 1 && kind <= kZeitartCount ? QString::fromLatin1(kKindSuffixes[kind - 1]) : QString();
}

QString ZeitsumStdField(int kind)
{
    // Kind 6 gives ZS_StdUrlaub. A kind outside 0..8 gives the bare prefix, so callers must check
    // the range first.
    return QStringLiteral("ZS_Std") + (kind == 0 ? QStringLiteral("Gesamt") : ZeitsumKindSuffix(kind));
}

QString ZeitsumEkField(int kind)
{
    return QStringLiteral("ZS_Ek") + (kind == 0 ? QStringLiteral("Gesamt") : ZeitsumKindSuffix(kind));
}

ZeitartCatalog::ZeitartCatalog()
{
    Table kinds(kTuloDB, QStringLiteral("Zeitart.DB"));
    kinds.setReadOnly(true);
    kinds.open();
    for (kinds.first(); !kinds.eof(); kinds.next()) {
        const int kind = RowValue::Int(kinds, "ZA_Type");
        // Rows with other numbers are skipped, which also keeps the array index within 0..7.
        if (kind < 1 || kind > kZeitartCount)
            continue;
        // A later row of the same kind wins, as a look-up by kind walks the table.
        known_[kind - 1] = true;
        aufschlag_[kind - 1] = RowValue::Float(kinds, "ZA_Aufschlag");
        kostart_[kind - 1] = RowValue::Int(kinds, "ZA_Kostart");
        langtext_[kind - 1] = RowValue::Str(kinds, "ZA_Langtext");
    }
}

double ZeitartCatalog::aufschlag(int kind) const
{
    // 1.0 leaves the cost price unchanged for a kind without a row.
    return exists(kind) ? aufschlag_[kind - 1] : 1.0;
}

int ZeitartCatalog::kostart(int kind) const
{
    return exists(kind) ? kostart_[kind - 1] : 0;
}

QString ZeitartCatalog::langtext(int kind) const
{
    return exists(kind) ? langtext_[kind - 1] : QString();
}

namespace
{

// Reads the row on which staff stands; the caller has to position it first.
StaffCostData StaffCostDataOf(const Table& staff)
{
    StaffCostData data;
    data.found = true;
    data.selbstkostenpreis = RowValue::Float(staff, "P_Selbstkostenpreis");
    for (int kind = 1; kind <= kZeitartCount; ++kind) {
        const QString field = QStringLiteral("P_Kostart%1").arg(kind);
        // -1 keeps an empty field apart from a stored 0, which ZeitKostartOf accepts as the
        // employee's own value.
        data.kostart[kind - 1] = RowValue::IsNull(staff, field) ? -1 : RowValue::Int(staff, field);
    }
    return data;
}

} // namespace

StaffCostData ReadStaffCostData(int personalNr)
{
    Table staff(kTuloDB, QStringLiteral("Personal.DB"));
    staff.setReadOnly(true);
    // Without a row the defaults go back: found is false and the cost price 0.
    if (!OpenFirstStoredRow(staff, {QStringLiteral("P_Nr")}, {personalNr}))
        return {};
    return StaffCostDataOf(staff);
}

QHash<int, StaffCostData> ReadAllStaffCostData()
{
    QHash<int, StaffCostData> all;
    Table staff(kTuloDB, QStringLiteral("Personal.DB"));
    staff.setReadOnly(true);
    staff.open();
    for (staff.first(); !staff.eof(); staff.next()) {
        const int nr = RowValue::Int(staff, "P_Nr");
        // The first row of a number, as a look-up finds it.
        if (nr != 0 && !all.contains(nr))
            all.insert(nr, StaffCostDataOf(staff));
    }
    return all;
}

double StundensatzOf(const ZeitartCatalog& kinds, const StaffCostData& staff, int kind)
{
    // A factor of 1.25 and a cost price of 18.33 give 22.9125, rounded to 22.91. An employee not
    // found has the price 0 and so the rate 0.
    return RoundMoney(kinds.aufschlag(kind) * staff.selbstkostenpreis);
}

int ZeitKostartOf(const ZeitartCatalog& kinds, const StaffCostData& staff, int kind)
{
    if (!staff.found)
        return 0;
    // The employee's field goes before the kind's default. With 0 in P_Kostart2, kind 2 gives 0;
    // with the field empty it gives ZA_Kostart of kind 2.
    if (kind >= 1 && kind <= kZeitartCount && staff.kostart[kind - 1] >= 0)
        return staff.kostart[kind - 1];
    return kinds.kostart(kind);
}

double GetZeitartAufschlag(int kind)
{
    return ZeitartCatalog().aufschlag(kind);
}

double GetSelbstkostenpreis(int personalNr)
{
    return ReadStaffCostData(personalNr).selbstkostenpreis;
}

int GetZeitKostart(int personalNr, int kind)
{
    return ZeitKostartOf(ZeitartCatalog(), ReadStaffCostData(personalNr), kind);
}

double CalcStundensatz(int personalNr, int kind)
{
    return StundensatzOf(ZeitartCatalog(), ReadStaffCostData(personalNr), kind);
}
