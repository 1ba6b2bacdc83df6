/*
 * Runs the row accessors and OpenStoredRows against a real table in a temporary folder. The
 * fixture creates and fills that table before each test and closes the database afterwards, so no
 * test sees another's writes. Reads and writes are listed as cases holding a function, which one
 * loop applies to an open table that has been moved to the right row. Writes happen between edit
 * and post or cancel and are read back while the edit is still open. OpenStoredRows gets a closed
 * table and must open it just when its values could match a stored row.
 */
#include "core/data/RowValues.h"

#include "core/data/CommonDB.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "support/TempDir.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

namespace
{

const QString kRowTable = QStringLiteral("Zeile.DB");

// One table with a field of each kind; row 1 holds values, row 2 zeros, row 3 only its key.
class RowValuesTest : public ::testing::Test
{
protected:
    // The filling table is local and gone before the test body starts; each test opens its own on
    // the same folder and sees the three posted rows.
    void SetUp() override
    {
        TTableDef def;
        def.name = kRowTable;
        // appendRecord takes its values in this order, so a field added in the middle shifts the
        // meaning of all three rows below.
        def.fields = {{"ID", ftInteger, 0}, {"NR", ftInteger, 0}, {"NAME", ftString, 20},
            {"FLAG", ftBoolean, 0}, {"DATUM", ftDate, 0}, {"BETRAG", ftCurrency, 0}, {"MENGE", ftFloat, 0}};
        // ID is the unique primary key, so locating by ID 1, 2 or 3 lands on one known row.
        def.indexes = {{"", "ID", ixPrimary | ixUnique}};
        Session::instance().database(dir.path())->createTable(def);
        Table t(dir.path(), kRowTable);
        t.open();
        // 29 February checks that a leap day survives storing and reading.
        t.appendRecord({1, 5, QStringLiteral("Haus"), true, QDate(2024, 2, 29), 12.5, 0.25});
        // NAME and DATUM are null here as well; the stored zeros are NR, FLAG, BETRAG and MENGE.
        t.appendRecord({2, 0, QVariant(), false, QVariant(), 0.0, 0.0});
        // The values left out stay null, which is what the null cases read from row 3.
        t.appendRecord({3});
    }
    // TearDown runs before the member dir is destroyed, so the database is closed while its folder
    // still exists.
    void TearDown() override { Session::instance().closeDatabase(dir.path()); }

    TempDir dir;
};

} // namespace

// A missing field and a null read as the default (given or the type's own); a stored value wins
// over the default, also a stored 0 or false.
TEST_F(RowValuesTest, ReadsGiveTheDefaultForMissingFieldsAndNulls)
{
    using RowValue::Bool;
    using RowValue::Float;
    using RowValue::Int;
    using RowValue::Str;
    // Defaults differ from what is stored: NR holds 0 in row 2 and the default is 7, so a reader
    // that took 0 for empty would return 7 and fail.
    const struct {
        const char* what;
        int row;
        // Some cases pass the table itself and some its address, so both ways of calling the
        // readers are covered.
        std::function<QVariant(const Table&)> read;
        // Held as a QVariant so that numbers, texts, dates and flags fit one list and one
        // comparison.
        QVariant expected;
    } cases[] = {
        {"int stored", 1, [](const Table& t) { return Int(t, "NR", 7); }, 5},
        {"int stored 0", 2, [](const Table& t) { return Int(t, "NR", 7); }, 0},
        {"int null", 3, [](const Table& t) { return Int(t, "NR", 7); }, 7},
        {"int missing", 1, [](const Table& t) { return Int(&t, "FEHLT", 7); }, 7},
        {"int missing, no default", 1, [](const Table& t) { return Int(t, "FEHLT"); }, 0},
        {"float stored 0", 2, [](const Table& t) { return Float(t, "MENGE", 7.5); }, 0.0},
        {"float null", 3, [](const Table& t) { return Float(&t, "MENGE", 7.5); }, 7.5},
        {"float missing", 1, [](const Table& t) { return Float(t, "FEHLT"); }, 0.0},
        {"text stored", 1, [](const Table& t) { return Str(t, "NAME", QStringLiteral("leer")); },
            QStringLiteral("Haus")},
        {"text null", 3, [](const Table& t) { return Str(t, "NAME", QStringLiteral("leer")); },
            QStringLiteral("leer")},
        {"text missing", 1, [](const Table& t) { return Str(&t, "FEHLT"); }, QString()},
        {"flag stored false", 2, [](const Table& t) { return Bool(t, "FLAG", true); }, false},
        {"flag null", 3, [](const Table& t) { return Bool(t, "FLAG", true); }, true},
        {"flag missing", 1, [](const Table& t) { return Bool(&t, "FEHLT"); }, false},
        {"date stored", 1, [](const Table& t) { return RowValue::Date(t, "DATUM"); }, QDate(2024, 2, 29)},
        {"date null", 3, [](const Table& t) { return RowValue::Date(&t, "DATUM"); }, QDate()},
        {"date missing", 1, [](const Table& t) { return RowValue::Date(t, "FEHLT"); }, QDate()},
        {"value missing", 1, [](const Table& t) { return RowValue::Value(t, "FEHLT"); }, QVariant()},
        {"null: stored 0", 2, [](const Table& t) { return RowValue::IsNull(t, "NR"); }, false},
        {"null: empty", 3, [](const Table& t) { return RowValue::IsNull(t, "NR"); }, true},
        {"null: missing", 1, [](const Table& t) { return RowValue::IsNull(t, "FEHLT"); }, true},
    };
    Table t(dir.path(), kRowTable);
    t.open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case names its row, so the cursor is moved anew every time; if the row is not found
        // the test stops, as the read would be about some other row.
        ASSERT_TRUE(t.locate(QStringLiteral("ID"), c.row));
        EXPECT_EQ(c.read(t), c.expected);
    }
    // A null table pointer counts like a missing field and gives the default. The cast makes the
    // argument a table pointer, so the pointer form is the one called.
    EXPECT_EQ(Int(static_cast<const Table*>(nullptr), "NR", 3), 3);
}

