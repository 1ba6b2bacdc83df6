/*
 * Fills day lists through the fixture's helpers, runs CreateBerichteRun and compares its return
 * value, the number of activities taken, with the report tables and with what is left of the day
 * lists. The last test puts a second process on the same program folder: it starts the Serve test
 * there as a peer, waits for its READY and then sends it a command from within its own run. The
 * environment variable both sides read carries the folder and tells a process that it is the peer.
 */
#include "planning/reports/BerichtCreate.h"

#include "BerichtFixture.h"
#include "core/startup/Globals.h"
#include "core/startup/ProgramFolder.h"
#include "support/PeerProcess.h"
#include "support/PeerServe.h"

#include <gtest/gtest.h>

#include <memory>

// The take-over of done and skipped day-list activities into the control reports, also by two
// workstations at once.

namespace
{

constexpr const char* kBerichtPeerEnv = "VERIMO_BERICHT_PEER";

} // namespace

class BerichtCreateTest : public BerichtFixture
{
protected:
    void SetUp() override
    {
        BerichtFixture::SetUp();
        // Mode 2 adds the executions of a service up in one line, mode 3 writes a line for each
        // execution.
        addObjekt(1, "GEZAEHLT", 2); // monthly on the 1st
        addObjekt(2, "KOMPLETT", 3);
    }

    // Fits heads and lines alike, since both tables carry B_ObjektNr.
    QString lines(int objektNr) const { return QStringLiteral("B_ObjektNr=%1").arg(objektNr); }
};

TEST_F(BerichtCreateTest, CountedModeSumsExecutionsAndCompleteModeListsThem)
{
    // addTourDay already writes the row of object 1, so only object 2 needs its own. Three days
    // with two activities each give the 6 expected below.
    for (const int day : {4, 11, 18}) {
        const int tour = addTourDay(QDate(2026, 5, day), 3, 1);
        addActivity(tour, 1, 7, kBerStateDone);
        addObjektRow(tour, 2);
        addActivity(tour, 2, 8, day == 11 ? kBerStateSkipped : kBerStateDone);
    }
    EXPECT_EQ(CreateBerichteRun(dm()), 6);

    // One counted line of service 7 in June's report, with the first execution's day.
    ASSERT_EQ(count(kTuloDB, kBerSatz, lines(1)), 1);
    EXPECT_EQ(value(kTuloDB, kBerSatz, lines(1), "B_WieOft").toInt(), 3);
    EXPECT_EQ(value(kTuloDB, kBerSatz, lines(1), "B_TourDatum").toDate(), QDate(2026, 5, 4));
    // 4, 11 and 18 May all lie after the 1st, so the monthly interval puts them into the report of
    // 1 June.
    EXPECT_EQ(value(kTuloDB, kBerSatz, lines(1), "B_DruckTermin").toDate(), QDate(2026, 6, 1));
    EXPECT_EQ(value(kTuloDB, kBerSatz, lines(1), "B_ZusatzText").toString(), QStringLiteral("Leistung 7"));
    ASSERT_EQ(count(kTuloDB, kBerKopf, lines(1)), 1);
    // Positions count lines, not executions: the three executions of service 7 are one position.
    EXPECT_EQ(value(kTuloDB, kBerKopf, lines(1), "B_Positionen").toInt(), 1);
    EXPECT_EQ(value(kTuloDB, kBerKopf, lines(1), "B_TourFirst").toDate(), QDate(2026, 5, 4));
    EXPECT_EQ(value(kTuloDB, kBerKopf, lines(1), "B_TourLast").toDate(), QDate(2026, 5, 18));
    EXPECT_EQ(value(kTuloDB, kBerKopf, lines(1), "B_DruckDatum").toDate(), QDate(2026, 6, 1));

    // One line per execution, the skipped one with its state.
    EXPECT_EQ(count(kTuloDB, kBerSatz, lines(2)), 3);
    EXPECT_EQ(value(kTuloDB, kBerKopf, lines(2), "B_Positionen").toInt(), 3);
    EXPECT_EQ(count(kTuloDB, kBerSatz, lines(2) + QStringLiteral(" AND B_State=2")), 1);

    // The day lists are empty now, down to their tour days.
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTaet.DB")), 0);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglObj.DB")), 0);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTour.DB")), 0);

    // A second run finds nothing more to take.
    EXPECT_EQ(CreateBerichteRun(dm()), 0);
    // One counted line of object 1 plus three of object 2, unchanged by the second run.
    EXPECT_EQ(count(kTuloDB, kBerSatz), 4);
}

