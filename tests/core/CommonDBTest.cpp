/*
 * Checks the shared table routines: reading fields with defaults, finding free numbers, testing
 * for duplicates, counting, deleting and replacing rows, building filter texts and writing while a
 * table scrolls. The fixture creates one empty table in a fresh folder, and each test adds the
 * rows it needs. Most routines take the database and table name and are checked by counting or
 * reading the rows afterwards. Those that write on scroll work on the open table itself, so its
 * state and current row matter too. Scripted message boxes show whether a routine reported
 * anything.
 */
#include "core/data/CommonDB.h"

#include "platform/db/locks/LockManager.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "support/TempDir.h"

#include <QDate>

#include <gtest/gtest.h>

namespace
{

const QString kTable = QStringLiteral("Probe.DB");

// One table with a key, a number, a text, a flag and a date, on a database in a fresh folder.
class CommonDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TTableDef def;
        def.name = kTable;
        def.fields = {{"ID", ftInteger, 0}, {"NR", ftInteger, 0}, {"NAME", ftString, 20},
            {"FLAG", ftBoolean, 0}, {"DATUM", ftDate, 0}, {"BETRAG", ftCurrency, 0}};
        def.indexes = {{"", "ID", ixPrimary | ixUnique}, {"I_Nr", "NR", ixCaseInsensitive}};
        Session::instance().database(db())->createTable(def);
    }
    // Closes the database while its folder still exists; the folder goes only with the fixture's
    // members.
    void TearDown() override { Session::instance().closeDatabase(db()); }

    QString db() const { return dir.path(); }

    // Rows of (ID, NR, NAME); a null QVariant leaves the field empty.
    void addRows(const QList<QVariantList>& rows)
    {
        // A separate table object, so filling rows does not move the cursor of a table the test
        // has open. A row may be shorter than the field list; its remaining fields stay empty.
        Table t(db(), kTable);
        t.open();
        for (const QVariantList& r : rows)
            t.appendRecord(r);
    }

    // The names come in ID order, since no other index is set. An empty name appears as an empty
    // string.
    QStringList names()
    {
        Table t(db(), kTable);
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName(QStringLiteral("NAME"))->asString();
        return out;
    }

    TempDir dir;
    ScopedMessageScript boxes;
};

} // namespace

TEST_F(CommonDBTest, FieldReadersGiveTheDefaultOnlyForAbsentOrEmptyFields)
{
    // Row 1 stores 0 and false, which must win over the defaults 7 and true. Row 2 leaves NR and
    // FLAG empty, so there the defaults count.
    addRows({{1, 0, QVariant(), false}, {2, QVariant(), "x", QVariant()}});
    Table t(db(), kTable);
    t.open();
    EXPECT_EQ(FieldAsIntDef(t.findField(QStringLiteral("NR")), 7), 0); // 0 stored
    EXPECT_EQ(
        FieldAsStrDef(t.findField(QStringLiteral("NAME")), QStringLiteral("leer")), QStringLiteral("leer"));
    EXPECT_FALSE(FieldAsBoolDef(t.findField(QStringLiteral("FLAG")), true));
    EXPECT_EQ(FieldAsIntDef(t.findField(QStringLiteral("GIBTSNICHT")), 7), 7);
    EXPECT_EQ(FieldAsIntDef(nullptr, 7), 7);
    EXPECT_DOUBLE_EQ(FieldAsDateDef(&t, QStringLiteral("DATUM"), 3.0), 3.0);
    t.next();
    // The readers also take a table and a field name instead of the field.
    EXPECT_EQ(FieldAsIntDef(&t, QStringLiteral("NR"), 7), 7);
    EXPECT_TRUE(FieldAsBoolDef(&t, QStringLiteral("FLAG"), true));
    EXPECT_DOUBLE_EQ(FieldAsFloatDef(&t, QStringLiteral("ID"), 0), 2.0);
}

