/*
 * Writes the objects, activities and special functions of one tour day through three cursors that
 * stay open from one tour day to the next. setTourDay comes first: it moves the cursors and reads
 * the numbers already stored into sets, which then answer most questions without a table search.
 * setObject follows for each object, and an append creates the object row on the first activity
 * that needs it. The sets are updated with each new row, so they have to stay in step with the
 * tables.
 */
#include "planning/generation/TglAppend.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "platform/db/table/Table.h"

#include <QTime>

namespace
{

using RowValue::Int;
using RowValue::Set;

// The cursor is returned closed. The index named here decides which fields the keys given to
// setRange and findKey stand for, so index and keys have to change together.
std::unique_ptr<Table> TglOpenOrdered(const QString& tableName, const QString& indexName)
{
    auto table = std::make_unique<Table>(kTuloDB, tableName);
    table->setIndexName(indexName);
    return table;
}

// Opens the cursor on the rows whose leading index fields hold the key (or moves it there).
void TglRangeOn(Table& table, const QVariantList& key)
{
    // An open cursor just takes the new range, which spares reopening the table for each tour day.
    if (table.isActive()) {
        table.setRange(key, key);
        return;
    }
    table.setRange(key, key);
    table.open();
}

} // namespace

// The fields every new row is written through, looked up once the cursors are open.
struct TglAppender::Fields {
    explicit Fields(const Table& objects, const Table& activities, const Table& functions)
        : toId(objects.fieldByName(QStringLiteral("A_TOID")))
        , objTourId(objects.fieldByName(QStringLiteral("A_TourID")))
        , objektNr(objects.fieldByName(QStringLiteral("A_ObjektNr")))
        , objektBez(objects.fieldByName(QStringLiteral("A_ObjektBez")))
        , kunde(objects.fieldByName(QStringLiteral("A_Kunde")))
        , objLsId(objects.fieldByName(QStringLiteral("A_LsID")))
        , vonUhr(objects.fieldByName(QStringLiteral("A_VonUhr")))
        , bisUhr(objects.fieldByName(QStringLiteral("A_BisUhr")))
        , totId(activities.fieldByName(QStringLiteral("A_TOTID")))
        , tourId(activities.fieldByName(QStringLiteral("A_TourID")))
        , objNr(activities.fieldByName(QStringLiteral("A_ObjNr")))
        , taetigNr(activities.fieldByName(QStringLiteral("A_TaetigNr")))
        , source(activities.fieldByName(QStringLiteral("A_Source")))
        , state(activities.fieldByName(QStringLiteral("A_State")))
        , backlog(activities.fieldByName(QStringLiteral("A_Rueckstand")))
        , lsId(activities.fieldByName(QStringLiteral("A_LsID")))
        , serviceId(activities.fieldByName(QStringLiteral("A_ServiceID")))
        , termId(activities.fieldByName(QStringLiteral("A_TermID")))
        , zusatzText(activities.fieldByName(QStringLiteral("A_ZusatzText")))
        , param(activities.fieldByName(QStringLiteral("A_Param")))
        , tourText(activities.fieldByName(QStringLiteral("A_TourText")))
        , kontrollText(activities.fieldByName(QStringLiteral("A_KontrollText")))
        , flId(functions.fieldByName(QStringLiteral("FL_ID")))
        , flDate(functions.fieldByName(QStringLiteral("FL_Date")))
        , flTourNr(functions.fieldByName(QStringLiteral("FL_TourNr")))
        , flObjNr(functions.fieldByName(QStringLiteral("FL_ObjNr")))
        , flTaetigNr(functions.fieldByName(QStringLiteral("FL_TaetigNr")))
        , flType(functions.fieldByName(QStringLiteral("FL_Type")))
        , flParam(functions.fieldByName(QStringLiteral("FL_Param")))
        , flIncluded(functions.fieldByName(QStringLiteral("FL_Included")))
    {
    }
    Field *toId, *objTourId, *objektNr, *objektBez, *kunde, *objLsId, *vonUhr, *bisUhr;
    Field *totId, *tourId, *objNr, *taetigNr, *source, *state, *backlog, *lsId, *serviceId, *termId,
        *zusatzText, *param, *tourText, *kontrollText;
    Field *flId, *flDate, *flTourNr, *flObjNr, *flTaetigNr, *flType, *flParam, *flIncluded;
};

