// Cursors on one table see each other's posts and deletions without refresh(): searches, first,
// last, counts and look-ups catch up; scans and edits keep the rows they began with.
#include "EngineFixture.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/BulkRows.h"

#include <QDir>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <functional>

namespace
{

// Several Table cursors work on one temporary database, and the tests compare what one shows after
// another has written. SetUp creates the customer and order tables and then opens writer, the
// cursor through which the customer rows are posted. A test opens a reader, puts it in a known
// state, has the data changed through writer, BulkRows, the database object or a second SQLite
// connection, and then questions the reader. The reader must be open before the change, since a
// cursor opened later would have nothing to catch up. A Transaction that leaves its scope without
// commit is undone, which some tests check and others use to reset the data.
class LiveTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The override hides the base version, so it has to be called by hand, and before anything
        // that uses db.
        EngineTest::SetUp();
        createCustomers();
        TTableDef orders;
        // Created with its extension but opened as "Auftrag" in the tests; both names lead to the
        // same table.
        orders.name = "Auftrag.DB";
        orders.fields = {{"A_ID", ftInteger, 0}, {"A_KNr", ftInteger, 0}, {"A_Text", ftString, 20}};
        orders.indexes = {{"", "A_ID", ixPrimary | ixUnique}, {"A_IKNr", "A_KNr", ixCaseInsensitive}};
        db->createTable(orders);
        // The writer can open only now, because its table did not exist when the fixture's members
        // were constructed.
        writer.open();
    }

    // Moves the cursor: first() catches the view up, the scan then runs over that view, and the
    // cursor is left at its end. An empty view gives an empty list. Callers that need the old
    // position must look it up again.
    static QList<int> ids(Table& t)
    {
        QList<int> values;
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName("K_ID")->asInteger();
        return values;
    }

    // Customer 1's K_Match, posted through the writer.
    void writerSetsFirstMatch(const QString& match)
    {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(writer.locate("K_ID", 1));
        writer.edit();
        writer.fieldByName("K_Match")->setAsString(match);
        writer.post();
    }

    // Another program writes the file through a connection of its own.
    void otherProgramRuns(const char* sql) const
    {
        sqlite3* raw = nullptr;
        // SQLite expects the path in UTF-8. The temporary byte array lives until the end of the
        // full expression, so the pointer holds for the whole call.
        ASSERT_EQ(
            sqlite3_open(QDir(dir.path()).filePath("Tables.sqlite").toUtf8().constData(), &raw), SQLITE_OK);
        // SQLite knows a collation only on the connection it was registered on. A statement that
        // touches an index using it would fail here without this.
        RegisterGermanCollation(raw);
        // With no BEGIN, SQLite commits the statement by itself, so the change is already visible
        // to other connections when this returns.
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }

    // Takes its folder from the base class, which is constructed before this member.
    Table writer{dir.path(), "Kunden"};
};

} // namespace

TEST_F(LiveTest, SearchesCountsAndLookupsSeeRowsAnotherCursorPosted)
{
    // The loop appends the row's id to match, so the first case posts "Neu 2" and the key stays
    // distinct from the rows of earlier cases.
    struct Case {
        const char* what;
        const char* match; // of the row posted meanwhile
        bool moves; // the call moves the reader onto the new row
        std::function<void(Table& reader, int id, const QString& match)> call;
    };
    // "Aaa" sorts before "Mitte" and "Zzz" behind every other row, so with a stale view first and
    // last would land on an old row and fail the check on K_ID.
    const Case cases[] = {
        {"findKey", "Neu", true, [](Table& r, int, const QString& m) { EXPECT_TRUE(r.findKey({m})); }},
        {"findNearest", "Neu", true, [](Table& r, int, const QString& m) { r.findNearest({m}); }},
        {"locate", "Neu", true, [](Table& r, int id, const QString&) { EXPECT_TRUE(r.locate("K_Nr", id)); }},
        {"first", "Aaa", true, [](Table& r, int, const QString&) { r.first(); }},
        {"last", "Zzz", true, [](Table& r, int, const QString&) { r.last(); }},
        {"gotoBookmark", "Neu", true,
            [this](Table& r, int, const QString&) { EXPECT_TRUE(r.gotoBookmark(writer.getBookmark())); }},
        {"recordCount", "Neu", false,
            [](Table& r, int id, const QString&) { EXPECT_EQ(r.recordCount(), id); }},
        {"lookup", "Neu", false,
            [](Table& r, int id, const QString& m) {
                // Answers from the new row without leaving the current one, which is why moves is
                // false for this case.
                EXPECT_EQ(r.lookup("K_Nr", {id}, "K_Match").toString(), m);
            }},
    };
    addCustomer(writer, 1, 1, "Mitte");
    Table reader(dir.path(), "Kunden");
    // The search keys are K_Match values, so the reader must be ordered by that field for findKey,
    // findNearest, first and last to mean what the cases expect.
    reader.setIndexName("K_IMatch");
    reader.open();
    // Serves as last id and as row count, since ids are given without gaps: the recordCount case
    // posts id 8 and expects 8 rows.
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to row 1 before the post, so that a call that moves and one that stays can be told
        // apart afterwards.
        ASSERT_TRUE(reader.locate("K_ID", 1));
        const QString match = QString("%1 %2").arg(c.match).arg(++id);
        addCustomer(writer, id, id, match);
        c.call(reader, id, match);
        EXPECT_EQ(reader.fieldByName("K_ID")->asInteger(), c.moves ? id : 1);
        EXPECT_EQ(reader.recordCount(), id);
    }
}

