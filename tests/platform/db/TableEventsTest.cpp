// Editing through a Table: events, aborts, cursors, signals and grid rows.
#include "EngineFixture.h"
#include "platform/db/table/BulkRows.h"
#include "platform/db/table/TableWriteWatch.h"

namespace
{
// Counts the emissions of one signal.
struct SignalCount {
    // The lambda takes no arguments, which Qt allows for a signal with any parameters, so one type
    // counts fieldChanged, layoutChanged and currentChanged alike. It captures this, so a
    // connected counter must not be copied or moved.
    template <typename Signal> SignalCount(Table* t, Signal signal)
    {
        QObject::connect(t, signal, t, [this] { ++count; });
    }
    int count = 0;
};
} // namespace

TEST_F(EngineTest, BeforePostAbortWritesNoRow)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    QStringList trail;
    t.beforeInsert = [&](Table&) { trail << "beforeInsert"; };
    t.onNewRecord = [&](Table& table) {
        trail << "onNewRecord";
        table.fieldByName("K_Ort")->setAsString("Bonn");
    };
    t.afterInsert = [&](Table&) { trail << "afterInsert"; };
    t.beforePost = [&](Table& table) {
        trail << "beforePost";
        // K_Match is still null at the first post, as only K_Ort and K_ID were set, so the abort
        // comes before anything is written and afterPost never enters the trail.
        if (table.fieldByName("K_Match")->isNull())
            throw EAbort();
    };
    t.afterPost = [&](Table&) { trail << "afterPost"; };
    t.append();
    EXPECT_FALSE(t.isModified()); // the new-record defaults do not count as a change
    t.fieldByName("K_ID")->setAsInteger(1);
    EXPECT_THROW(t.post(), EAbort);
    // The aborted post leaves the row pending, so the user could still complete it. A second
    // cursor, reading what is stored, must count 0 rows.
    EXPECT_EQ(t.state(), dsInsert);
    Table other(dir.path(), "Kunden");
    other.open();
    EXPECT_EQ(other.recordCount(), 0);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(trail, QStringList({"beforeInsert", "onNewRecord", "afterInsert", "beforePost"}));

    // An abort in BeforeInsert leaves the table browsing where it was.
    t.beforePost = nullptr;
    addCustomer(t, 1, 1, "A");
    t.beforeInsert = [](Table&) { throw EAbort(); };
    EXPECT_THROW(t.append(), EAbort);
    EXPECT_EQ(t.state(), dsBrowse);
    EXPECT_EQ(t.fieldByName("K_Match")->asString(), "A");
}

TEST_F(EngineTest, OnChangeFiresAlsoForTheSameValueAndOnValidateCanRefuse)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 10, "A");
    int changes = 0;
    // Counts the table's own signal beside the field's onChange handler; both must report each
    // assignment.
    SignalCount fieldSpy(&t, &Table::fieldChanged);
    Field* nr = t.fieldByName("K_Nr");
    nr->onChange = [&](Field& f) {
        ++changes;
        EXPECT_EQ(f.asInteger(), 10);
    };
    t.edit();
    nr->setAsInteger(10);
    nr->setAsInteger(10);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(fieldSpy.count, 2);
    EXPECT_TRUE(t.isModified());
    nr->onValidate = [](Field& f) {
        if (f.asInteger() < 0)
            throw EDatabaseError("Nummer negativ");
    };
    // The validator reads the new value through the field, so it sees -5. Its exception puts 10
    // back and keeps onChange from running, hence changes stays at 2.
    EXPECT_THROW(nr->setAsInteger(-5), EDatabaseError);
    EXPECT_EQ(nr->asInteger(), 10);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(nr->oldValue().toInt(), 10);
    t.post();
}

TEST_F(EngineTest, PostPlacesTheRowByTheCurrentOrder)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.setIndexName("K_IMatch");
    t.open();
    addCustomer(t, 1, 1, "Berta");
    addCustomer(t, 2, 2, "Anton");
    addCustomer(t, 3, 3, "Cäsar");
    // Record numbers start at 1 and follow the active index: Anton, Berta, Cäsar puts the row just
    // added at 3.
    EXPECT_EQ(t.recNo(), 3);
    t.findKey({"Anton"});
    const TBookmark anton = t.getBookmark();
    t.edit();
    // Changing the indexed field moves this row from place 1 to place 3, and the cursor goes with
    // it.
    t.fieldByName("K_Match")->setAsString("Dora");
    t.post();
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_EQ(column(t, "K_Match"), QStringList({"Berta", "Cäsar", "Dora"}));
    // The bookmark was taken while the row was still Anton at place 1. It must find the same row,
    // K_ID 2, after both key and place have changed.
    EXPECT_TRUE(t.gotoBookmark(anton));
    EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), 2);
    // Editing another field keeps the row where it is; the cursor moves on after a delete.
    t.first();
    t.edit();
    t.fieldByName("K_Ort")->setAsString("Ulm");
    t.next(); // stores the pending change
    EXPECT_EQ(t.recNo(), 2);
    t.prior();
    EXPECT_EQ(t.fieldByName("K_Ort")->asString(), "Ulm");
    // The cursor is on Berta at place 1, so after the delete the following row, Cäsar, becomes
    // current.
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName("K_Match")->asString(), "Cäsar");
    // A bookmark without a row gives false, not an exception.
    EXPECT_FALSE(t.gotoBookmark(anton + 100));
}