TEST_F(CommonDBTest, FirstFreeNumberFillsTheLowestGapFromTheStart)
{
    EXPECT_EQ(FirstFreeNumber(db(), kTable, QStringLiteral("NR"), 1), 1); // empty table
    // The numbers in use are 1, 2, 4 twice and 9; the empty one counts for nothing. From 1 the
    // search passes 1 and 2 and returns 3; from 4 it steps over both fours and returns 5.
    addRows({{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, QVariant()}, {6, 9}});
    struct Case {
        int start;
        int expected;
    };
    // A free start comes back unchanged, also a negative one or one above the highest number: -2
    // and 100.
    for (const Case c :
        {Case{1, 3}, Case{3, 3}, Case{4, 5}, Case{5, 5}, Case{9, 10}, Case{-2, -2}, Case{100, 100}})
        EXPECT_EQ(FirstFreeNumber(db(), kTable, QStringLiteral("NR"), c.start), c.expected) << c.start;
}

TEST_F(CommonDBTest, NextFreeIdNeverReusesGaps)
{
    EXPECT_EQ(NextFreeID(db(), kTable, QStringLiteral("ID")), 1);
    addRows({{1}, {2}, {7}});
    // One above the highest ID, 7; the gap from 3 to 6 is left alone.
    EXPECT_EQ(NextFreeID(db(), kTable, QStringLiteral("ID")), 8);
    // Handed out once, never again, also when the row was not stored or the highest is deleted.
    EXPECT_EQ(NextFreeID(db(), kTable, QStringLiteral("ID")), 9);
    EXPECT_EQ(DeleteRecordsWhere(db(), kTable, QStringLiteral("ID"), 7), 1);
    Table t(db(), kTable);
    // After the delete the highest stored ID is 2, yet 10 follows the 9 handed out before. The
    // call with a table object, not even opened here, continues the same count.
    EXPECT_EQ(NextFreeID(t, QStringLiteral("ID")), 10);
}

TEST_F(CommonDBTest, IsDuplicateNumberLooksAtEveryHolderOfTheNumber)
{
    addRows({{1, 10}, {2, 20}, {3, 30}, {4, 30}});
    EXPECT_FALSE(IsDuplicateNumber(db(), kTable, QStringLiteral("NR"), QStringLiteral("ID"), 10, 1)); // own
    // The last argument is the ID of the record being checked: 20 belongs to ID 2, so for record 1
    // it is taken.
    EXPECT_TRUE(IsDuplicateNumber(db(), kTable, QStringLiteral("NR"), QStringLiteral("ID"), 20, 1));
    EXPECT_FALSE(IsDuplicateNumber(db(), kTable, QStringLiteral("NR"), QStringLiteral("ID"), 40, 1));
    // Held by the record itself and by another one: a duplicate, whichever comes first.
    EXPECT_TRUE(IsDuplicateNumber(db(), kTable, QStringLiteral("NR"), QStringLiteral("ID"), 30, 3));
}