TEST_F(BerichtCreateTest, ActivitiesWithoutReportLineStayInTheDayList)
{
    const int tour = addTourDay(QDate(2026, 5, 4), 3, 1);
    addActivity(tour, 1, 1, 0); // open
    addActivity(tour, 1, 2, 1); // moved
    addActivity(tour, 1, 3, 3); // transferred
    addActivity(tour, 1, 4, kBerStateDone);
    addObjektRow(tour, 77); // no such object
    addActivity(tour, 77, 5, kBerStateDone);

    // Of five activities only number 4 has both a finished state and an existing object.
    EXPECT_EQ(CreateBerichteRun(dm()), 1);
    EXPECT_EQ(count(kTuloDB, kBerSatz), 1);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTaet.DB")), 4);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTaet.DB"), QStringLiteral("A_TaetigNr=4")), 0);
    // Both object rows still have activities: three of object 1 and the one of object 77.
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglObj.DB")), 2);
}

TEST_F(BerichtCreateTest, TakenAppointmentActivityReleasesItsAppointment)
{
    addRow(QStringLiteral("TermObj.DB"),
        {{"T_ID", 40}, {"T_Objekt", 1}, {"T_TourNr", 3}, {"T_TglID", 1}, {"T_Taglist", true},
            {"T_Date", QDate(2026, 5, 4)}});
    const int tour = addTourDay(QDate(2026, 5, 4), 3, 1);
    // The last argument goes into A_TermID and ties the activity to appointment 40.
    addActivity(tour, 1, 7, kBerStateDone, 40);

    EXPECT_EQ(CreateBerichteRun(dm()), 1);
    EXPECT_EQ(value(kTuloDB, QStringLiteral("TermObj.DB"), QStringLiteral("T_ID=40"), "T_TglID").toInt(), 0);
    EXPECT_FALSE(
        value(kTuloDB, QStringLiteral("TermObj.DB"), QStringLiteral("T_ID=40"), "T_Taglist").toBool());
}

// The other workstation on the program folder: "create" runs the take-over and answers with the
// number of activities it took.
TEST(BerichtCreatePeer, Serve)
{
    const QString home = qEnvironmentVariable(kBerichtPeerEnv);
    if (home.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of the take-over tests";
    // The override precedes InitProgramFolder, so the peer starts up on the folder handed over by
    // the other process.
    SetProgramFolderOverride(home);
    LoadPathsHook() = [] {};
    InitProgramFolder();
    MandantNr = 1;
    SetupMandantFolders(1);
    {
        TDataModule1 module;
        // The global points to a local module, so it is reset before the block ends and the module
        // is destroyed. The session closes after that.
        DataModule1 = &module;
        module.DataModuleCreate();
        module.Timer1->stop();
        ServePeerCommands(NetdirPath, QStringLiteral("anna"), [&](const QStringList&) {
            // The leading blank separates the number from the OK before it; the other side reads
            // "OK 3".
            return QLatin1Char(' ') + QString::number(CreateBerichteRun(module));
        });
        DataModule1 = nullptr;
    }
    Session::instance().closeAll();
}

TEST_F(BerichtCreateTest, TwoWorkstationsTakingOverAtOnceCountEveryActivityOnce)
{
    if (!qEnvironmentVariableIsEmpty(kBerichtPeerEnv))
        GTEST_SKIP();
    const int tour = addTourDay(QDate(2026, 5, 4), 3, 1);
    for (const int taetig : {7, 7, 7, 8})
        addActivity(tour, 1, taetig, kBerStateDone);
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("ich"));
    PeerProcess peer(kBerichtPeerEnv, home.path(), QStringLiteral("BerichtCreatePeer.Serve"));
    ASSERT_EQ(peer.answer(), QStringLiteral("READY"));

    // After this run took its first activity, and before it looks at the next, the other
    // workstation takes what is left.
    QString between;
    BerichtCreateProgress progress;
    // ask() returns with the peer's answer, so the peer's whole run takes place inside this
    // callback. The check for 1 sends the command once.
    progress.counted = [&](int count) {
        if (count == 1)
            between = peer.ask(QStringLiteral("create"));
    };
    // Each run reports its own share: 1 here and 3 there make the four activities.
    EXPECT_EQ(CreateBerichteRun(dm(), progress), 1);
    EXPECT_EQ(between, QStringLiteral("OK 3"));

    // Whichever process booked an execution of service 7, the line ends at 3, and both share one
    // head.
    EXPECT_EQ(value(kTuloDB, kBerSatz, QStringLiteral("B_TaetigNr=7"), "B_WieOft").toInt(), 3);
    EXPECT_EQ(value(kTuloDB, kBerSatz, QStringLiteral("B_TaetigNr=8"), "B_WieOft").toInt(), 1);
    EXPECT_EQ(count(kTuloDB, kBerSatz), 2);
    ASSERT_EQ(count(kTuloDB, kBerKopf), 1);
    EXPECT_EQ(value(kTuloDB, kBerKopf, lines(1), "B_Positionen").toInt(), 2);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTaet.DB")), 0);
}