TglAppender::TglAppender()
    : objects_(TglOpenOrdered(QStringLiteral("TglObj.DB"), QStringLiteral("I_TourID")))
    , activities_(TglOpenOrdered(QStringLiteral("TglTaet.DB"), QStringLiteral("I_TourObjTaetig")))
    , functions_(TglOpenOrdered(QStringLiteral("TglFunc.DB"), QStringLiteral("I_DTOT")))
{
}

TglAppender::TglAppender(const QDate& date, int tourId)
    : TglAppender()
{
    setTourDay(date, tourId);
}

// Defaulted here and not in the header, because Fields is a complete type only in this file.
TglAppender::~TglAppender() = default;

void TglAppender::setTourDay(const QDate& date, int tourId)
{
    // Has to run before any append: until then there are no field pointers and no tour day to
    // write to.
    date_ = date;
    tourId_ = tourId;
    // The answer belonged to an object of the previous tour day. Without a following setObject,
    // the next append goes through addObject, which checks the set itself.
    objectFound = false;
    TglRangeOn(*objects_, {tourId});
    TglRangeOn(*activities_, {tourId});
    TglRangeOn(*functions_, {date});
    // The field lookup needs open cursors, so it follows the ranges. It happens once, as the same
    // three cursors serve later tour days too.
    if (!fields_)
        fields_ = std::make_unique<Fields>(*objects_, *activities_, *functions_);
    // The range limits this to rows of the tour day, so rows from an earlier run or added by hand
    // count as present.
    objectsOfDay_.clear();
    for (objects_->first(); !objects_->eof(); objects_->next())
        objectsOfDay_.insert(fields_->objektNr->asInteger());
    activitiesOfDay_.clear();
    for (activities_->first(); !activities_->eof(); activities_->next())
        activitiesOfDay_.insert({fields_->objNr->asInteger(), fields_->taetigNr->asInteger()});
    // Numbering starts afresh for each tour day: the generation holds no lock between tour days,
    // so other workstations may have appended rows meanwhile.
    objectIds_ = IdSequence();
    activityIds_ = IdSequence();
    functionIds_ = IdSequence();
}

void TglAppender::setObject(int objektNr)
{
    // Stays in force until the next call, so a caller has to call this before it appends for
    // another object; otherwise the object row of the new one could be left out.
    objectFound = objectsOfDay_.count(objektNr) != 0;
}

bool TglAppender::AppendTglTaetigkeit(int tourNr, int objektNr, int taetigNr, int source, int state,
    int backlog, int lsId, int termId, const QString& serviceId, const QString& zusatzText,
    const QString& param, const QString& tourText, const QString& kontrollText)
{
    // The object row is created here and not in setObject, so an object with no due service gets
    // none. If it cannot be created, the activity is not written either.
    if (!objectFound) {
        if (!addObject(tourNr, objektNr, lsId))
            return false;
        objectFound = true;
    }
    Table& t = *activities_;
    const Fields& f = *fields_;
    // The set spares the search for a new pair; for a known one, findKey also puts the cursor on
    // the row to edit.
    if (activitiesOfDay_.count({objektNr, taetigNr}) != 0 && t.findKey({tourId_, objektNr, taetigNr})) {
        t.edit();
        // A repeated service raises the backlog instead of adding a second row: a stored 0 and a
        // passed 0 give 1, a stored 1 and a passed 2 give 4. Texts, source and state of the first
        // row stay. The result is still true, so the generation counts the repeat as an activity.
        f.backlog->setValue(Int(t, "A_Rueckstand") + backlog + 1);
        t.post();
        return true;
    }
    t.append();
    f.totId->setValue(activityIds_.next(t, QStringLiteral("A_TOTID")));
    f.tourId->setValue(tourId_);
    f.objNr->setValue(objektNr);
    f.taetigNr->setValue(taetigNr);
    f.source->setValue(source);
    f.state->setValue(state);
    f.backlog->setValue(backlog);
    // The lsId passed in goes to the object row through addObject; the activity itself starts with
    // 0.
    f.lsId->setValue(0);
    f.serviceId->setValue(serviceId);
    f.termId->setValue(termId);
    f.zusatzText->setValue(zusatzText);
    f.param->setValue(param);
    f.tourText->setValue(tourText);
    f.kontrollText->setValue(kontrollText);
    t.post();
    activitiesOfDay_.insert({objektNr, taetigNr});
    return true;
}

