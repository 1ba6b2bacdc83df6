/*
 * Reads and corrects the delivered quantity of single document lines. Both functions look the line
 * up by its S_ID in a table opened for that call, and change nothing when there is no such line.
 * One writes the stored row, while the other only reads it and adjusts the caller's increase.
 */
#include "core/StockBookingSourceLines.h"

#include "core/CommonDB.h"
#include "core/DataModuleRulesStoredRows.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

namespace
{

const QString kTuloDB = QStringLiteral("TuloDB");

// The line table on the source line with that S_ID; false when there is none.
bool OpenSourceLine(Table& lines, int lineId)
{
    return OpenStoredRows(lines, {QStringLiteral("S_ID")}, {lineId}) && !lines.isEmpty();
}

double Float(const Table& t, const char* name)
{
    return FieldAsFloatDef(&t, QString::fromLatin1(name), 0);
}

} // namespace

namespace StockBookingLocal
{

void UpdateLSMengeGeliefert(int lsSatzId, double removed, double added)
{
    if (lsSatzId == 0 || removed == added)
        return;
    Table lines(kTuloDB, QStringLiteral("LSsatz.DB"));
    if (!OpenSourceLine(lines, lsSatzId))
        return;
    lines.edit();
    // The change is applied to the stored value: with 10 delivered, 4 removed and 6 added, the
    // line ends at 12.
    lines.fieldByName(QStringLiteral("S_MengeGeliefert"))
        ->setAsFloat(Float(lines, "S_MengeGeliefert") - removed + added);
    lines.post();
}

bool LimitDeliverQuantity(int sourceKind, double& increase, int sourceLineId)
{
    if (increase <= 0 || sourceLineId == 0)
        return false;
    Table lines(kTuloDB, sourceKind == 2 ? QStringLiteral("Auftsatz.DB") : QStringLiteral("LSsatz.DB"));
    if (!OpenSourceLine(lines, sourceLineId))
        return false;
    const double menge = Float(lines, "S_Menge");
    const double geliefert = Float(lines, "S_MengeGeliefert");
    // An increase that just fills the line passes unchanged. With 10 on the line and 8 delivered,
    // 2 is left alone, while 5 is cut to 2 and reported as capped.
    if (geliefert + increase <= menge)
        return false;
    increase = menge - geliefert;
    return true;
}

} // namespace StockBookingLocal
