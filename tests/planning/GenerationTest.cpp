// The day-list generation over a month for objects on several tours: tour days, activities,
// backlog, special functions, weekly tours on their weekday, a second run that adds nothing, a hand-made tour
// day filled up, and an interrupted run that leaves whole tour days only, the activities locked only while a
// tour day is written, and two workstations generating at once.
#include "GenerationFixture.h"
#include "core/base/InterruptionPoint.h"
#include "core/data/CommonDB.h"
#include "core/startup/Globals.h"
#include "planning/generation/CreateTaglisten.h"
#include "platform/db/values/Errors.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"
#include "support/TwoSessions.h"

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

namespace
{

const QDate kGenFrom(2030, 1, 1);
const QDate kGenTo(2030, 1, 31);
constexpr const char* kGenerationPeerEnv = "VERIMO_GENERATION_PEER";

class Generation : public GenerationFixture
{
protected:
    void SetUp() override
    {
        GenerationFixture::SetUp();
        for (int nr : {1, 2, 3})
            addObjekt(nr);
        for (int nr : {10, 11, 12, 13})
            addTaetig(nr);
        addTour(1, 1, QDate(2030, 1, 7), QStringLiteral("AB")); // Mondays
        addTour(2, 0, QDate(2030, 1, 9)); // once, on its next date
        addTour(3, 3, QDate(2030, 1, 2)); // no objects
        addTour(4, 1, QDate(2030, 1, 7), {}, 1); // not a planned tour
        addTour(5, 0, QDate(2030, 1, 10)); // nothing due there
        for (int objekt : {1, 2, 1, 9}) // object 1 twice, object 9 is no object
            addTourObjekt(1, objekt);
        addTourObjekt(2, 3);
        addTourObjekt(4, 1);
        addTourObjekt(5, 2);
        weekly_ = addService(1, 10, 1, {{"TS_ServiceID", "A"}});
        addService(1, 11, 1, {{"TS_ServiceID", "C"}}); // tour 1 takes A and B only
        addService(
            1, 12, 1, {{"TS_Func", 1}, {"TS_Param", "Formular.txt"}, {"TS_StartDatum", QDate(2030, 1, 1)}});
        addService(2, 13, 8, {{"TS_StartDatum", QDate(2030, 1, 7)}}); // monthly
        addService(2, 10, 1, {{"TS_Wtag", "2"}}); // Tuesdays only
        addService(3, 10, 1, {{"TS_StartDatum", QDate(2030, 1, 2)}});
        addService(9, 10); // its object is missing
    }
    void TearDown() override
    {
        SetInterruptionHook({});
        GenerationFixture::TearDown();
    }

    static QDate startDate(int tsId)
    {
        Table t(MandantDataPath, QStringLiteral("ObjTaet.db"));
        t.open();
        return t.locate(QStringLiteral("TS_ID"), tsId) ? RowValue::Date(t, "TS_StartDatum") : QDate();
    }

    int weekly_ = 0;
};

struct Expected {
    QDate date;
    int tourNr;
    int objektNr;
    int taetigNr;
    int backlog;
};

void ExpectActivities(const std::vector<GenerationFixture::Activity>& got, const std::vector<Expected>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& g = got[i];
        const auto& w = want[i];
        EXPECT_EQ(g.date, w.date) << i;
        EXPECT_EQ(g.tourNr, w.tourNr) << i;
        EXPECT_EQ(g.objektNr, w.objektNr) << i;
        EXPECT_EQ(g.taetigNr, w.taetigNr) << i;
        EXPECT_EQ(g.backlog, w.backlog) << i;
        EXPECT_EQ(g.source, 0) << i;
    }
}

} // namespace