// SetMoney stores the cent-rounded amount, SetFloat the value as given; an invalid date empties
// the field.
TEST_F(RowValuesTest, WritesRoundOnlyMoney)
{
    Table t(dir.path(), kRowTable);
    t.open();
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), 3));
    // One edit spans all cases, so each write lands in the same open row and later cases build on
    // earlier ones.
    t.edit();
    // Order matters: row 3 starts out empty, so "no date" proves something only after "date" has
    // filled DATUM, and "clear" only after "int" has filled NR. Halves round away from zero: 2.345
    // becomes 2.35 and -0.125 becomes -0.13, while 19.9944 goes down to 19.99.
    const struct {
        const char* what;
        std::function<void(Table&)> write;
        const char* field;
        // An invalid QVariant stands for a field that must be empty after the write.
        QVariant stored;
    } cases[] = {
        {"money up", [](Table& r) { RowValue::SetMoney(r, "BETRAG", 2.345); }, "BETRAG", 2.35},
        {"money negative", [](Table& r) { RowValue::SetMoney(r, "BETRAG", -0.125); }, "BETRAG", -0.13},
        {"money down", [](Table& r) { RowValue::SetMoney(r, "BETRAG", 19.9944); }, "BETRAG", 19.99},
        {"float as given", [](Table& r) { RowValue::SetFloat(r, "MENGE", 2.345); }, "MENGE", 2.345},
        {"int", [](Table& r) { RowValue::SetInt(r, "NR", 42); }, "NR", 42},
        {"text", [](Table& r) { RowValue::SetStr(r, "NAME", QStringLiteral("Hof")); }, "NAME",
            QStringLiteral("Hof")},
        {"value", [](Table& r) { RowValue::Set(r, "FLAG", false); }, "FLAG", false},
        {"date", [](Table& r) { RowValue::SetDate(r, "DATUM", QDate(2023, 1, 31)); }, "DATUM",
            QDate(2023, 1, 31)},
        {"no date", [](Table& r) { RowValue::SetDate(r, "DATUM", QDate()); }, "DATUM", QVariant()},
        {"clear", [](Table& r) { RowValue::Clear(r, "NR"); }, "NR", QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(t);
        // Read before post, so this checks the row being edited and not yet the stored one.
        const QVariant got = RowValue::Value(t, c.field);
        // Emptiness is asked with isNull, so a null that carries the field's type passes too;
        // comparing with an invalid QVariant would be stricter than meant.
        if (!c.stored.isValid()) {
            EXPECT_TRUE(got.isNull());
        } else if (c.stored.typeId() == QMetaType::Double) {
            // Amounts such as 2.35 have no exact binary form, hence a tolerance far below a cent.
            EXPECT_NEAR(got.toDouble(), c.stored.toDouble(), 1e-9);
        } else {
            EXPECT_EQ(got, c.stored);
        }
    }
    t.post();
    // The last of the three money cases wrote 19.9944, so that rounded amount must have survived
    // the post. A new BETRAG case after it would change the expected number.
    EXPECT_NEAR(RowValue::Float(t, "BETRAG"), 19.99, 1e-9);
}

