/*
 * Runs named statements through Query against a small invoice table and checks rows, counts, error
 * codes and locks. A Query first gets a statement with its bound values by setStatement, then goes
 * through open() to read or execSQL() to write. The fixture creates the table, and its helpers
 * reach it by folder through short-lived objects of their own, so what one helper writes the next
 * has to find in the database. The later tests put such writes under a caller's transaction and
 * against the locks of a second session.
 */
#include "platform/db/store/Query.h"

#include "EngineFixture.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/store/EngineLog.h"
#include "platform/db/store/NamedStatements.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/values/Errors.h"
#include "support/TwoSessions.h"

#include <gtest/gtest.h>

namespace
{

// Invoice headers as far as the catalogue's statements use them.
class QueryTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        TTableDef def;
        def.name = QStringLiteral("Rechkopf.DB");
        def.fields = {{"R_ID", ftInteger, 0}, {"R_Nr", ftString, 20}, {"R_Intervall", ftSmallint, 0},
            {"R_Selected", ftBoolean, 0}};
        // The second index is unique without regard to case, so test rows need numbers that differ
        // by more than case.
        def.indexes = {{"", "R_ID", ixPrimary | ixUnique}, {"R_INr", "R_Nr", ixCaseInsensitive | ixUnique}};
        db->createTable(def);
    }

    void addHeaders(const QList<QVariantList>& rows)
    {
        Table t(dir.path(), QStringLiteral("Rechkopf"));
        t.open();
        for (const QVariantList& r : rows)
            t.appendRecord(r);
    }

    // The numbers come back in number order, not in the order of R_ID.
    QStringList marked(bool mark = true)
    {
        Query q(dir.path());
        q.setStatement(NamedStatement::RechKopfMarkedNumbers, {mark});
        q.open();
        QStringList numbers;
        for (q.first(); !q.eof(); q.next())
            numbers << q.asString(QStringLiteral("r_nr"));
        return numbers;
    }

    qint64 exec(NamedStatement statement, const QVariantList& params)
    {
        Query q(dir.path());
        q.setStatement(statement, params);
        return q.execSQL();
    }

    // Hands back a copy of the error so that a test can check both code and message. Other
    // exception types pass through. If nothing is thrown, the failure is recorded and an empty
    // error returned, so the test runs on.
    template <class Fn> static EDatabaseError errorOf(Fn fn)
    {
        try {
            fn();
        } catch (const EDatabaseError& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return EDatabaseError(QString());
    }
};

} // namespace

TEST_F(QueryTest, StatementsWriteAndReadTheTableAsItsFieldsDo)
{
    // A4 starts out marked and has interval -1, so it shows which statements leave a row alone and
    // which reach negative intervals.
    addHeaders({{1, "A1", 0, false}, {2, "A2", 3, false}, {3, "A3", QVariant(), false}, {4, "A4", -1, true}});
    Table cursor(dir.path(), QStringLiteral("Rechkopf"));
    cursor.open();
    ASSERT_TRUE(cursor.locate(QStringLiteral("R_ID"), 3));
    EXPECT_FALSE(cursor.fieldByName(QStringLiteral("R_Selected"))->asBoolean());

    // An empty interval is a manual invoice, as the field reads it.
    EXPECT_EQ(exec(NamedStatement::RechKopfMarkManual, {true}), 2);
    EXPECT_EQ(marked(), (QStringList{"A1", "A3", "A4"}));
    EXPECT_EQ(marked(false), (QStringList{"A2"}));
    // The other cursors on the table see the rows as written.
    cursor.refresh();
    ASSERT_TRUE(cursor.locate(QStringLiteral("R_ID"), 3));
    EXPECT_TRUE(cursor.fieldByName(QStringLiteral("R_Selected"))->asBoolean());

    // The count is of rows matched, not rows changed: A2 (3) was already unmarked, A4 (-1) loses
    // its mark, and both count.
    EXPECT_EQ(exec(NamedStatement::RechKopfMarkRecurring, {false}), 2);
    EXPECT_EQ(marked(), (QStringList{"A1", "A3"}));
    EXPECT_EQ(exec(NamedStatement::RechKopfMarkAll, {false}), 4);
    Query q(dir.path());
    q.setStatement(NamedStatement::RechKopfMarkedNumbers, {true});
    q.open();
    EXPECT_TRUE(q.isActive());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 0);
    // An open result without rows is active and at its end at once; reading a value there is an
    // error, not an empty value.
    EXPECT_EQ(errorOf([&] { q.value(QStringLiteral("R_Nr")); }).code(), DbErrorCode::General);
    // A new statement may be set while the query is still open. The following open() stands on the
    // first row without a call to first().
    q.setStatement(NamedStatement::RechKopfMarkedNumbers, {false});
    q.open();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.value(QStringLiteral("R_Nr")), QVariant(QStringLiteral("A1")));
    EXPECT_EQ(errorOf([&] { q.value(QStringLiteral("R_Fehlt")); }).code(), DbErrorCode::FieldNotFound);
    q.close();
    EXPECT_TRUE(q.eof());
}

