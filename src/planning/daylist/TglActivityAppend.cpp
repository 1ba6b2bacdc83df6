/*
 * Writes a single activity row to the day list outside the generation run. The caller fills the
 * struct, then has the catalogue texts copied into it, since the append stores the text fields
 * just as it finds them.
 */
#include "planning/daylist/TglActivityAppend.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/db/table/Table.h"

#include <utility>

bool TakeServiceTexts(TglNewActivity& a)
{
    Table service(kTuloDB, QStringLiteral("Taetig.DB"));
    // A missing service leaves the struct untouched, so texts set before the call stay.
    if (!OpenFirstStoredRow(service, {QStringLiteral("T_Nr")}, {a.taetigNr}))
        return false;
    a.zusatzText = RowValue::Str(service, "T_Match");
    a.tourText = RowValue::Value(service, "T_TextTour");
    a.kontrollText = RowValue::Value(service, "T_TextKontroll");
    return true;
}

int AppendTglActivity(const TglNewActivity& a)
{
    Table add(kTuloDB, kTglTaetDB);
    add.open();
    add.append();
    const int id = NextFreeID(add, QStringLiteral("A_TOTID"));
    // Each value travels as a QVariant, so numbers and texts share one loop; a param the caller
    // did not set goes in as an invalid QVariant.
    const std::pair<const char*, QVariant> fields[]
        = {{"A_TOTID", id}, {"A_TourID", a.tourId}, {"A_ObjNr", a.objektNr}, {"A_TaetigNr", a.taetigNr},
            {"A_Source", a.source}, {"A_State", int(kTglOpen)}, {"A_Rueckstand", a.rueckstand},
            {"A_LsID", a.lsId}, {"A_TermID", a.termId}, {"A_ServiceID", a.serviceId}, {"A_Param", a.param},
            {"A_ZusatzText", a.zusatzText}, {"A_TourText", a.tourText}, {"A_KontrollText", a.kontrollText}};
    for (const auto& [field, value] : fields)
        RowValue::Set(add, field, value);
    add.post();
    return id;
}