TEST_F(LiveTest, AScanKeepsItsRowsAndTheCurrentRowStaysWhenTheViewCatchesUp)
{
    for (int id : {2, 4, 6})
        addCustomer(writer, id, id, QString("Kunde %1").arg(id));
    Table reader(dir.path(), "Kunden");
    reader.setIndexName("K_IMatch");
    reader.open();
    // Onto the middle row, so that the rows added next fall before it, between it and its
    // successor, and behind the end.
    reader.next();
    ASSERT_EQ(reader.fieldByName("K_ID")->asInteger(), 4);
    for (int id : {1, 5, 7})
        addCustomer(writer, id, id, QString("Kunde %1").arg(id));
    // Row 5 now lies between 4 and 6 in the table, but the running scan passes from 4 to 6.
    reader.next();
    EXPECT_EQ(reader.fieldByName("K_ID")->asInteger(), 6);
    // Row 7 does not prolong the scan either. At the end the cursor still shows the last row it
    // reached.
    reader.next();
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.fieldByName("K_ID")->asInteger(), 6);
    // The count catches up; the cursor stays on its row, now fifth of six.
    EXPECT_EQ(reader.recordCount(), 6);
    EXPECT_EQ(reader.fieldByName("K_ID")->asInteger(), 6);
    EXPECT_EQ(reader.recNo(), 5);
    // Once the count has brought the view up to date, next() follows the new order and finds row
    // 7, which the scan had not seen.
    reader.next();
    EXPECT_EQ(reader.fieldByName("K_ID")->asInteger(), 7);
}

TEST_F(LiveTest, RowsChangedElsewhereMoveEnterAndLeaveTheView)
{
    addCustomer(writer, 1, 1, "Berta");
    addCustomer(writer, 2, 2, "Karl");
    addCustomer(writer, 3, 3, "Otto");
    Table reader(dir.path(), "Kunden");
    reader.setIndexName("K_IMatch");
    reader.open();
    // Berta and Karl lie inside the range, Otto outside. Karl is the second row here and becomes
    // the first once Berta has left.
    reader.setRange({"B"}, {"M"});
    ASSERT_TRUE(reader.findKey({"Karl"}));
    auto change = [&](int id, const char* field, const QString& value) {
        ASSERT_TRUE(writer.locate("K_ID", id));
        writer.edit();
        writer.fieldByName(field)->setAsString(value);
        writer.post();
    };
    change(3, "K_Match", "Lena"); // comes into the range
    change(1, "K_Match", "Zora"); // leaves it
    change(2, "K_Ort", "Ulm"); // the reader's current row, outside its order
    // The count comes first because it makes the view catch up; the field and position checks
    // below rely on that.
    EXPECT_EQ(reader.recordCount(), 2);
    EXPECT_EQ(reader.fieldByName("K_ID")->asInteger(), 2);
    EXPECT_EQ(reader.fieldByName("K_Ort")->asString(), "Ulm");
    EXPECT_EQ(reader.recNo(), 1);
    // The current row leaves the range: its neighbour by the old key takes its place.
    change(2, "K_Match", "Xaver");
    // Karl's old place lies just before Lena, so the cursor lands on her when his row leaves.
    EXPECT_EQ(reader.recordCount(), 1);
    EXPECT_EQ(reader.fieldByName("K_Match")->asString(), "Lena");
    EXPECT_FALSE(reader.findKey({"Karl"}));
    EXPECT_EQ(ids(reader), QList<int>({3}));
    // A deletion leaves the other cursors at once, as before.
    writer.deleteRecord();
    // The writer still stood on row 2, now "Xaver" and already outside the range, so its deletion
    // changes nothing here.
    EXPECT_EQ(ids(reader), QList<int>({3}));
    ASSERT_TRUE(writer.locate("K_ID", 3));
    writer.deleteRecord();
    EXPECT_TRUE(reader.isEmpty());
}

