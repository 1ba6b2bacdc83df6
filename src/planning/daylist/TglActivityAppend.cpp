#include "planning/daylist/TglActivityAppend.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/db/table/Table.h"

using RowValue::Set;

bool TakeServiceTexts(TglNewActivity& a)
{
    Table service(kTuloDB, QStringLiteral("Taetig.DB"));
    if (!OpenFirstStoredRow(service, {QStringLiteral("T_Nr")}, {a.taetigNr}))
        return false;
    a.zusatzText = RowValue::Str(service, "T_Match");
    a.tourText = RowValue::Value(service, "T_TextTour");
    a.kontrollText = RowValue::Value(service, "T_TextKontroll");
    return true;
}

int AppendTglActivity(const TglNewActivity& a)
{
    Table add(kTuloDB, QStringLiteral("TglTaet.DB"));
    add.open();
    add.append();
    const int id = NextFreeID(add, QStringLiteral("A_TOTID"));
    Set(add, "A_TOTID", id);
    Set(add, "A_TourID", a.tourId);
    Set(add, "A_ObjNr", a.objektNr);
    Set(add, "A_TaetigNr", a.taetigNr);
    Set(add, "A_Source", a.source);
    Set(add, "A_State", int(kTglOpen));
    Set(add, "A_Rueckstand", a.rueckstand);
    Set(add, "A_LsID", a.lsId);
    Set(add, "A_TermID", a.termId);
    Set(add, "A_ServiceID", a.serviceId);
    Set(add, "A_Param", a.param);
    Set(add, "A_ZusatzText", a.zusatzText);
    Set(add, "A_TourText", a.tourText);
    Set(add, "A_KontrollText", a.kontrollText);
    add.post();
    return id;
}