TEST_F(CommonDBTest, WhereRoutinesCompareExactlyAndKeepQuotesInValues)
{
    // The value in row 7 would end its constant if pasted in unchanged: NAME='x' OR NAME<>'' also
    // matches the other rows that have a name. The expected count of 1 rules that out.
    addRows({{1, 1, "O'Brien"}, {2, 2, "O'Brien"}, {3, 3, "o'brien"}, {4, 4, "Müller*"}, {5, 5, "Müllerei"},
        {6, 6, QVariant()}, {7, 7, "x' OR NAME<>'"}});
    struct Case {
        QVariant value;
        int count;
    };
    const Case cases[] = {
        {"O'Brien", 2}, // with case
        {"Müller*", 1}, // a star is no prefix here
        {"Müller", 0},
        {"x' OR NAME<>'", 1}, // a quote cannot end the constant
        {"", 0}, // an empty field never matches
        {QVariant(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NAME"), c.value), c.count)
            << c.value.toString().toStdString();
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NR"), 5), 1);
    // A text that reads as a whole number matches an integer field, while 5.5 below is not rounded
    // and matches nothing.
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NR"), QStringLiteral("5")), 1);
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NR"), 5.5), 0);
    // An unknown field throws; a count of 0 would look like a valid answer.
    EXPECT_THROW(CountRecordsWhere(db(), kTable, QStringLiteral("FEHLT"), 1), EDatabaseError);

    EXPECT_EQ(DeleteRecordsWhere(db(), kTable, QStringLiteral("NAME"), QStringLiteral("O'Brien")), 2);
    EXPECT_EQ(DeleteRecordsWhere(db(), kTable, QStringLiteral("NAME"), QStringLiteral("Müller*")), 1);
    // Left are IDs 3, 5, 6 and 7: the name in lower case, the one that only begins with Müller,
    // the empty one and the one with quotes.
    EXPECT_EQ(names(), (QStringList{"o'brien", "Müllerei", "", "x' OR NAME<>'"}));
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(CommonDBTest, ReplaceAndSetFieldRewriteOnlyTheRowsMeant)
{
    addRows({{1, 10, "a"}, {2, 10, "b"}, {3, 11, "c"}, {4, QVariant(), "d"}});
    // Old and new value are the same, so no row counts as changed although two hold 10.
    EXPECT_EQ(ReplaceFieldValue(db(), kTable, QStringLiteral("NR"), 10, 10), 0);
    EXPECT_EQ(ReplaceFieldValue(db(), kTable, QStringLiteral("NR"), 10, 12), 2);
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NR"), 12), 2);
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NR"), 10), 0);
    // Detaching from a deleted master: the new value 0; empty fields stay empty.
    EXPECT_EQ(ReplaceFieldValue(db(), kTable, QStringLiteral("NR"), 12, 0), 2);
    // Only the two rows just changed hold 0; the empty NR of row 4 is not taken for 0.
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NR"), 0), 2);

    // Despite the name the filter limits the rows: NR=0 holds for IDs 1 and 2. The empty filter
    // further down reaches all four.
    EXPECT_EQ(
        SetFieldAllRecords(db(), kTable, QStringLiteral("NAME"), QStringLiteral("NR=0"), QStringLiteral("z")),
        2);
    EXPECT_EQ(names(), (QStringList{"z", "z", "c", "d"}));
    EXPECT_EQ(SetFieldAllRecords(db(), kTable, QStringLiteral("FLAG"), QString(), true), 4);
    EXPECT_EQ(CountFilteredRecords(db(), kTable, QStringLiteral("FLAG=true")), 4);
}

TEST_F(CommonDBTest, DeleteFilteredRecordsCountsItsAttemptsAndReportsLockedRows)
{
    addRows({{1, 1}, {2, 1}, {3, 1}, {4, 2}});
    EXPECT_EQ(DeleteFilteredRecords(db(), kTable, QStringLiteral("NR=1")), 3);
    EXPECT_EQ(CountFilteredRecords(db(), kTable, QString()), 1);

    // A row another session edits stays; the delete is reported with the table's name.
    TempDir netdir;
    SessionRegistry::instance().start(netdir.path(), QStringLiteral("ich"));
    // A registry with an identity of its own plays a second computer, so its locks count as
    // someone else's.
    SessionRegistry::Options other;
    other.identity = {QStringLiteral("anderer-rechner"), QStringLiteral("anderer-rechner"), 4242, 0};
    SessionRegistry anna(other);
    anna.start(netdir.path(), QStringLiteral("anna"));
    LockManager annaLocks(anna);
    addRows({{5, 3}, {6, 3}});
    Table t(db(), kTable);
    t.open();
    // Record locks go by row id, so the row is looked up first to learn its id.
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), 5));
    annaLocks.lockRecord(db(), kTable, t.rowId());

    // The result counts attempts, not rows gone: 2 comes back although the locked row is still
    // there. A caller who needs to know must count again, as the next line does.
    EXPECT_EQ(DeleteRecordsWhere(db(), kTable, QStringLiteral("NR"), 3), 2);
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("NR"), 3), 1);
    // One box for the one row that could not be deleted.
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(
        boxes->last().text.startsWith(QStringLiteral("Probe.DB : Fehler!\rMessage: Datensatz ist gesperrt")))
        << boxes->last().text.toStdString();
    // A write on scroll leaves the held row alone and does not fail the scroll.
    t.refresh();
    // The table was open during the delete, so it is refreshed and the row located again before
    // the write is tried.
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), 5));
    EXPECT_FALSE(SetFieldOnScroll(t, QStringLiteral("NAME"), QStringLiteral("neu")));
    EXPECT_EQ(t.state(), dsBrowse);
    annaLocks.unlockRecord(db(), kTable, t.rowId());
    EXPECT_TRUE(SetFieldOnScroll(t, QStringLiteral("NAME"), QStringLiteral("neu")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("neu"));
    // Both sessions stop before the folder they share is removed; the global registry would
    // otherwise carry its session into the next test.
    anna.stop();
    SessionRegistry::instance().stop();
}