TEST_F(LiveTest, AnEditOrInsertKeepsItsViewUntilPosted)
{
    addCustomer(writer, 1, 1, "Anna");
    Table reader(dir.path(), "Kunden");
    reader.open();
    reader.edit();
    addCustomer(writer, 2, 2, "Bodo");
    // The view is frozen by the edit, so Bodo is not counted although his row is posted. The post
    // below releases it and the count goes to 2.
    EXPECT_EQ(reader.recordCount(), 1);
    EXPECT_EQ(reader.state(), dsEdit);
    reader.fieldByName("K_Ort")->setAsString("Ulm");
    reader.post();
    EXPECT_EQ(reader.recordCount(), 2);
    EXPECT_EQ(reader.fieldByName("K_ID")->asInteger(), 1);
    // The writer's view, untouched by the reader's edit of a field outside its order, stays as is.
    EXPECT_EQ(ids(writer), QList<int>({1, 2}));
    reader.append();
    reader.fieldByName("K_ID")->setAsInteger(3);
    addCustomer(writer, 4, 4, "Dora");
    // The pending row 3 is not counted and the writer's row 4 is not yet seen. After the post both
    // appear, and the count goes from 2 to 4.
    EXPECT_EQ(reader.recordCount(), 2);
    reader.post();
    EXPECT_EQ(reader.recordCount(), 4);
    EXPECT_EQ(ids(reader), QList<int>({1, 2, 3, 4}));
}

TEST_F(LiveTest, LookupFieldsFindRowsPostedMeanwhileWithinTheLookupTablesView)
{
    Table customers(dir.path(), "Kunden"); // stays open for the whole run, like a look-up cursor
    customers.setIndexName("K_INr");
    customers.open();
    Table orders(dir.path(), "Auftrag");
    orders.addLookupField("Kunde", ftString, 40, "A_KNr", &customers, "K_Nr", "K_Match");
    orders.open();
    orders.appendRecord({1, 7, "erster"});
    // No customer has number 7 yet, and a look-up without a hit yields null. This empty result
    // must not be remembered once the customer is posted.
    EXPECT_TRUE(orders.fieldByName("Kunde")->isNull());
    // K_ID and K_Nr differ on purpose here, 1 against 7, so a match on the wrong field would not
    // pass.
    addCustomer(writer, 1, 7, "Sieben");
    EXPECT_EQ(orders.fieldByName("Kunde")->asString(), "Sieben");
    // Also while the look-up cursor edits another row; that row and its view stay as they are.
    addCustomer(writer, 2, 2, "Zwei");
    // In K_INr order the first row is customer number 2, so the edit holds a row other than the
    // one looked up.
    customers.first();
    customers.edit();
    orders.appendRecord({2, 8, "zweiter"});
    addCustomer(writer, 3, 8, "Acht");
    EXPECT_EQ(orders.fieldByName("Kunde")->asString(), "Acht");
    EXPECT_EQ(customers.state(), dsEdit);
    customers.cancel();
    // The look-up cursor's range holds for rows posted meanwhile.
    customers.setRange({1}, {9});
    // Number 12 lies outside the range 1 to 9, so its customer stays unfound even after being
    // posted; number 5 below lies inside and is found.
    orders.appendRecord({3, 12, "dritter"});
    addCustomer(writer, 4, 12, "Zwölf");
    EXPECT_TRUE(orders.fieldByName("Kunde")->isNull());
    orders.appendRecord({4, 5, "vierter"});
    addCustomer(writer, 5, 5, "Fünf");
    EXPECT_EQ(orders.fieldByName("Kunde")->asString(), "Fünf");
}

