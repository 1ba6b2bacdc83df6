#include "planning/generation/CreateTaglisten.h"

#include "core/base/InterruptionPoint.h"
#include "core/data/CommonDB.h"
#include "core/data/RowValues.h"
#include "core/documents/DsTools.h"
#include "core/rules/DataModuleRulesDayLists.h"
#include "core/rules/FixDateMarks.h"
#include "core/rules/ServiceDueTest.h"
#include "core/rules/TourDates.h"
#include "planning/generation/TglAppend.h"
#include "planning/tours/TourRules.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

#include <map>
#include <set>
#include <vector>

namespace
{

using RowValue::Int;
using RowValue::Str;

struct GenService {
    int tsId = 0;
    int func = 0;
    QString param;
    QString serviceId; // trimmed, as written into the activity
    QString match; // T_Match
    QString tourText;
    QString kontrollText;
    ServiceDueRow due;
};

struct GenTour {
    int nr = 0;
    int weekday = 0;
    QDate nextDate;
    QString pattern;
    std::vector<int> objects;
};

struct GenObject {
    QString match;
    int kunde = 0;
};

// The plan, read once per run: tours of kind 0 in number order with their objects, and the
// services of every object with their catalogue entries.
struct GenPlan {
    std::vector<GenTour> tours;
    std::map<int, std::vector<GenService>> services;
    std::map<int, GenObject> objects; // of the tours
    // TO_VonUhr, TO_BisUhr of the first assignment of an object to a tour
    std::map<std::pair<int, int>, std::pair<QVariant, QVariant>> times;
    FixDateMarks marks;

    bool objectInfo(int tourNr, int objektNr, TglObjectInfo& info) const
    {
        const auto o = objects.find(objektNr);
        if (o == objects.end())
            return false;
        info.match = o->second.match;
        info.kunde = o->second.kunde;
        const auto t = times.find({objektNr, tourNr});
        if (t != times.end()) {
            info.vonUhr = t->second.first;
            info.bisUhr = t->second.second;
        }
        return true;
    }

    void load()
    {
        TLuIntervall intervals;
        int count = 0;
        LoadAusfIntervalle(intervals, count);
        marks.load();

        Table tours(kTuloDB, QStringLiteral("Touren.DB"));
        tours.setIndexName(QStringLiteral("T_I_Nr"));
        tours.open();
        std::map<int, size_t> tourIndex;
        for (tours.first(); !tours.eof(); tours.next()) {
            if (Int(tours, "TO_Kind") != 0)
                continue;
            GenTour t;
            t.nr = Int(tours, "TO_Nr");
            t.weekday = Int(tours, "TO_Wochentag");
            t.nextDate = RowValue::Date(tours, "TO_NextDate");
            t.pattern = Str(tours, "TO_ServPatt").trimmed();
            if (t.pattern.isEmpty())
                t.pattern = QStringLiteral("*");
            tourIndex[t.nr] = this->tours.size();
            this->tours.push_back(t);
        }
        Table tourObjects(kTuloDB, QStringLiteral("TourObj.db"));
        tourObjects.setIndexName(QStringLiteral("T_I_TourNr"));
        tourObjects.open();
        std::set<int> planned;
        for (tourObjects.first(); !tourObjects.eof(); tourObjects.next()) {
            const int tourNr = Int(tourObjects, "TO_TourNr");
            const int objektNr = Int(tourObjects, "TO_Objekt");
            const auto it = tourIndex.find(tourNr);
            if (it == tourIndex.end())
                continue;
            this->tours[it->second].objects.push_back(objektNr);
            planned.insert(objektNr);
            times.emplace(std::make_pair(objektNr, tourNr),
                std::make_pair(tourObjects.fieldByName(QStringLiteral("TO_VonUhr"))->value(),
                    tourObjects.fieldByName(QStringLiteral("TO_BisUhr"))->value()));
        }
        Table objectRows(kTuloDB, QStringLiteral("Objekte.DB"));
        objectRows.open();
        for (objectRows.first(); !objectRows.eof(); objectRows.next()) {
            const int nr = Int(objectRows, "O_Nr");
            if (planned.count(nr) != 0)
                objects.emplace(nr, GenObject{Str(objectRows, "O_Match"), Int(objectRows, "O_Kunde")});
        }

        struct Catalogue {
            QString match, tourText, kontrollText;
            QDate from, to;
        };
        std::map<int, Catalogue> catalogue;
        Table taetig(kTuloDB, QStringLiteral("Taetig.DB"));
        taetig.open();
        for (taetig.first(); !taetig.eof(); taetig.next())
            catalogue.emplace(Int(taetig, "T_Nr"),
                Catalogue{Str(taetig, "T_Match"), Str(taetig, "T_TextTour"), Str(taetig, "T_TextKontroll"),
                    RowValue::Date(taetig, "T_SaisonVon"), RowValue::Date(taetig, "T_SaisonBis")});

        Table rows(kTuloDB, QStringLiteral("ObjTaet.db"));
        rows.setIndexName(QStringLiteral("I_TsObjekt"));
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            GenService s;
            s.tsId = Int(rows, "TS_ID");
            s.func = Int(rows, "TS_Func");
            s.param = Str(rows, "TS_Param");
            s.serviceId = Str(rows, "TS_ServiceID");
            s.due.objektNr = Int(rows, "TS_Objekt");
            s.due.taetigNr = Int(rows, "TS_Taetigkeit");
            s.due.wtag = Str(rows, "TS_Wtag");
            s.due.serviceId = s.serviceId;
            s.due.startDatum = RowValue::Date(rows, "TS_StartDatum");
            const int modus = RowValue::IsNull(rows, "TS_Modus") ? 1 : Int(rows, "TS_Modus");
            s.due.intervalWeeks = LookupIntervallWochen(intervals, modus, 1);
            const auto c = catalogue.find(s.due.taetigNr);
            if (c != catalogue.end()) {
                s.match = c->second.match;
                s.tourText = c->second.tourText;
                s.kontrollText = c->second.kontrollText;
                s.due.seasonFrom = c->second.from;
                s.due.seasonTo = c->second.to;
            }
            services[s.due.objektNr].push_back(s);
        }
    }
};