bool TglAppender::addObject(int tourNr, int objektNr, int lsId)
{
    // Without a lookup, as outside the generation, the shared rule function finds or creates the
    // row, and 0 from it means failure. With one, the row is written below through the open
    // cursor, from data the caller holds in memory.
    if (!objectLookup_) {
        if (GetOrAddTglObjekt(tourNr, tourId_, objektNr, lsId) == 0)
            return false;
        objectsOfDay_.insert(objektNr);
        return true;
    }
    Table& t = *objects_;
    if (objectsOfDay_.count(objektNr) != 0) {
        // An existing object takes the number only while it has none; one already entered is not
        // replaced.
        if (lsId != 0 && t.locate(QStringLiteral("A_ObjektNr"), objektNr) && Int(t, "A_LsID") == 0) {
            t.edit();
            Set(t, "A_LsID", lsId);
            t.post();
        }
        return true;
    }
    TglObjectInfo info;
    // Asked before the append, so an unknown object leaves no half-filled row behind.
    if (!objectLookup_(tourNr, objektNr, info))
        return false;
    const Fields& f = *fields_;
    t.append();
    f.toId->setValue(objectIds_.next(t, QStringLiteral("A_TOID")));
    f.objTourId->setValue(tourId_);
    f.objektNr->setValue(objektNr);
    f.objektBez->setValue(info.match);
    f.kunde->setValue(info.kunde);
    f.objLsId->setValue(lsId);
    // A time the lookup did not fill in, as for an object without an assignment to this tour, is
    // stored as 00:00.
    f.vonUhr->setValue(info.vonUhr.isValid() ? info.vonUhr : QVariant(QTime(0, 0)));
    f.bisUhr->setValue(info.bisUhr.isValid() ? info.bisUhr : QVariant(QTime(0, 0)));
    t.post();
    objectsOfDay_.insert(objektNr);
    return true;
}

bool TglAppender::AppendTglFunction(int tourNr, int objektNr, int taetigNr, int type, const QString& param)
{
    Table& t = *functions_;
    // The range covers the whole date across tours, hence the tour number in the key. A second
    // function for the same service is refused, and the first keeps its type and parameter.
    if (t.findKey({date_, tourNr, objektNr, taetigNr}))
        return false;
    const Fields& f = *fields_;
    t.append();
    f.flId->setValue(functionIds_.next(t, QStringLiteral("FL_ID")));
    f.flDate->setAsDate(date_);
    f.flTourNr->setValue(tourNr);
    f.flObjNr->setValue(objektNr);
    f.flTaetigNr->setValue(taetigNr);
    f.flType->setValue(type);
    f.flParam->setValue(param);
    f.flIncluded->setValue(false);
    t.post();
    return true;
}

QString GetTaetigText(int taetigNr, bool kontroll)
{
    Table t(kTuloDB, QStringLiteral("Taetig.DB"));
    // A missing service gives an empty text, which the caller cannot tell from a service whose
    // text is empty.
    if (!OpenFirstStoredRow(t, {QStringLiteral("T_Nr")}, {taetigNr}))
        return {};
    return RowValue::Str(t, kontroll ? "T_TextKontroll" : "T_TextTour");
}