TEST_F(LiveTest, ADetailShowsLinesPostedElsewhereForItsMaster)
{
    addCustomer(writer, 1, 10, "Anna");
    addCustomer(writer, 2, 20, "Bodo");
    Table head(dir.path(), "Kunden");
    Table lines(dir.path(), "Auftrag");
    // The detail's index starts with the field that is matched against the master's K_Nr.
    lines.setIndexName("A_IKNr");
    lines.setMasterSource(&head);
    lines.setMasterFields("K_Nr");
    head.open();
    lines.open();
    EXPECT_TRUE(lines.isEmpty());
    Table other(dir.path(), "Auftrag");
    other.open();
    other.appendRecord({1, 10, "für Anna"});
    other.appendRecord({2, 20, "für Bodo"});
    // Two lines were posted, but the master stands on number 10, so one belongs to this view.
    EXPECT_EQ(lines.recordCount(), 1);
    lines.first();
    EXPECT_EQ(lines.fieldByName("A_Text")->asString(), "für Anna");
    head.next();
    // No first() is needed: moving the master to number 20 puts the detail on the matching line.
    EXPECT_EQ(lines.fieldByName("A_Text")->asString(), "für Bodo");
}

// Whatever another cursor does, the view caught up equals a view read afresh; either by putting
// the changed rows in place or, after many changes, by reading it again.
TEST_F(LiveTest, ACaughtUpViewEqualsAFreshOne)
{
    // apply runs on the long-lived reader and on the fresh cursor alike, so a difference between
    // them can come only from catching up.
    struct Setup {
        const char* what;
        std::function<void(Table&)> apply;
    };
    const Setup setups[] = {
        {"order only", [](Table& t) { t.setIndexName("K_IMatch"); }},
        {"insertion order", [](Table& t) { t.setIndexName("K_IOrtMatch"); }},
        {"range",
            [](Table& t) {
                t.setIndexName("K_IMatch");
                t.setRange({"D"}, {"R"});
            }},
        {"filter text",
            [](Table& t) {
                t.setIndexName("K_IOrtMatch");
                t.setFilter("K_Ort = 'Bonn'");
                t.setFiltered(true);
            }},
        {"filter event",
            [](Table& t) {
                t.setIndexName("K_IMatch");
                t.onFilterRecord
                    = [](Table& r, bool& accept) { accept = r.fieldByName("K_Nr")->asInteger() % 2; };
                t.setFiltered(true);
            }},
    };
    const QStringList places = {"Bonn", "Köln", "Ulm"};
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.what);
        // Ids start at 1 again for each setup and would collide with rows left by the one before.
        writer.emptyTable();
        Table reader(dir.path(), "Kunden");
        reader.open();
        s.apply(reader);
        // The fixed seed makes a failure repeatable. The reader's settings do not influence the
        // draws, so each setup sees the same sequence of changes.
        QRandomGenerator rng(17);
        int nextId = 1;
        QList<int> present;
        for (int round = 0; round < 30; ++round) {
            // Few changes are put in place, many make the view be read again.
            const int steps = round % 5 == 4 ? 90 : 1 + int(rng.bounded(6));
            for (int i = 0; i < steps; ++i) {
                // 0 inserts, 1 changes K_Match, 2 changes K_Ort, 3 deletes. Below five rows it
                // always inserts, so a row to change or delete is always there to be drawn.
                const int op = present.size() < 5 ? 0 : int(rng.bounded(4));
                // A letter and a number from 0 to 99, so equal keys can occur and the order among
                // them is compared too.
                const QString match
                    = QString(QChar('A' + int(rng.bounded(26)))) + QString::number(rng.bounded(100));
                if (op == 0) {
                    addCustomer(writer, nextId, nextId, match, places[int(rng.bounded(3))]);
                    present << nextId++;
                    continue;
                }
                const int id = present[int(rng.bounded(int(present.size())))];
                ASSERT_TRUE(writer.locate("K_ID", id));
                if (op == 3) {
                    writer.deleteRecord();
                    present.removeOne(id);
                    continue;
                }
                writer.edit();
                if (op == 1)
                    writer.fieldByName("K_Match")->setAsString(match);
                else
                    writer.fieldByName("K_Ort")->setAsString(places[int(rng.bounded(3))]);
                writer.post();
            }
            // Opened after the round's changes, so it has read them directly. The reader lives
            // through all 30 rounds, so an error made in one would carry into the next.
            Table fresh(dir.path(), "Kunden");
            fresh.open();
            s.apply(fresh);
            ASSERT_EQ(reader.recordCount(), fresh.recordCount()) << "round " << round;
            ASSERT_EQ(ids(reader), ids(fresh)) << "round " << round;
        }
    }
}

