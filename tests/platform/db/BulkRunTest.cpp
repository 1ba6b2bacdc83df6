// Runs over many rows with a second workstation on the same session list: rows locked a window
// or a batch at a time keep the other one out of exactly those rows, cost a registry commit per
// batch, and a held row is still refused with the engine's message.
#include "EngineFixture.h"
#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/RunTableLock.h"
#include "platform/db/locks/ScanLocks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"

#include <QFile>
#include <QtEndian>

namespace
{

constexpr int kBulkRows = 5200; // more than two windows of a scan, two batches of a delete

// The session list's file change counter: it moves with every committed write.
quint32 StoreCommits(const QString& netDir)
{
    QFile file(QDir(netDir).filePath(QStringLiteral("Sessions.sqlite")));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray bytes = file.read(4);
    return bytes.size() == 4 ? qFromBigEndian<quint32>(bytes.constData()) : 0;
}

// This program as "Anna" on SessionRegistry::instance(), another workstation "Bernd" beside it.
class BulkRunTest : public EngineTest
{
protected:
    static SessionRegistry::Options otherHost()
    {
        SessionRegistry::Options o;
        o.identity = {QStringLiteral("host-bernd"), QStringLiteral("host-bernd"), 4242, 0};
        o.beatIntervalMs = 0;
        return o;
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        createCustomers();
        Table writer(dir.path(), "Kunden");
        writer.open();
        Transaction tx(writer.database());
        for (int id = 1; id <= kBulkRows; ++id)
            addCustomer(writer, id, id, QStringLiteral("K%1").arg(id),
                id % 2 == 0 ? QStringLiteral("Köln") : QString());
        tx.commit();
        SessionRegistry::instance().start(net.path(), QStringLiteral("Anna"));
        bernd.start(net.path(), QStringLiteral("Bernd"));
    }
    void TearDown() override
    {
        bernd.stop();
        SessionRegistry::instance().stop();
        EngineTest::TearDown();
    }

    DbErrorCode berndLocks(qint64 row)
    {
        try {
            berndManager.lockRecord(dir.path(), QStringLiteral("Kunden"), row);
            berndManager.unlockRecord(dir.path(), QStringLiteral("Kunden"), row);
        } catch (const EDatabaseError& e) {
            return e.code();
        }
        return DbErrorCode::General;
    }

    TempDir net;
    SessionRegistry bernd{otherHost()};
    LockManager berndManager{bernd};
};

} // namespace

TEST_F(BulkRunTest, AScanLocksThePickedRowsAWindowAheadAndMeetsAHeldRow)
{
    Table t(dir.path(), "Kunden");
    t.open();
    ASSERT_TRUE(t.locate("K_ID", 8));
    const qint64 held = t.rowId();
    berndManager.lockRecord(dir.path(), QStringLiteral("Kunden"), held);

    // Every customer of Köln gets a mark; the others are neither written nor locked.
    BulkRows bulk(dir.path(), QStringLiteral("Kunden"));
    const qint64 picked = bulk.rowIdsWhere(QStringLiteral("K_ID"), {2}).value(0);
    const qint64 passed = bulk.rowIdsWhere(QStringLiteral("K_ID"), {1}).value(0);
    quint32 before = StoreCommits(net.path());
    Transaction tx(db);
    ScanLocks locks(t, {t.fieldByName("K_Ort")},
        [](const QVector<QVariant>& v) { return v[0].toString() == QStringLiteral("Köln"); });
    t.first();
    locks.reach();
    EXPECT_EQ(berndLocks(picked), DbErrorCode::RecordLocked);
    EXPECT_EQ(berndLocks(passed), DbErrorCode::General);
    before += 2; // Bernd's lock and unlock of the free row
    QList<int> refused;
    for (t.first(); !t.eof(); t.next()) {
        locks.reach();
        if (t.fieldByName("K_Ort")->asString() != QStringLiteral("Köln"))
            continue;
        try {
            t.edit();
            t.fieldByName("K_Match")->setAsString(QStringLiteral("markiert"));
            t.post();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Bernd."));
            refused << t.fieldByName("K_ID")->asInteger();
        }
    }
    tx.commit();
    locks.release();
    EXPECT_EQ(refused, QList<int>{8});
    // One commit per window locked (three) and one for the release; the rows' edits none.
    EXPECT_LE(StoreCommits(net.path()) - before, 4u);
    EXPECT_EQ(berndLocks(picked), DbErrorCode::General);
}

TEST_F(BulkRunTest, BulkDeletesGoInBatchesAndStopAtAHeldRow)
{
    Table cursor(dir.path(), "Kunden");
    cursor.open();
    BulkRows bulk(dir.path(), QStringLiteral("Kunden"));
    QVariantList all;
    for (int id = 1; id <= kBulkRows; ++id)
        all << id;
    const QVector<qint64> rows = bulk.rowIdsWhere(QStringLiteral("K_ID"), all);
    ASSERT_EQ(rows.size(), kBulkRows);
    EXPECT_EQ(bulk.rowIdsWhere(QStringLiteral("K_Ort"), {QStringLiteral("Köln")}).size(), kBulkRows / 2);

    // A row Bernd holds in the last batch: the whole run goes back with its transaction.
    berndManager.lockRecord(dir.path(), QStringLiteral("Kunden"), rows.last());
    {
        Transaction tx(db);
        try {
            bulk.deleteRows(rows);
            ADD_FAILURE() << "deleted a row another workstation holds";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
            EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von Bernd."));
        }
    }
    EXPECT_EQ(cursor.recordCount(), kBulkRows);
    // Nothing of the run stays locked.
    EXPECT_EQ(berndLocks(rows.first()), DbErrorCode::General);
    berndManager.unlockRecord(dir.path(), QStringLiteral("Kunden"), rows.last());

    const quint32 before = StoreCommits(net.path());
    EXPECT_EQ(bulk.deleteRows(rows.mid(0, kBulkRows - 1)), kBulkRows - 1);
    EXPECT_EQ(StoreCommits(net.path()) - before, 3u); // two batches locked, released together
    EXPECT_EQ(cursor.recordCount(), 1);
    cursor.first();
    EXPECT_EQ(cursor.fieldByName("K_ID")->asInteger(), kBulkRows);
}

// A run's table lock is taken only where no one else holds a row, and keeps others out while
// it lasts.
TEST_F(BulkRunTest, ARunTableLockYieldsToAHeldRow)
{
    berndManager.lockRecord(dir.path(), QStringLiteral("Kunden"), 1);
    {
        const RunTableLock lock(dir.path(), QStringLiteral("Kunden"));
        EXPECT_FALSE(lock.held());
    }
    berndManager.unlockRecord(dir.path(), QStringLiteral("Kunden"), 1);
    {
        const RunTableLock lock(dir.path(), QStringLiteral("Kunden"));
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(berndLocks(1), DbErrorCode::TableLocked);
        const quint32 before = StoreCommits(net.path());
        for (qint64 row = 1; row <= 50; ++row) {
            LockManager::instance().lockRecord(dir.path(), QStringLiteral("Kunden"), row);
            LockManager::instance().unlockRecord(dir.path(), QStringLiteral("Kunden"), row);
        }
        EXPECT_EQ(StoreCommits(net.path()), before);
    }
    EXPECT_EQ(berndLocks(1), DbErrorCode::General);
}