TEST_F(QueryTest, BoundValuesStayValuesAndConvertAsTheirField)
{
    const QString quoted = QStringLiteral("X'1;DROP TABLE x;--");
    const QString longNumber = QStringLiteral("123456789012345678901234"); // cut to 20 as on a post
    addHeaders({{1, quoted, 0, false}, {2, "X'1", 0, false}, {3, longNumber, 0, false}});
    EXPECT_EQ(exec(NamedStatement::RechKopfMarkNumber, {true, quoted}), 1);
    // As SQL text this condition would hold for all three rows; bound as a value it equals no
    // number.
    EXPECT_EQ(exec(NamedStatement::RechKopfMarkNumber, {true, QStringLiteral("x' OR 1=1 --")}), 0);
    // The bound value is cut like the stored one: 24 digits become 12345678901234567890 on both
    // sides, otherwise this would match no row.
    EXPECT_EQ(exec(NamedStatement::RechKopfMarkNumber, {true, longNumber}), 1);
    EXPECT_TRUE(db->tableExists(QStringLiteral("Rechkopf")));
    EXPECT_EQ(marked(), (QStringList{longNumber.left(20), quoted}));

    // Values that do not fit their field and a wrong number of values are refused with the
    // statement in the log only.
    QStringList log;
    SetEngineLogHook([&](const QString& line) { log << line; });
    // Declared after log, so it is destroyed first and the hook is gone before the list it writes
    // to, also when an ASSERT leaves the test early.
    struct RestoreHook {
        ~RestoreHook() { SetEngineLogHook({}); }
    } restore;
    struct Case {
        QVariantList params;
        DbErrorCode code;
    };
    // The statement takes exactly two values, the mark and the number; one or three are refused
    // before any conversion matters.
    const Case cases[] = {
        {{true}, DbErrorCode::General},
        {{true, "A", "B"}, DbErrorCode::General},
        {{QStringLiteral("vielleicht"), "A"}, DbErrorCode::Conversion},
    };
    for (const Case& c : cases) {
        log.clear();
        const EDatabaseError e = errorOf([&] { exec(NamedStatement::RechKopfMarkNumber, c.params); });
        EXPECT_EQ(e.code(), c.code) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("UPDATE")));
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().contains(QStringLiteral("UPDATE \"Rechkopf\""))) << log.last().toStdString();
    }
    // The refused calls changed no row: the marks are those from before the loop.
    EXPECT_EQ(marked(), (QStringList{longNumber.left(20), quoted}));
}