TEST_F(LiveTest, RollbackReadsAgainOnlyTheTablesItUndid)
{
    addCustomer(writer, 1, 1, "Anna");
    Table reader(dir.path(), "Kunden");
    reader.open();
    Table orders(dir.path(), "Auftrag");
    orders.open();
    orders.appendRecord({1, 1, "bleibt"});
    int customerLayouts = 0;
    int orderLayouts = 0;
    // Connected after the setup rows are posted, so the counters see only what the transactions
    // below cause.
    QObject::connect(&reader, &Table::layoutChanged, [&] { ++customerLayouts; });
    QObject::connect(&orders, &Table::layoutChanged, [&] { ++orderLayouts; });
    {
        Transaction tx(db);
        addCustomer(writer, 2, 2, "Bodo");
        // Puts the uncommitted row into the reader's view, so the rollback has something to take
        // back out.
        EXPECT_TRUE(reader.findKey({2}));
    }
    EXPECT_FALSE(reader.findKey({2}));
    EXPECT_EQ(reader.recordCount(), 1);
    EXPECT_GT(customerLayouts, 0);
    // The undone transaction wrote no orders, so that cursor must not be told to rebuild.
    EXPECT_EQ(orderLayouts, 0);
    // A savepoint undone inside a committed transaction undoes only its own rows.
    {
        Transaction tx(db);
        addCustomer(writer, 3, 3, "Carl");
        {
            Transaction inner(db);
            orders.appendRecord({2, 3, "weg"});
            addCustomer(writer, 4, 4, "Dora");
        }
        tx.commit();
    }
    // Row 3 came with the outer commit; row 4 and the second order went with the inner scope.
    EXPECT_EQ(ids(reader), QList<int>({1, 3}));
    EXPECT_EQ(orders.recordCount(), 1);
    // An index added in an undone transaction is gone from the catalogue this process uses.
    {
        Transaction tx(db);
        db->addIndex("Kunden", {"K_IOrt", "K_Ort", ixCaseInsensitive});
    }
    Table later(dir.path(), "Kunden");
    later.setIndexName("K_IOrt");
    // Naming the missing index is accepted while the table is closed; opening is what fails.
    EXPECT_THROW(later.open(), EDatabaseError);
}

TEST_F(LiveTest, CopiesCountersAndEmptyingReachOpenCursors)
{
    addCustomer(writer, 1, 1, "Anna");
    addCustomer(writer, 2, 2, "Bodo");
    createCustomers("Kopie.DB");
    Table copy(dir.path(), "Kopie");
    copy.open();
    // Source and target are the same database, and no cursor takes part in the writing, yet the
    // open copy must notice the two rows.
    EXPECT_EQ(db->copyRows(*db, "Kunden", "Kopie"), 2);
    EXPECT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(copy.fieldByName("K_Match")->asString(), "Anna");
    // Writes to the stored row past the cursor, so first() is needed before the new value is read.
    db->incrementCounter("Kopie", "K_Umsatz", copy.rowId(), 5);
    copy.first();
    EXPECT_DOUBLE_EQ(copy.fieldByName("K_Umsatz")->asFloat(), 5.0);
    writer.emptyTable();
    Table reader(dir.path(), "Kunden");
    reader.open();
    EXPECT_TRUE(reader.isEmpty());
    EXPECT_EQ(writer.recordCount(), 0);
}