TEST_F(Generation, AMonthOfTwoToursWithBacklogAndSpecialFunctions)
{
    const TaglistRunResult first = CreateTaglisten(kGenFrom, kGenTo);
    EXPECT_FALSE(first.cancelled);
    // Four Mondays of tour 1, the days of tours 2 and 5; tour 5's stays empty but counts.
    EXPECT_EQ(first.tourDays, 6);
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 6);
    const std::vector<Expected> want{{{2030, 1, 7}, 1, 1, 10, 1}, {{2030, 1, 7}, 1, 1, 12, 1},
        {{2030, 1, 7}, 1, 2, 13, 0}, {{2030, 1, 9}, 2, 3, 10, 0}, {{2030, 1, 14}, 1, 1, 10, 1},
        {{2030, 1, 14}, 1, 1, 12, 1}, {{2030, 1, 21}, 1, 1, 10, 1}, {{2030, 1, 21}, 1, 1, 12, 1},
        {{2030, 1, 28}, 1, 1, 10, 1}, {{2030, 1, 28}, 1, 1, 12, 1}};
    ExpectActivities(activities(), want);
    // Objects get a row only with an activity; object 9 is no object.
    EXPECT_EQ(rowCount(QStringLiteral("TglObj.DB")), 6);
    // One special-function row per day although the service was entered twice.
    EXPECT_EQ(rowCount(QStringLiteral("TglFunc.DB")), 4);
    EXPECT_EQ(startDate(weekly_), QDate(2030, 1, 7));

    Table texts(MandantDataPath, QStringLiteral("TglTaet.DB"));
    texts.open();
    ASSERT_TRUE(texts.locate(QStringLiteral("A_TaetigNr"), 12));
    EXPECT_EQ(RowValue::Str(texts, "A_ZusatzText"), QStringLiteral("Tätigkeit 12"));
    EXPECT_EQ(RowValue::Str(texts, "A_TourText"), QStringLiteral("Tour 12"));
    EXPECT_EQ(RowValue::Str(texts, "A_KontrollText"), QStringLiteral("Kontrolle 12"));
    EXPECT_EQ(RowValue::Str(texts, "A_Param"), QStringLiteral("Formular.txt"));

    // A second run adds nothing; only the empty tour day is processed and counted again.
    const TaglistRunResult second = CreateTaglisten(kGenFrom, kGenTo);
    EXPECT_EQ(second.tourDays, 1);
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 6);
    ExpectActivities(activities(), want);
    EXPECT_EQ(rowCount(QStringLiteral("TglFunc.DB")), 4);
    EXPECT_EQ(CountGeneratedTaglisten(kGenFrom, kGenTo), 5);
    EXPECT_EQ(CountGeneratedTaglisten(QDate(2030, 1, 8), QDate(2030, 1, 13)), 1);
}

TEST_F(GenerationFixture, AWeeklyTourRunsOnItsWeekdayOncePerWeekWhateverItsStoredDate)
{
    addObjekt(1);
    addTaetig(10);
    addService(1, 10);
    // Every weekday, stored on a Saturday (the old folders' date epoch fell on one), on its own
    // weekday later in the month, and without a date.
    const QDate saturday(2030, 1, 5);
    struct Case {
        int weekday;
        QDate stored;
    };
    std::vector<Case> cases;
    for (int weekday = 1; weekday <= 7; ++weekday)
        for (const QDate& stored : {saturday, QDate(2030, 1, 14 + weekday - 1), QDate()})
            cases.push_back({weekday, stored});
    for (size_t i = 0; i < cases.size(); ++i) {
        addTour(int(i) + 1, cases[i].weekday, cases[i].stored);
        addTourObjekt(int(i) + 1, 1);
    }

    CreateTaglisten(kGenFrom, kGenTo);

    std::map<int, std::vector<QDate>> runs;
    Table days(MandantDataPath, QStringLiteral("TglTour.DB"));
    days.setIndexName(QStringLiteral("I_TourDate"));
    days.open();
    for (days.first(); !days.eof(); days.next())
        runs[RowValue::Int(days, "A_TourNr")].push_back(RowValue::Date(days, "A_Date"));
    Table tours(MandantDataPath, QStringLiteral("Touren.DB"));
    tours.open();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(
            QStringLiteral("weekday %1, stored %2").arg(c.weekday).arg(c.stored.toString()).toStdString());
        std::vector<QDate> want;
        for (QDate d = kGenFrom; d <= kGenTo; d = d.addDays(1))
            if (d.dayOfWeek() == c.weekday && (!c.stored.isValid() || d >= c.stored))
                want.push_back(d);
        EXPECT_EQ(runs[int(i) + 1], want);
        // A tour stored without a date has one now, on its weekday; the others keep theirs.
        ASSERT_TRUE(tours.locate(QStringLiteral("TO_Nr"), int(i) + 1));
        const QDate next = RowValue::Date(tours, "TO_NextDate");
        if (c.stored.isValid())
            EXPECT_EQ(next, c.stored);
        else
            EXPECT_EQ(next.dayOfWeek(), c.weekday);
    }
}