TEST_F(EngineTest, NavigationFlagsFollowTheOldEngine)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    // An empty table is at both ends at once and has no record number, which reads as -1.
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), -1);
    for (int i = 1; i <= 3; ++i)
        addCustomer(t, i, i, QString("K%1").arg(i));
    t.first();
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    int visited = 0;
    // eof() turns true only when next() fails to go past the last row, not on reaching it;
    // otherwise this loop would miss the third row. The cursor then still stands on record 3.
    while (!t.eof()) {
        ++visited;
        t.next();
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(t.recNo(), 3);
    // The result is the distance really moved: from record 3 only two steps back are possible, so
    // -5 gives -2 and sets bof.
    EXPECT_EQ(t.moveBy(-5), -2);
    EXPECT_TRUE(t.bof());
    t.setRecNo(2);
    EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), 2);
    t.last();
    EXPECT_TRUE(t.eof());
    t.append();
    // A row being appended has no record number until it is posted.
    EXPECT_EQ(t.recNo(), -1);
    t.next(); // nothing changed: the new row is dropped
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(EngineTest, ReadOnlyTablesAndClosedTablesRefuse)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 1, "A");
    // Takes effect on the open table at once, for edit, append and delete alike.
    t.setReadOnly(true);
    EXPECT_THROW(t.edit(), EDatabaseError);
    EXPECT_THROW(t.append(), EDatabaseError);
    EXPECT_THROW(t.deleteRecord(), EDatabaseError);
    t.close();
    EXPECT_THROW(t.first(), EDatabaseError);
    Table missing(dir.path(), "Fehlt.DB");
    // Caught by hand instead of with EXPECT_THROW because the error code matters: a missing table
    // and an unknown database must be told apart.
    try {
        missing.open();
        ADD_FAILURE() << "opened a missing table";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::TableNotFound);
    }
    Table unknown("KeinAlias", "Kunden");
    try {
        unknown.open();
        ADD_FAILURE() << "opened an unknown database";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::DatabaseNotFound);
    }
}

TEST_F(EngineTest, GridRowsShowTheRowBeingInsertedWithoutMovingTheCursor)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    for (int i = 1; i <= 5; ++i)
        addCustomer(t, i, i, QString("K%1").arg(i));
    t.setRecNo(2);
    const int col = t.fieldByName("K_Match")->index();
    EXPECT_EQ(t.rowCount(), 5);
    // Grid rows count from 0 and record numbers from 1, so row 4 is record 5. Reading it must
    // leave the cursor on record 2.
    EXPECT_EQ(t.valueAt(4, col).toString(), "K5");
    EXPECT_EQ(t.displayTextAt(0, col), "K1");
    EXPECT_EQ(t.recNo(), 2);
    SignalCount layout(&t, &Table::layoutChanged);
    t.insert();
    EXPECT_EQ(layout.count, 1);
    t.fieldByName("K_Match")->setAsString("Neu");
    // The pending row takes the cursor's place, grid row 1, and pushes K2 down to row 2. It counts
    // as a sixth row until cancel() removes it.
    EXPECT_EQ(t.rowCount(), 6);
    EXPECT_EQ(t.currentRow(), 1);
    EXPECT_EQ(t.valueAt(1, col).toString(), "Neu");
    EXPECT_EQ(t.valueAt(2, col).toString(), "K2");
    t.cancel();
    EXPECT_EQ(t.rowCount(), 5);
    // Controls switched off get one notice at the end.
    SignalCount current(&t, &Table::currentChanged);
    t.disableControls();
    // Walks over all rows, which moves the cursor several times, yet the signal must wait for
    // enableControls() and then come once.
    for (t.first(); !t.eof(); t.next()) { }
    EXPECT_EQ(current.count, 0);
    t.enableControls();
    EXPECT_EQ(current.count, 1);
}