TEST_F(CommonDBTest, RecordExistsAndTemporaryRoutinesNeverMoveAWindowsRow)
{
    addRows({{1, 10, "Eins"}, {2, 20, "Zwei"}, {3, 30, "Drei"}});
    Table window(db(), kTable);
    window.open();
    // The window stands on ID 2. The routines below must leave it there, even while they change
    // row 3 and delete row 1.
    ASSERT_TRUE(window.locate(QStringLiteral("ID"), 2));

    EXPECT_TRUE(RecordExistsInt(db(), kTable, QStringLiteral("NR"), 20));
    EXPECT_FALSE(RecordExistsInt(db(), kTable, QStringLiteral("NR"), 21));
    EXPECT_TRUE(RecordExistsStr(db(), kTable, QStringLiteral("NAME"), QStringLiteral("Drei")));
    EXPECT_FALSE(RecordExistsStr(db(), kTable, QStringLiteral("NAME"), QStringLiteral("drei")));
    EXPECT_TRUE(RecordExistsInt2(db(), kTable, QStringLiteral("ID;NR"), 3, 30));
    // Both values must be in the same row: ID 3 and NR 20 exist, but not together.
    EXPECT_FALSE(RecordExistsInt2(db(), kTable, QStringLiteral("ID;NR"), 3, 20));
    EXPECT_EQ(ReplaceFieldValue(db(), kTable, QStringLiteral("NR"), 30, 31), 1);
    EXPECT_EQ(DeleteRecordsWhere(db(), kTable, QStringLiteral("NR"), 10), 1);
    EXPECT_EQ(window.fieldByName(QStringLiteral("ID"))->asInteger(), 2);
    window.refresh();
    EXPECT_EQ(window.fieldByName(QStringLiteral("ID"))->asInteger(), 2);

    std::unique_ptr<Table> own;
    // Fills the pointer with a new table that is already open; a missing table throws further
    // down.
    EXPECT_TRUE(CreateOpenTable(own, db(), kTable, QStringLiteral("I_Nr")));
    EXPECT_TRUE(own->isActive());
    EXPECT_THROW(CreateOpenTable(own, db(), QStringLiteral("Fehlt.DB"), QString()), EDatabaseError);
}

TEST_F(CommonDBTest, FilterTextsKeepValuesOneConstant)
{
    // An apostrophe inside the text is doubled, so the constant ends only at its last quote.
    EXPECT_EQ(QuoteFilterText(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(
        FilterEquals(QStringLiteral("NR"), ftInteger, 5), QStringLiteral("([NR] = 5 AND [NR] IS NOT NULL)"));
    // An integer field cannot hold 5.5, so the filter becomes one that matches no row, as for the
    // empty text below.
    EXPECT_EQ(FilterEquals(QStringLiteral("NR"), ftInteger, 5.5), FilterNoRow(QStringLiteral("NR")));
    EXPECT_EQ(FilterEquals(QStringLiteral("NAME"), ftString, QString()), FilterNoRow(QStringLiteral("NAME")));
    EXPECT_EQ(FilterEquals(QStringLiteral("DATUM"), ftDate, QDate(2024, 2, 29)),
        QStringLiteral("([DATUM] = '29.02.2024' AND [DATUM] IS NOT NULL)"));
    // A field name with a closing bracket would end the [NR] part early and add a condition, so it
    // is refused with an exception.
    EXPECT_THROW(FilterEquals(QStringLiteral("NR] = 1 OR [NR"), ftInteger, 1), EDatabaseError);
    // Flags and amounts as values: an empty flag is not false here.
    addRows({{1, 1, "a", false, QDate(2024, 2, 29), 12.34}, {2, 2, "b", QVariant(), QVariant(), 0.1}});
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("FLAG"), false), 1);
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("BETRAG"), 12.34), 1);
    EXPECT_EQ(CountRecordsWhere(db(), kTable, QStringLiteral("DATUM"), QDate(2024, 2, 29)), 1);
}