TEST_F(Generation, AHandMadeTourDayIsFilledUpAndItsServiceRaisedNotDoubled)
{
    addRow(QStringLiteral("TglTour.DB"), {{"A_TourID", 50}, {"A_Date", QDate(2030, 1, 9)}, {"A_TourNr", 2}});
    addRow(QStringLiteral("TglObj.DB"), {{"A_TOID", 60}, {"A_TourID", 50}, {"A_ObjektNr", 3}});
    addRow(QStringLiteral("TglTaet.DB"),
        {{"A_TOTID", 70}, {"A_TourID", 50}, {"A_ObjNr", 3}, {"A_TaetigNr", 10}, {"A_Source", 1},
            {"A_Rueckstand", 0}});
    CreateTaglisten(QDate(2030, 1, 9), QDate(2030, 1, 9));
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("TglObj.DB")), 1);
    const auto got = activities();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].source, 1);
    EXPECT_EQ(got[0].backlog, 1);
}

TEST_F(Generation, NewRowsPassOverIdsHeldByAnotherCursor)
{
    // Ids handed to new rows another window has not posted yet.
    const std::map<QString, QString> keys{{QStringLiteral("TglTaet.DB"), QStringLiteral("A_TOTID")},
        {QStringLiteral("TglObj.DB"), QStringLiteral("A_TOID")},
        {QStringLiteral("TglFunc.DB"), QStringLiteral("FL_ID")}};
    std::map<QString, int> held;
    for (const auto& [table, key] : keys)
        held[table] = NextFreeID(MandantDataPath, table, key);
    EXPECT_EQ(CreateTaglisten(kGenFrom, kGenTo).tourDays, 6);
    for (const auto& [table, key] : keys) {
        Table t(MandantDataPath, table);
        t.open();
        std::set<int> ids;
        for (t.first(); !t.eof(); t.next())
            ids.insert(RowValue::Int(t, key));
        EXPECT_EQ(int(ids.size()), t.recordCount()) << table.toStdString();
        EXPECT_EQ(ids.count(held[table]), 0u) << table.toStdString();
        EXPECT_GT(*ids.begin(), held[table]) << table.toStdString();
    }
}

TEST_F(Generation, AProgressStopOrAnInterruptionLeavesWholeTourDaysOnly)
{
    const TaglistRunResult stopped
        = CreateTaglisten(kGenFrom, kGenTo, [](const TaglistProgress& p) { return p.totalTourDays < 1; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.tourDays, 1); // the first tour day, whole
    EXPECT_EQ(activities().size(), 3u);

    int passes = 0;
    SetInterruptionHook([&passes](const char* point) {
        if (QLatin1String(point) == QLatin1String("TaglistTourDay") && ++passes == 1)
            throw std::runtime_error("Unterbrechung");
    });
    // The 7th is skipped as done; the 9th breaks off after its rows were written.
    EXPECT_THROW(CreateTaglisten(kGenFrom, kGenTo), std::runtime_error);
    SetInterruptionHook({});
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("TglObj.DB")), 2);
    EXPECT_EQ(activities().size(), 3u);
    EXPECT_EQ(rowCount(QStringLiteral("TglFunc.DB")), 1);

    // The next run completes the month as if nothing had happened.
    EXPECT_EQ(CreateTaglisten(kGenFrom, kGenTo).tourDays, 5);
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 6);
    EXPECT_EQ(activities().size(), 10u);
}