// The tour's next run on or after day: a weekday tour on its weekday, whatever its stored date.
QDate TourNextDate(const GenTour& tour, const QDate& day)
{
    return TourRunOnOrAfter(tour.nextDate, tour.weekday, day);
}

// The write lock on the activities while one tour day is written, released on every way out. It
// is taken through a cursor the run keeps open: opening one per tour day would read the row ids
// of every activity each time.
class ActivityWriteLock
{
public:
    explicit ActivityWriteLock(Table& activities)
        : table_(activities)
    {
        table_.lockTable(ltWriteLock);
    }
    ~ActivityWriteLock()
    {
        try {
            table_.unlockTable(ltWriteLock);
        } catch (...) {
            // The session ends the lock when it cannot be released now.
        }
    }
    ActivityWriteLock(const ActivityWriteLock&) = delete;
    ActivityWriteLock& operator=(const ActivityWriteLock&) = delete;

private:
    Table& table_;
};

class TaglistGenerator
{
public:
    explicit TaglistGenerator(GenPlan& plan)
        : plan_(plan)
        , tourDays_(kTuloDB, QStringLiteral("TglTour.DB"))
        , serviceRows_(kTuloDB, QStringLiteral("ObjTaet.db"))
        , lockedActivities_(kTuloDB, QStringLiteral("TglTaet.DB"))
    {
        tourDays_.open();
        serviceRows_.open();
        lockedActivities_.open();
    }

    // FindOrCreateTglTour: the tour day of (day, tour) to fill; false when it holds generated
    // activities already. Asked of the stored rows under the lock that writes the tour day: the
    // run's own cursor would not see one another workstation's generation wrote meanwhile.
    bool findOrCreateTglTour(const QDate& day, int tourNr, int& tourId)
    {
        Table stored(kTuloDB, QStringLiteral("TglTour.DB"));
        if (OpenFirstStoredRow(
                stored, {QStringLiteral("A_Date"), QStringLiteral("A_TourNr")}, {day, tourNr})) {
            tourId = Int(stored, "A_TourID");
            return !HasGeneratedTaetigkeiten(tourId);
        }
        tourId = AddTglTour(tourDays_, tourNr, day);
        return tourId != 0;
    }

    int generateTourObjekte(const GenTour& tour)
    {
        int count = 0;
        for (const int objektNr : tour.objects) {
            appender_->setObject(objektNr);
            count += generateObjektTaetigkeiten(tour, objektNr);
        }
        return count;
    }

