// Scratch tables of runs that were killed: the start and every client activation drop them, while
// those of running programs stay.
#include "core/data/ScratchTables.h"

#include "DataModuleFixture.h"
#include "platform/db/store/Database.h"

// Creates tables in TuloDB under various names and checks which are left after a client activation
// (OpenWorkDatabase) and after a restart of the data module. Whether a scratch table stays depends
// on the session number in its name: the number has to belong to a program that is still
// registered. A second SessionRegistry plays the other running program, and stopping it turns its
// table into a leftover.
class ScratchTablesTest : public DataModuleFixture
{
protected:
    static void makeTable(const QString& name)
    {
        TTableDef def;
        def.name = name;
        def.fields = {
            TFieldDef{QStringLiteral("P_ID"), ftInteger}, TFieldDef{QStringLiteral("P_Text"), ftString, 40}};
        def.indexes << TIndexDef{QString(), QStringLiteral("P_ID"), ixPrimary | ixUnique};
        Session::instance().database(QStringLiteral("TuloDB"))->createTable(def);
    }

    static bool exists(const QString& name)
    {
        return Session::instance().database(QStringLiteral("TuloDB"))->tableExists(name);
    }

    // Both numbers are padded with zeros to three digits, so session 97 and counter 0 give
    // Tmppr097_000.db.
    static QString scratchName(int session, int counter)
    {
        return QStringLiteral("Tmppr%1_%2.db")
            .arg(session, 3, 10, QLatin1Char('0'))
            .arg(counter, 3, 10, QLatin1Char('0'));
    }
};

TEST_F(ScratchTablesTest, KilledRunsTablesGoAtActivationAndStartRunningOnesStay)
{
    createModule();
    SessionRegistry::Options otherHost;
    // A different host identity on the same net directory makes this registry count as another
    // program with a number of its own.
    otherHost.identity = {QStringLiteral("anderer-rechner"), QStringLiteral("anderer-rechner"), 4242, 0};
    SessionRegistry other(otherHost);
    other.start(NetdirPath, QStringLiteral("anna"));
    const int own = SessionRegistry::instance().sessionNumber();
    ASSERT_GT(own, 0);
    ASSERT_NE(other.sessionNumber(), own);

    const QString mine = GetTempTableName(QStringLiteral(".db"));
    makeTable(mine);
    const QString othersRun = scratchName(other.sessionNumber(), 0);
    const QString killedRun = scratchName(97, 0); // an import killed while its program was session 97
    // Carries this program's own session number, but GetTempTableName did not hand it out in this
    // run. The upper-case spelling checks that names are matched regardless of case.
    const QString earlierProgram = QStringLiteral("TMPPR%1_004.DB").arg(own, 3, 10, QLatin1Char('0'));
    // Begins like a scratch name but has no session number, so it has to survive both clean-ups.
    const QString notScratch = QStringLiteral("TmpprAlt.db");
    for (const QString& name : {othersRun, killedRun, earlierProgram, notScratch})
        makeTable(name);

    dm().OpenWorkDatabase(MandantDataPath);
    EXPECT_TRUE(exists(mine));
    EXPECT_TRUE(exists(othersRun));
    EXPECT_TRUE(exists(notScratch));
    EXPECT_FALSE(exists(killedRun));
    EXPECT_FALSE(exists(earlierProgram));

    // The other program has ended when this one starts again.
    other.stop();
    freeModule();
    Session::instance().closeAll();
    createModule();
    EXPECT_FALSE(exists(othersRun));
    EXPECT_TRUE(exists(mine));
    EXPECT_TRUE(exists(notScratch));
}
