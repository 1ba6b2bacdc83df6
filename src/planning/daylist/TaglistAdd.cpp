#include "planning/daylist/TaglistAdd.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"

namespace
{

using RowValue::Int;
using RowValue::Set;
using RowValue::Str;

struct ManualActivity {
    int tourId = 0;
    int objektNr = 0;
    int taetigNr = 0;
    QString serviceId;
    QString param;
    QString zusatzText;
    QVariant tourText;
    QVariant kontrollText;
};

void AppendManualActivity(const ManualActivity& a)
{
    Table add(kTuloDB, QStringLiteral("TglTaet.DB"));
    add.open();
    add.append();
    Set(add, "A_TOTID", NextFreeID(add, QStringLiteral("A_TOTID")));
    Set(add, "A_TourID", a.tourId);
    Set(add, "A_ObjNr", a.objektNr);
    Set(add, "A_TaetigNr", a.taetigNr);
    Set(add, "A_Source", int(kTglSourceManual));
    Set(add, "A_State", int(kTglOpen));
    Set(add, "A_Rueckstand", 0);
    Set(add, "A_ServiceID", a.serviceId.isEmpty() ? QStringLiteral("*") : a.serviceId);
    Set(add, "A_LsID", 0);
    Set(add, "A_TermID", 0);
    Set(add, "A_Param", a.param);
    Set(add, "A_ZusatzText", a.zusatzText);
    Set(add, "A_TourText", a.tourText);
    Set(add, "A_KontrollText", a.kontrollText);
    add.post();
}

// The service's texts into the activity; false when the service does not exist.
bool FillFromService(ManualActivity& a)
{
    Table service(kTuloDB, QStringLiteral("Taetig.DB"));
    if (!OpenFirstStoredRow(service, {QStringLiteral("T_Nr")}, {a.taetigNr}))
        return false;
    a.zusatzText = Str(service, "T_Match");
    a.tourText = service.fieldByName(QStringLiteral("T_TextTour"))->value();
    a.kontrollText = service.fieldByName(QStringLiteral("T_TextKontroll"))->value();
    return true;
}

} // namespace

TglAddResult AddTglObjekt(int tourNr, int tourId, int objektNr)
{
    if (StoredRowExists(QStringLiteral("TglObj.DB"),
            {QStringLiteral("A_TourID"), QStringLiteral("A_ObjektNr")}, {tourId, objektNr}))
        return TglAddResult::AlreadyThere;
    Transaction tx(Session::instance().database(kTuloDB));
    if (GetOrAddTglObjekt(tourNr, tourId, objektNr, 0) == 0)
        return TglAddResult::NotFound;
    Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
    if (OpenStoredRows(services, {QStringLiteral("TS_Objekt")}, {objektNr})) {
        for (services.first(); !services.eof(); services.next()) {
            ManualActivity a{tourId, objektNr, Int(services, "TS_Taetigkeit")};
            if (!FillFromService(a))
                continue;
            a.serviceId = Str(services, "TS_ServiceID");
            a.param = Str(services, "TS_Param");
            AppendManualActivity(a);
        }
    }
    tx.commit();
    return TglAddResult::Added;
}

TglAddResult AddTglTaetigkeit(int tourId, int objektNr, int taetigNr)
{
    if (StoredRowExists(QStringLiteral("TglTaet.DB"),
            {QStringLiteral("A_TourID"), QStringLiteral("A_ObjNr"), QStringLiteral("A_TaetigNr")},
            {tourId, objektNr, taetigNr}))
        return TglAddResult::AlreadyThere;
    ManualActivity a{tourId, objektNr, taetigNr};
    if (!FillFromService(a))
        return TglAddResult::NotFound;
    Transaction tx(Session::instance().database(kTuloDB));
    AppendManualActivity(a);
    tx.commit();
    return TglAddResult::Added;
}