// Writes need the field and fail with the engine's message; only SetFloatIfPresent passes over a
// field the table lacks.
TEST_F(RowValuesTest, WritesToAMissingFieldThrowUnlessToleratedOnPurpose)
{
    Table t(dir.path(), kRowTable);
    t.open();
    t.first();
    // The row is in edit state before the writes, so the missing field is the one thing left to
    // fail on.
    t.edit();
    const std::function<void()> writes[] = {
        [&] { RowValue::SetInt(t, "FEHLT", 1); },
        [&] { RowValue::SetFloat(t, "FEHLT", 1); },
        [&] { RowValue::SetMoney(t, "FEHLT", 1); },
        [&] { RowValue::SetStr(t, "FEHLT", QStringLiteral("x")); },
        [&] { RowValue::Set(t, "FEHLT", 1); },
        [&] { RowValue::SetDate(t, "FEHLT", QDate(2024, 1, 1)); },
        [&] { RowValue::Clear(t, "FEHLT"); },
    };
    // Caught by hand since the message is checked as well as the type: it must name the field.
    // Another exception type leaves the loop and fails the test.
    for (const auto& write : writes) {
        try {
            write();
            // Records the failure without throwing, so the remaining writers are still tried.
            ADD_FAILURE() << "no error for a missing field";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("FEHLT"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("nicht gefunden"))) << e.message().toStdString();
        }
    }
    EXPECT_NO_THROW(RowValue::SetFloatIfPresent(t, "FEHLT", 1));
    // With a field that exists the tolerant writer must really store, otherwise one that did
    // nothing at all would pass the line above.
    RowValue::SetFloatIfPresent(t, "MENGE", 3.5);
    EXPECT_DOUBLE_EQ(RowValue::Float(t, "MENGE"), 3.5);
    // Ends the edit without storing 3.5.
    t.cancel();
}

// A value no stored row can hold (null above all) opens nothing instead of every row.
TEST_F(RowValuesTest, OpenStoredRowsMatchesAllValuesAndNeverANullKey)
{
    // Fields and values pair up by position. A search that ran and found nothing (opened, 0 rows,
    // as for 5 with "Hof") is kept apart from one that was not made at all (not opened).
    const struct {
        const char* what;
        QStringList fields;
        QVariantList values;
        bool opened;
        int rows;
    } cases[] = {
        {"one field", {QStringLiteral("NR")}, {5}, true, 1},
        {"two fields", {QStringLiteral("NR"), QStringLiteral("NAME")}, {5, QStringLiteral("Haus")}, true, 1},
        {"second differs", {QStringLiteral("NR"), QStringLiteral("NAME")}, {5, QStringLiteral("Hof")}, true,
            0},
        {"null key", {QStringLiteral("NR")}, {QVariant()}, false, 0},
        {"empty text", {QStringLiteral("NAME")}, {QString()}, false, 0},
        {"null second key", {QStringLiteral("NR"), QStringLiteral("NAME")}, {5, QVariant()}, false, 0},
        {"missing value", {QStringLiteral("NR")}, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table per case starts closed, so isActive tells what this call did and not an
        // earlier one.
        Table t(dir.path(), kRowTable);
        EXPECT_EQ(OpenStoredRows(t, c.fields, c.values), c.opened);
        EXPECT_EQ(t.isActive(), c.opened);
        // Rows are counted just for an opened table, as a closed one has none to count.
        if (c.opened) {
            EXPECT_EQ(t.recordCount(), c.rows);
        }
    }
    Table t(dir.path(), kRowTable);
    // An unknown field name is an error, unlike an unusable value, which merely leaves the table
    // closed.
    EXPECT_THROW(OpenStoredRows(t, {QStringLiteral("FEHLT")}, {1}), EDatabaseError);
}