TEST_F(QueryTest, WrongUseAndMissingTablesAreEngineErrors)
{
    Query reading(dir.path());
    EXPECT_EQ(errorOf([&] { reading.open(); }).code(), DbErrorCode::General); // no statement yet
    reading.setStatement(NamedStatement::RechKopfMarkedNumbers, {true});
    EXPECT_EQ(errorOf([&] { reading.execSQL(); }).code(), DbErrorCode::General);
    Query writing(dir.path());
    writing.setStatement(NamedStatement::RechKopfMarkAll, {true});
    EXPECT_EQ(errorOf([&] { writing.open(); }).code(), DbErrorCode::General);
    EXPECT_FALSE(writing.isActive());

    db->dropTable(QStringLiteral("Rechkopf"));
    const EDatabaseError missing = errorOf([&] { writing.execSQL(); });
    EXPECT_EQ(missing.code(), DbErrorCode::TableNotFound);
    EXPECT_EQ(missing.message(), QStringLiteral("Tabelle Rechkopf existiert nicht."));
    // Neither the constructor nor setStatement reports the missing database; the error comes from
    // execSQL().
    Query nowhere(QStringLiteral("KeineDatenbank"));
    nowhere.setStatement(NamedStatement::RechKopfMarkAll, {true});
    EXPECT_EQ(errorOf([&] { nowhere.execSQL(); }).code(), DbErrorCode::DatabaseNotFound);
}

TEST_F(QueryTest, AWriteInsideTheCallersTransactionIsUndoneWithIt)
{
    addHeaders({{1, "A1", 0, false}, {2, "A2", 1, false}});
    {
        // Leaving the block without commit() rolls back. The helpers' own queries on the same
        // folder take part in this transaction, so marked() sees the marks before they are undone.
        Transaction tx(db);
        EXPECT_EQ(exec(NamedStatement::RechKopfMarkAll, {true}), 2);
        EXPECT_EQ(marked(), (QStringList{"A1", "A2"}));
    }
    EXPECT_TRUE(marked().isEmpty());
}

// Another program holding the table or editing one of its rows keeps a statement out, as it
// keeps out a post; nothing is written then.
TEST_F(QueryTest, AWriteRespectsTheLocksOfOtherSessions)
{
    addHeaders({{1, "A1", 0, false}, {2, "A2", 1, false}});
    TempDir netdir;
    TwoSessions sessions(netdir.path());
    LockManager& annaLocks = sessions.otherLocks;

    annaLocks.lockTable(dir.path(), QStringLiteral("Rechkopf.DB"), false);
    EDatabaseError e = errorOf([&] { exec(NamedStatement::RechKopfMarkAll, {true}); });
    EXPECT_EQ(e.code(), DbErrorCode::TableLocked);
    EXPECT_EQ(e.message(), QStringLiteral("Die Daten sind gerade von anna gesperrt."));
    annaLocks.unlockTable(dir.path(), QStringLiteral("Rechkopf.DB"), false);

    Table t(dir.path(), QStringLiteral("Rechkopf"));
    t.open();
    ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), 2));
    // Record locks go by the engine's row id, which is why a cursor is placed on the row first.
    annaLocks.lockRecord(dir.path(), QStringLiteral("Rechkopf"), t.rowId());
    e = errorOf([&] { exec(NamedStatement::RechKopfMarkAll, {true}); });
    EXPECT_EQ(e.code(), DbErrorCode::TableLocked);
    EXPECT_EQ(e.message(), QStringLiteral("Die Daten werden gerade von anna benutzt."));
    // Only the second row was held, yet the first is not marked either: the statement writes all
    // its rows or none.
    EXPECT_TRUE(marked().isEmpty());

    // This session's own edit does not hinder it, and the statement leaves no lock behind.
    annaLocks.unlockRecord(dir.path(), QStringLiteral("Rechkopf"), t.rowId());
    t.edit();
    EXPECT_EQ(exec(NamedStatement::RechKopfMarkAll, {true}), 2);
    t.cancel();
    EXPECT_FALSE(LockManager::instance().isTableLockedByOther(dir.path(), QStringLiteral("Rechkopf"), true));
    // Each manager reports only locks of others, so a lock left by this session's statement would
    // show up in anna's view, not in the check above.
    EXPECT_FALSE(annaLocks.isTableLockedByOther(dir.path(), QStringLiteral("Rechkopf"), true));
    EXPECT_EQ(marked(), (QStringList{"A1", "A2"}));
}