TEST_F(Generation, OtherWorkstationsAreKeptFromTheActivitiesOnlyWhileATourDayIsWritten)
{
    TwoSessions sessions(NetdirPath);
    const QString table = QStringLiteral("TglTaet.DB");
    sessions.otherLocks.lockTable(MandantDataPath, table, false);
    EXPECT_THROW(CreateTaglisten(kGenFrom, kGenTo), EDatabaseError);
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 0);
    sessions.otherLocks.unlockTable(MandantDataPath, table, false);
    // The other tables of a tour day are asked before it is written, in one look.
    sessions.otherLocks.lockTable(MandantDataPath, QStringLiteral("TglObj.DB"), false);
    try {
        CreateTaglisten(kGenFrom, kGenTo);
        ADD_FAILURE() << "written past another session's lock";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::TableLocked);
        EXPECT_EQ(e.message(),
            QStringLiteral("Die Daten sind gerade von einem anderen Benutzer gesperrt. Bitte versuchen Sie "
                           "es später erneut."));
    }
    EXPECT_EQ(rowCount(QStringLiteral("TglTour.DB")), 0);
    sessions.otherLocks.unlockTable(MandantDataPath, QStringLiteral("TglObj.DB"), false);

    int calls = 0;
    const TaglistRunResult run = CreateTaglisten(kGenFrom, kGenTo, [&](const TaglistProgress&) {
        ++calls;
        EXPECT_FALSE(sessions.otherLocks.isTableLockedByOther(MandantDataPath, table, true));
        return true;
    });
    EXPECT_EQ(run.tourDays, 6);
    EXPECT_GT(calls, 6);
}

// The other workstation: "generate" runs the generation over the month and answers with the tour
// days it processed.
TEST(GenerationPeer, Serve)
{
    const QString setup = qEnvironmentVariable(kGenerationPeerEnv);
    if (setup.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of the generation tests";
    Session::instance().addAlias(QStringLiteral("TuloDB"), setup.section(QLatin1Char('|'), 1));
    ServePeerCommands(setup.section(QLatin1Char('|'), 0, 0), QStringLiteral("anna"), [](const QStringList&) {
        return QLatin1Char(' ') + QString::number(CreateTaglisten(kGenFrom, kGenTo).tourDays);
    });
    Session::instance().closeAll();
}

TEST_F(Generation, TwoWorkstationsGeneratingAtOnceMakeEveryTourDayOnce)
{
    if (!qEnvironmentVariableIsEmpty(kGenerationPeerEnv))
        GTEST_SKIP();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("ich"));
    PeerProcess peer(kGenerationPeerEnv, NetdirPath + QLatin1Char('|') + MandantDataPath,
        QStringLiteral("GenerationPeer.Serve"));
    ASSERT_EQ(peer.answer(), QStringLiteral("READY"));

    // While this run writes its first tour day the other one is refused and writes nothing.
    std::vector<QString> inside;
    SetInterruptionHook([&](const char* point) {
        if (QLatin1String(point) == QLatin1String("TaglistTourDay") && inside.empty())
            inside.push_back(peer.ask(QStringLiteral("generate")));
    });
    // After it, this run has read its plan and opened its cursors; the other one generates the
    // whole month before this run goes on.
    std::vector<QString> between;
    const TaglistRunResult run = CreateTaglisten(kGenFrom, kGenTo, [&](const TaglistProgress& p) {
        if (p.totalTourDays == 1 && between.empty())
            between.push_back(peer.ask(QStringLiteral("generate")));
        return true;
    });
    SetInterruptionHook({});
    EXPECT_EQ(inside, std::vector<QString>{QStringLiteral("ERR %1").arg(int(DbErrorCode::TableLocked))});
    // The 9th, 10th and the three Mondays after the first one were written by the other.
    EXPECT_EQ(between, std::vector<QString>{QStringLiteral("OK 5")});
    EXPECT_EQ(run.tourDays, 2); // the first Monday and the empty tour day of the 10th

    std::set<std::pair<QDate, int>> days;
    Table t(MandantDataPath, QStringLiteral("TglTour.DB"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        EXPECT_TRUE(days.insert({RowValue::Date(t, "A_Date"), RowValue::Int(t, "A_TourNr")}).second)
            << RowValue::Date(t, "A_Date").toString(Qt::ISODate).toStdString() << " tour "
            << RowValue::Int(t, "A_TourNr");
    EXPECT_EQ(days.size(), 6u);
    EXPECT_EQ(activities().size(), 10u);
    EXPECT_EQ(rowCount(QStringLiteral("TglFunc.DB")), 4);
}