    // One tour day, whole or not at all; false when the tour day was skipped. Other workstations
    // are kept from the activities only while it is written, never between tour days.
    bool generateTourDay(const QDate& day, const GenTour& tour, int& activities)
    {
        ActivityWriteLock lock(lockedActivities_);
        Transaction tx(tourDays_.database());
        // The other tables a tour day writes, asked of the session list in one look.
        tourDays_.database()->checkWritable(
            {QStringLiteral("TglTour.DB"), QStringLiteral("TglObj.DB"), QStringLiteral("TglFunc.DB")});
        int tourId = 0;
        if (!findOrCreateTglTour(day, tour.nr, tourId))
            return false;
        if (!appender_) {
            appender_ = std::make_unique<TglAppender>();
            appender_->setObjectLookup([this](int tourNr, int objektNr, TglObjectInfo& info) {
                return plan_.objectInfo(tourNr, objektNr, info);
            });
        }
        appender_->setTourDay(day, tourId);
        activities = generateTourObjekte(tour);
        PassInterruptionPoint("TaglistTourDay");
        tx.commit();
        return true;
    }

private:
    int generateObjektTaetigkeiten(const GenTour& tour, int objektNr)
    {
        const auto it = plan_.services.find(objektNr);
        if (it == plan_.services.end())
            return 0;
        int count = 0;
        const QDate day = appender_->date();
        for (GenService& s : it->second) {
            ServiceDueRow due = s.due;
            due.tourNr = tour.nr;
            if (!IsServiceDue(due, day, tour.pattern, ServiceDuePolicy{}, &plan_.marks))
                continue;
            if (due.startDateFilled)
                storeStartDate(s, due.startDatum);
            if (!appender_->AppendTglTaetigkeit(tour.nr, objektNr, s.due.taetigNr, tglAutomatisch, tglOffen,
                    0, 0, 0, s.serviceId, s.match, s.param, s.tourText, s.kontrollText))
                continue;
            ++count;
            if (s.func != 0)
                appender_->AppendTglFunction(tour.nr, objektNr, s.due.taetigNr, s.func, s.param);
        }
        return count;
    }

    void storeStartDate(GenService& s, const QDate& start)
    {
        if (!serviceRows_.locate(QStringLiteral("TS_ID"), s.tsId))
            return;
        serviceRows_.edit();
        RowValue::SetDate(serviceRows_, "TS_StartDatum", start);
        serviceRows_.post();
        // A failed tour day ends the run, so the plan in memory may take the date at once.
        s.due.startDatum = start;
    }

    GenPlan& plan_;
    Table tourDays_;
    Table serviceRows_;
    Table lockedActivities_; // only for the write lock, never moved
    std::unique_ptr<TglAppender> appender_;
};

} // namespace

bool HasGeneratedTaetigkeiten(int tourId)
{
    Table t(kTuloDB, QStringLiteral("TglTaet.DB"));
    t.setIndexName(QStringLiteral("I_TourObjTaetig"));
    t.setRange({tourId}, {tourId});
    t.open();
    return t.locate(QStringLiteral("A_Source"), int(tglAutomatisch));
}

int CountGeneratedTaglisten(const QDate& from, const QDate& to)
{
    Table t(kTuloDB, QStringLiteral("TglTour.DB"));
    t.setIndexName(QStringLiteral("I_DateTour"));
    t.setRange({from}, {to});
    t.open();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        if (HasGeneratedTaetigkeiten(Int(t, "A_TourID")))
            ++n;
    return n;
}

TaglistRunResult CreateTaglisten(const QDate& from, const QDate& to, const TaglistProgressFn& progress)
{
    TaglistRunResult result;
    // Tours an older version stored without a date run from now on.
    DateUndatedTours(QDate::currentDate());
    GenPlan plan;
    plan.load();
    TaglistGenerator generator(plan);
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        TaglistProgress p{day, 0, 0, result.tourDays};
        for (const GenTour& tour : plan.tours) {
            if (tour.objects.empty() || TourNextDate(tour, day) != day)
                continue;
            int activities = 0;
            if (!generator.generateTourDay(day, tour, activities))
                continue;
            ++p.dayTourDays;
            p.dayActivities += activities;
            ++result.tourDays;
            result.activities += activities;
            p.totalTourDays = result.tourDays;
            if (progress && !progress(p)) {
                result.cancelled = true;
                return result;
            }
        }
        if (progress && !progress(p)) {
            result.cancelled = true;
            return result;
        }
    }
    return result;
}
