#include "planning/generation/TglAppend.h"

#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "platform/db/Table.h"

#include <QTime>

namespace
{

using RowValue::Int;
using RowValue::Set;

std::unique_ptr<Table> TglOpenOrdered(const QString& tableName, const QString& indexName)
{
    auto table = std::make_unique<Table>(kTuloDB, tableName);
    table->setIndexName(indexName);
    return table;
}

// Opens the cursor on the rows whose leading index fields hold the key (or moves it there).
void TglRangeOn(Table& table, const QVariantList& key)
{
    if (table.isActive()) {
        table.setRange(key, key);
        return;
    }
    table.setRange(key, key);
    table.open();
}

} // namespace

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

TglAppender::~TglAppender() = default;

void TglAppender::setTourDay(const QDate& date, int tourId)
{
    date_ = date;
    tourId_ = tourId;
    objectFound = false;
    TglRangeOn(*objects_, {tourId});
    TglRangeOn(*activities_, {tourId});
    TglRangeOn(*functions_, {date});
    objectsOfDay_.clear();
    for (objects_->first(); !objects_->eof(); objects_->next())
        objectsOfDay_.insert(Int(*objects_, "A_ObjektNr"));
    objectIds_ = IdSequence();
    activityIds_ = IdSequence();
    functionIds_ = IdSequence();
}

void TglAppender::setObject(int objektNr)
{
    objectFound = objectsOfDay_.count(objektNr) != 0;
}

bool TglAppender::AppendTglTaetigkeit(int tourNr, int objektNr, int taetigNr, int source, int state,
    int backlog, int lsId, int termId, const QString& serviceId, const QString& zusatzText,
    const QString& param, const QString& tourText, const QString& kontrollText)
{
    if (!objectFound) {
        if (!addObject(tourNr, objektNr, lsId))
            return false;
        objectFound = true;
    }
    Table& t = *activities_;
    if (t.findKey({tourId_, objektNr, taetigNr})) {
        t.edit();
        Set(t, "A_Rueckstand", Int(t, "A_Rueckstand") + backlog + 1);
        t.post();
        return true;
    }
    t.append();
    Set(t, "A_TOTID", activityIds_.next(t, QStringLiteral("A_TOTID")));
    Set(t, "A_TourID", tourId_);
    Set(t, "A_ObjNr", objektNr);
    Set(t, "A_TaetigNr", taetigNr);
    Set(t, "A_Source", source);
    Set(t, "A_State", state);
    Set(t, "A_Rueckstand", backlog);
    Set(t, "A_LsID", 0);
    Set(t, "A_ServiceID", serviceId);
    Set(t, "A_TermID", termId);
    Set(t, "A_ZusatzText", zusatzText);
    Set(t, "A_Param", param);
    Set(t, "A_TourText", tourText);
    Set(t, "A_KontrollText", kontrollText);
    t.post();
    return true;
}

bool TglAppender::addObject(int tourNr, int objektNr, int lsId)
{
    if (!objectLookup_) {
        if (GetOrAddTglObjekt(tourNr, tourId_, objektNr, lsId) == 0)
            return false;
        objectsOfDay_.insert(objektNr);
        return true;
    }
    Table& t = *objects_;
    if (objectsOfDay_.count(objektNr) != 0) {
        if (lsId != 0 && t.locate(QStringLiteral("A_ObjektNr"), objektNr) && Int(t, "A_LsID") == 0) {
            t.edit();
            Set(t, "A_LsID", lsId);
            t.post();
        }
        return true;
    }
    TglObjectInfo info;
    if (!objectLookup_(tourNr, objektNr, info))
        return false;
    t.append();
    Set(t, "A_TOID", objectIds_.next(t, QStringLiteral("A_TOID")));
    Set(t, "A_TourID", tourId_);
    Set(t, "A_ObjektNr", objektNr);
    Set(t, "A_ObjektBez", info.match);
    Set(t, "A_Kunde", info.kunde);
    Set(t, "A_LsID", lsId);
    Set(t, "A_VonUhr", info.vonUhr.isValid() ? info.vonUhr : QVariant(QTime(0, 0)));
    Set(t, "A_BisUhr", info.bisUhr.isValid() ? info.bisUhr : QVariant(QTime(0, 0)));
    t.post();
    objectsOfDay_.insert(objektNr);
    return true;
}

bool TglAppender::AppendTglFunction(int tourNr, int objektNr, int taetigNr, int type, const QString& param)
{
    Table& t = *functions_;
    if (t.findKey({date_, tourNr, objektNr, taetigNr}))
        return false;
    t.append();
    Set(t, "FL_ID", functionIds_.next(t, QStringLiteral("FL_ID")));
    t.fieldByName(QStringLiteral("FL_Date"))->setAsDate(date_);
    Set(t, "FL_TourNr", tourNr);
    Set(t, "FL_ObjNr", objektNr);
    Set(t, "FL_TaetigNr", taetigNr);
    Set(t, "FL_Type", type);
    Set(t, "FL_Param", param);
    Set(t, "FL_Included", false);
    t.post();
    return true;
}

QString GetTaetigText(int taetigNr, bool kontroll)
{
    Table t(kTuloDB, QStringLiteral("Taetig.DB"));
    if (!OpenFirstStoredRow(t, {QStringLiteral("T_Nr")}, {taetigNr}))
        return {};
    return RowValue::Str(t, kontroll ? "T_TextKontroll" : "T_TextTour");
}
