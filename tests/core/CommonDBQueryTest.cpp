/*
 * Checks that named SQL statements run with their values bound, and how the outcome reaches the
 * caller: 0 without a box, or -1 with one error box. The fixture creates a table with two unmarked
 * rows, collects the engine log through a hook and reads the marks back with a query of its own.
 * Message boxes are scripted, so the tests can count them and compare their text.
 */
#include "core/data/CommonDB.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/Query.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"
#include "support/TwoSessions.h"

#include <gtest/gtest.h>

namespace
{

// The fixed first line of the error box; the carriage return parts it from the reason that
// follows.
const QString kSqlBoxStart = QStringLiteral("Fehler bei Ausführung von SQL-Anweisung:\r");

class ExecSQLStatementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TTableDef def;
        def.name = QStringLiteral("Rechkopf.DB");
        def.fields = {{"R_ID", ftInteger, 0}, {"R_Nr", ftString, 20}, {"R_Intervall", ftSmallint, 0},
            {"R_Selected", ftBoolean, 0}};
        def.indexes = {{"", "R_ID", ixPrimary | ixUnique}};
        Session::instance().database(dir.path())->createTable(def);
        // A local table, gone before the test body starts, so it cannot stand in the way of the
        // statements.
        Table t(dir.path(), def.name);
        t.open();
        t.appendRecord({1, "O'Neill", 0, false});
        t.appendRecord({2, "B2", 4, false});
        // The hook writes into this fixture's log, so TearDown must remove it before the fixture
        // is destroyed.
        SetEngineLogHook([this](const QString& line) { log << line; });
    }
    void TearDown() override
    {
        SetEngineLogHook({});
        Session::instance().closeAll();
    }

    // Returns the numbers of the marked rows sorted by number: B2 comes before O'Neill although
    // its R_ID is the higher one.
    QStringList marked()
    {
        std::unique_ptr<Query> q = CreateQuery(dir.path());
        q->setStatement(NamedStatement::RechKopfMarkedNumbers, {true});
        q->open();
        QStringList numbers;
        for (; !q->eof(); q->next())
            numbers << q->asString(QStringLiteral("R_Nr"));
        FreeQuery(std::move(q));
        return numbers;
    }

    TempDir dir;
    // An existing folder without tables, for the case where the database is found but the table is
    // not.
    TempDir empty;
    QStringList log;
    ScopedMessageScript boxes;
};

} // namespace

TEST_F(ExecSQLStatementTest, SucceedsSilentlyWithBoundValues)
{
    // The apostrophe needs no quoting by the caller, since the number travels as a bound value.
    EXPECT_EQ(ExecSQLStatement(NamedStatement::RechKopfMarkNumber, dir.path(), {true, "O'Neill"}), 0);
    EXPECT_EQ(marked(), (QStringList{"O'Neill"}));
    // Adds B2, the row with interval 4, while O'Neill keeps its mark.
    EXPECT_EQ(ExecSQLStatement(NamedStatement::RechKopfMarkRecurring, dir.path(), {true}), 0);
    EXPECT_EQ(marked(), (QStringList{"B2", "O'Neill"}));
    EXPECT_EQ(boxes->count(), 0);
}

// The user gets the German reason; the statement goes to the log only.
TEST_F(ExecSQLStatementTest, AFailureIsShownInTheBoxAndGivesMinusOne)
{
    struct Case {
        QString database;
        QVariantList params;
        QString reason;
    };
    // Three different failures: the table is missing, the database is unknown, and one value is
    // expected but none given.
    const Case cases[] = {
        {empty.path(), {true}, QStringLiteral("Tabelle Rechkopf existiert nicht.")},
        {QStringLiteral("KeinAlias"), {true}, QStringLiteral("Datenbank 'KeinAlias' ist nicht bekannt.")},
        {dir.path(), {}, QStringLiteral("Die Anweisung RechKopfMarkAll erwartet 1 Werte, erhalten 0.")},
    };
    for (const Case& c : cases) {
        // Boxes and log start empty for each case, so the count of 1 and the last log line belong
        // to this call.
        boxes->clear();
        log.clear();
        EXPECT_EQ(ExecSQLStatement(NamedStatement::RechKopfMarkAll, c.database, c.params), -1);
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().kind, MessageKind::Error);
        EXPECT_EQ(boxes->last().text, kSqlBoxStart + c.reason);
        EXPECT_FALSE(boxes->last().text.contains(QStringLiteral("UPDATE")));
        ASSERT_FALSE(log.isEmpty()) << c.reason.toStdString();
        EXPECT_TRUE(log.last().contains(QStringLiteral("UPDATE \"Rechkopf\" SET")))
            << log.last().toStdString();
    }
    // None of the failed calls may have marked a row.
    EXPECT_TRUE(marked().isEmpty());
}

TEST_F(ExecSQLStatementTest, ATableAnotherSessionHoldsIsRefusedWithTheLockMessage)
{
    TempDir netdir;
    TwoSessions sessions(netdir.path());
    LockManager& annaLocks = sessions.otherLocks;
    // Anna's lock comes from the second session; from the test's own session it would not show the
    // refusal.
    annaLocks.lockTable(dir.path(), QStringLiteral("Rechkopf"), false);

    EXPECT_EQ(ExecSQLStatement(NamedStatement::RechKopfMarkAll, dir.path(), {true}), -1);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, kSqlBoxStart + QStringLiteral("Die Daten sind gerade von anna gesperrt."));
    annaLocks.unlockTable(dir.path(), QStringLiteral("Rechkopf"), false);
    // The same call succeeds once the lock is gone, so the refusal left nothing behind.
    EXPECT_EQ(ExecSQLStatement(NamedStatement::RechKopfMarkAll, dir.path(), {true}), 0);
    EXPECT_EQ(marked(), (QStringList{"B2", "O'Neill"}));
}

TEST_F(ExecSQLStatementTest, QueriesAreMadeOnlyForDatabasesAndFreedQuietly)
{
    // A missing database gives a null query and no box, and FreeQuery accepts that null.
    EXPECT_EQ(CreateQuery(QString()), nullptr);
    EXPECT_EQ(CreateQuery(QStringLiteral("KeinAlias")), nullptr);
    FreeQuery(nullptr);
    std::unique_ptr<Query> q = CreateQuery(dir.path());
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->isActive());
    q->setStatement(NamedStatement::RechKopfMarkedNumbers, {false});
    q->open();
    // Neither row is marked, so asking for unmarked ones finds both.
    EXPECT_EQ(q->recordCount(), 2);
    // Closing the database under an open query leaves nothing for FreeQuery to trip over.
    Session::instance().closeDatabase(dir.path());
    FreeQuery(std::move(q));
    EXPECT_EQ(boxes->count(), 0);
}
