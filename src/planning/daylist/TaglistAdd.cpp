/*
 * Adds objects and single activities to a tour day by hand. Both entry points first look for a
 * stored row with the same keys and report AlreadyThere without writing. Otherwise they build
 * activities marked as manual, have their texts filled in, and append them inside one transaction
 * that is committed just before Added is returned.
 */
#include "planning/daylist/TaglistAdd.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/rules/DataModuleRulesStoredRows.h"
#include "planning/daylist/TaglistRules.h"
#include "planning/daylist/TglActivityAppend.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

namespace
{

using RowValue::Int;
using RowValue::Str;

// A service of the object, added by hand: open, no backlog.
TglNewActivity ManualActivity(int tourId, int objektNr, int taetigNr)
{
    return {.tourId = tourId, .objektNr = objektNr, .taetigNr = taetigNr, .source = kTglSourceManual};
}

} // namespace

TglAddResult AddTglObjekt(int tourNr, int tourId, int objektNr)
{
    // An object already in the tour ends here, so its services are not gone through a second time.
    if (StoredRowExists(
            kTglObjDB, {QStringLiteral("A_TourID"), QStringLiteral("A_ObjektNr")}, {tourId, objektNr}))
        return TglAddResult::AlreadyThere;
    Transaction tx(Session::instance().database(kTuloDB));
    // A result of 0 means no object row, so the function leaves before any activity is appended
    // and without a commit.
    if (GetOrAddTglObjekt(tourNr, tourId, objektNr, 0) == 0)
        return TglAddResult::NotFound;
    Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
    if (OpenStoredRows(services, {QStringLiteral("TS_Objekt")}, {objektNr})) {
        for (services.first(); !services.eof(); services.next()) {
            TglNewActivity a = ManualActivity(tourId, objektNr, Int(services, "TS_Taetigkeit"));
            // A service whose texts can't be taken is skipped, not treated as an error: of
            // services 3 and 5, if 5 fails, 3 is still appended and the result is Added.
            if (!TakeServiceTexts(a))
                continue;
            // Must follow TakeServiceTexts: a filled ID replaces the one in the activity, an empty
            // one leaves it alone, while the parameter is overwritten even when empty.
            const QString serviceId = Str(services, "TS_ServiceID");
            if (!serviceId.isEmpty())
                a.serviceId = serviceId;
            a.param = Str(services, "TS_Param");
            AppendTglActivity(a);
        }
    }
    tx.commit();
    return TglAddResult::Added;
}

TglAddResult AddTglTaetigkeit(int tourId, int objektNr, int taetigNr)
{
    if (StoredRowExists(kTglTaetDB,
            {QStringLiteral("A_TourID"), QStringLiteral("A_ObjNr"), QStringLiteral("A_TaetigNr")},
            {tourId, objektNr, taetigNr}))
        return TglAddResult::AlreadyThere;
    TglNewActivity a = ManualActivity(tourId, objektNr, taetigNr);
    // Here the same failure ends the call, before a transaction is opened.
    if (!TakeServiceTexts(a))
        return TglAddResult::NotFound;
    Transaction tx(Session::instance().database(kTuloDB));
    AppendTglActivity(a);
    tx.commit();
    return TglAddResult::Added;
}