TEST_F(EngineTest, LocateAndLookupDoNotNeedAnIndex)
{
    createCustomers();
    Table t(dir.path(), "Kunden");
    t.open();
    addCustomer(t, 1, 1, "Meier", "Bonn");
    addCustomer(t, 2, 2, "Meyer", "Köln");
    addCustomer(t, 3, 3, "Meier", "Köln");
    // The values pair with the field names in order. Row 1 matches only the name and row 2 only
    // the town, so the search must test both to reach row 3.
    EXPECT_TRUE(t.locate("K_Match;K_Ort", {"Meier", "Köln"}));
    EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), 3);
    // The comparison is case-sensitive, and a failed search leaves the cursor where it was.
    EXPECT_FALSE(t.locate("K_Match", QString("meier")));
    EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), 3);
    EXPECT_TRUE(t.locate("K_Nr", QString("2")));
    // Rows 2 and 3 are both in Köln; the first one supplies the result. Unlike locate(), lookup()
    // does not move the cursor, and without a match it returns an invalid QVariant.
    EXPECT_EQ(t.lookup("K_Ort", {"Köln"}, "K_Match").toString(), "Meyer");
    EXPECT_EQ(t.lookup("K_Ort", {"Ulm"}, "K_Match"), QVariant());
    EXPECT_EQ(t.fieldByName("K_ID")->asInteger(), 2);
}

// A post writes only values that differ from the stored row; one whose values are all as stored
// still finds its row deleted meanwhile.
TEST_F(EngineTest, APostOfStoredValuesStillMeetsARowDeletedMeanwhile)
{
    createCustomers();
    Table t(dir.path(), "Kunden.DB");
    t.open();
    addCustomer(t, 1, 10, "A", "Köln");
    addCustomer(t, 2, 20, "B", "Bonn");
    ASSERT_TRUE(t.locate("K_ID", 1));
    t.edit();
    // Assigns the value already stored, next to one that really changes, so the post has both
    // kinds to sort out.
    t.fieldByName("K_Ort")->setAsString("Köln");
    t.fieldByName("K_Match")->setAsString("A neu");
    t.post();
    Table check(dir.path(), "Kunden.DB");
    check.open();
    ASSERT_TRUE(check.locate("K_ID", 1));
    EXPECT_EQ(check.fieldByName("K_Match")->asString(), "A neu");
    EXPECT_EQ(check.fieldByName("K_Ort")->asString(), "Köln");

    ASSERT_TRUE(t.locate("K_ID", 2));
    t.edit();
    t.fieldByName("K_Ort")->setAsString("Bonn");
    // Removes the row behind the cursor's back while t still has it in edit. The only assignment
    // repeated the stored Bonn, so there is no changed value whose write could reveal the loss.
    BulkRows(dir.path(), "Kunden.DB").deleteRows({t.rowId()});
    try {
        t.post();
        ADD_FAILURE() << "posted a deleted row";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::RecordDeleted);
    }
}

// A table's write watch runs inside the post or delete of every cursor on that table, one made
// after the watch too, and of no other table; what it writes goes back with a refused row.
TEST_F(EngineTest, AWriteWatchFollowsEveryCursorOnItsTableInsideTheWrite)
{
    createCustomers();
    createCustomers(QStringLiteral("Lager.DB"));
    QStringList seen;
    Table a(dir.path(), "Kunden");
    a.open();
    {
        // The name differs in case and extension from the "Kunden" the cursors open with, and must
        // still mean the same table. The watch lasts until the end of this block.
        const TableWriteWatch watch(dir.path(), QStringLiteral("kunden.db"), [&](Table& t, bool deleting) {
            const QString match = t.fieldByName("K_Match")->asString();
            seen << (deleting ? QStringLiteral("-") : QStringLiteral("+")) + match;
            Table log(dir.path(), "Lager.DB");
            log.open();
            // Writes through a cursor on the other table, so the watch does not call itself. The
            // growing list gives each log row its own key: 101, 102 and so on.
            addCustomer(log, 100 + int(seen.size()), 100 + int(seen.size()), seen.last());
            // Refuses only after the log row is written, so the test can show that both rows are
            // taken back.
            if (match == QLatin1String("X"))
                throw EDatabaseError(QStringLiteral("abgelehnt"));
        });
        addCustomer(a, 1, 1, "A");
        Table b(dir.path(), "Kunden");
        b.open();
        b.first();
        b.edit();
        b.fieldByName("K_Match")->setAsString("B");
        b.post();
        // During a delete the watch can still read the row's fields, which is how "-B" gets its
        // name.
        b.deleteRecord();
        EXPECT_THROW(addCustomer(a, 2, 2, "X"), EDatabaseError);
        a.cancel();
    }
    // The watch has ended with its block, so C is stored without a trace in seen or in the log.
    addCustomer(a, 3, 3, "C");
    // "+X" stays in this list because it lives in memory, outside the undone write; the log table
    // below holds only the other three.
    EXPECT_EQ(seen, QStringList({"+A", "+B", "-B", "+X"}));
    EXPECT_EQ(column(a, "K_Match"), QStringList({"C"}));
    Table log(dir.path(), "Lager.DB");
    log.open();
    EXPECT_EQ(column(log, "K_Match"), QStringList({"+A", "+B", "-B"}));
}