// A key no stored value can equal (a null key above all) selects no row: a delete given it
// touches nothing instead of the whole table.
TEST_F(CommonDBTest, KeysThatCannotMatchSelectNoRow)
{
    // Row 2 is empty apart from its ID: it is the row a null key would hit if empty were taken as
    // equal to empty.
    addRows({{1, 1, "a", true, QDate(2024, 2, 29), 1.0},
        {2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    const struct {
        const char* field;
        TFieldType type;
        QVariant key;
    } cases[] = {
        {"NR", ftInteger, QVariant()},
        {"NR", ftInteger, 1.5},
        {"NR", ftInteger, QStringLiteral("eins")},
        {"NAME", ftString, QString()},
        {"NAME", ftString, QVariant()},
        {"FLAG", ftBoolean, QVariant()},
        {"DATUM", ftDate, QDate()},
        {"BETRAG", ftCurrency, QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The result must be a condition that fails, never an empty text, because an empty filter
        // stands for all rows, as the last count here shows.
        const QString filter = FilterEquals(QString::fromLatin1(c.field), c.type, c.key);
        EXPECT_EQ(CountFilteredRecords(db(), kTable, filter), 0);
        EXPECT_EQ(DeleteFilteredRecords(db(), kTable, filter), 0);
        // The same key without a ready filter, to check that the direct route agrees.
        EXPECT_EQ(DeleteRecordsWhere(db(), kTable, QString::fromLatin1(c.field), c.key), 0);
    }
    // Both rows have outlived sixteen deletes, two for each of the eight keys.
    EXPECT_EQ(CountFilteredRecords(db(), kTable, QString()), 2);
}

TEST_F(CommonDBTest, WriteOnScrollOnlyWhereTheUserMayChangeTheRow)
{
    addRows({{1, 1, "a"}});
    Table t(db(), kTable);
    t.open();
    // Nothing to do: no write at all.
    EXPECT_FALSE(SetFieldOnScroll(t, QStringLiteral("NAME"), QStringLiteral("a")));
    t.setReadOnly(true);
    // On a table set to read-only the write is left out and false returned, without an exception.
    EXPECT_FALSE(SetFieldOnScroll(t, QStringLiteral("NAME"), QStringLiteral("b")));
    t.setReadOnly(false);
    // A rule refusing the post cancels the write; the scroll goes on.
    t.beforePost = [](Table&) { throw EDatabaseError(QStringLiteral("nein")); };
    EXPECT_FALSE(SetFieldOnScroll(t, QStringLiteral("NAME"), QStringLiteral("b")));
    // The exception from the rule does not reach the caller, and the table is back in browse state
    // with the old name.
    EXPECT_EQ(t.state(), dsBrowse);
    EXPECT_EQ(t.fieldByName(QStringLiteral("NAME"))->asString(), QStringLiteral("a"));
    // The refusing rule has to go, or it would cancel the next write too and the counter would
    // stay at 0.
    t.beforePost = nullptr;
    // The write's own post scrolls the table; the scroll rule does not write again meanwhile.
    int writes = 0;
    // first() calls this handler, whose write posts and so calls it again. The inner call returns
    // false, so the counter ends at 1 and the two do not call each other without end.
    t.afterScroll = [&](Table& self) {
        if (WriteOnScroll(self, [](Table& x) { x.fieldByName(QStringLiteral("NR"))->setAsInteger(2); }))
            ++writes;
    };
    t.first();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("NR"))->asInteger(), 2);
    // While the user edits, nothing is written behind the edit.
    t.edit();
    EXPECT_FALSE(SetFieldOnScroll(t, QStringLiteral("NAME"), QStringLiteral("c")));
    // The user's edit is still open: the refused write has neither posted nor cancelled it.
    EXPECT_EQ(t.state(), dsEdit);
    t.cancel();
}