// An edit inside a transaction may start from the row the cursor read in it only while nothing
// wrote the row since; every other way the row changes is read again.
TEST_F(LiveTest, AnEditStartsFromTheRowAsStoredNow)
{
    addCustomer(writer, 1, 1, "Anna");
    Table reader(dir.path(), "Kunden");
    reader.open();
    const auto otherProgram = [&] { otherProgramRuns("UPDATE \"Kunden\" SET \"K_Match\" = 'Zweit'"); };
    struct Case {
        const char* what;
        std::function<void()> beforeTx; // runs after the reader read the row
        std::function<void()> inTx; // runs inside the transaction of the edit
        const char* expected;
    };
    const Case cases[] = {
        {"another program before the transaction", otherProgram, {}, "Zweit"},
        {"another cursor in the transaction", {},
            [&] {
                // Reads the row inside the transaction, so the cursor holds a copy that would be
                // reusable if the write below did not follow.
                reader.first();
                ASSERT_TRUE(writer.locate("K_ID", 1));
                writer.edit();
                writer.fieldByName("K_Match")->setAsString("Zweit");
                writer.post();
            },
            "Zweit"},
        {"a bulk update in the transaction", {},
            [&] {
                reader.first();
                BulkRows(dir.path(), "Kunden").updateRows({reader.rowId()}, "K_Match", "Zweit");
            },
            "Zweit"},
        {"a savepoint undone after the read", {},
            [&] {
                // Left without commit, so it is undone when the lambda returns. The reader has by
                // then read "Zweit", a value that no longer exists, and the edit must show "Anna"
                // again.
                Transaction inner(db);
                ASSERT_TRUE(writer.locate("K_ID", 1));
                writer.edit();
                writer.fieldByName("K_Match")->setAsString("Zweit");
                writer.post();
                reader.first();
            },
            "Anna"},
        {"nothing written since the read", {}, [&] { reader.first(); }, "Anna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the row for the next case, since the other program's write is committed and
        // outlives the rollback of tx.
        writerSetsFirstMatch("Anna");
        reader.first();
        // Unused steps are empty functions, and calling one would throw.
        if (c.beforeTx)
            c.beforeTx();
        Transaction tx(db);
        if (c.inTx)
            c.inTx();
        reader.edit();
        EXPECT_EQ(reader.fieldByName("K_Match")->asString(), c.expected);
        reader.cancel();
    }
}

// Rows read ahead for a run serve it only while they are as stored: a row this program writes
// since, and every row once another program has committed, are read again.
TEST_F(LiveTest, RowsReadAheadAreReadAgainOnceWrittenSince)
{
    addCustomer(writer, 1, 1, "Anna");
    addCustomer(writer, 2, 2, "Bert");
    Table reader(dir.path(), "Kunden");
    reader.open();
    const auto otherProgram
        = [&] { otherProgramRuns("UPDATE \"Kunden\" SET \"K_Match\" = 'Zweit' WHERE \"K_ID\" = 1"); };
    const auto writeHere = [&] { writerSetsFirstMatch("Zweit"); };
    struct Case {
        const char* what;
        std::function<void()> change; // after the read ahead, before the transaction of the edit
        const char* expected;
    };
    const Case cases[] = {
        {"another program", otherProgram, "Zweit"},
        {"another program between two transactions of the run",
            [&] {
                {
                    // Uses the rows read ahead within a transaction and ends it. The other program
                    // then commits before the next transaction, which must notice that.
                    Transaction earlier(db);
                    reader.last();
                    earlier.commit();
                }
                otherProgram();
            },
            "Zweit"},
        {"another cursor of this program", writeHere, "Zweit"},
        {"a bulk update",
            [&] { BulkRows(dir.path(), "Kunden").updateRows({reader.rowId()}, "K_Match", "Zweit"); },
            "Zweit"},
        {"nothing", {}, "Anna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writerSetsFirstMatch("Anna");
        // Starts each case from a view read anew, whatever the previous one changed or read ahead.
        reader.refresh();
        reader.first();
        const qint64 first = reader.rowId();
        reader.last();
        reader.readAhead({first, reader.rowId()});
        if (c.change) {
            // Leaves the reader on row 1, which is the row the bulk update takes from rowId().
            reader.first();
            c.change();
        }
        Transaction tx(db);
        // Steps away and back so that row 1 is fetched again inside the transaction instead of
        // being left over as the current row.
        reader.last();
        reader.first();
        EXPECT_EQ(reader.fieldByName("K_Match")->asString(), c.expected);
        // Checked before and after edit(), because both showing the row and starting the edit may
        // draw on the rows read ahead.
        reader.edit();
        EXPECT_EQ(reader.fieldByName("K_Match")->asString(), c.expected);
        reader.cancel();
    }
    reader.readAhead({});
}
