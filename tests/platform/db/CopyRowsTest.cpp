// The one-pass row copy against the row-by-row conversion it stands in for.
#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/store/SqlBackend.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/TableStore.h"
#include "platform/db/values/Errors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Path = CopyRowsOptions::Path;
using StoredRow = std::vector<std::string>; // stored values as "type:value"

// Works with two databases in two temporary folders: "Alt" in oldDb is the source, and the tables
// in db are the targets. Rows go in through the backend and come back out through it, so neither
// side passes through the field conversion. A difference between the copy paths therefore shows in
// the stored values themselves.
class CopyRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oldDb = Session::instance().database(oldDir.path());
        db = Session::instance().database(dir.path());
    }
    void TearDown() override { Session::instance().closeAll(); }

    // Makes the first field the primary key, so a field list has to begin with one whose values do
    // not repeat. The loops below call this again with the same name and rely on createTable
    // replacing the earlier table together with its rows.
    static void create(Database& d, const QString& name, const QVector<TFieldDef>& fields)
    {
        TTableDef def;
        def.name = name;
        def.fields = fields;
        def.indexes = {{"", fields.first().name, ixPrimary | ixUnique}};
        d.createTable(def);
    }

    // Rows as the store holds them, bypassing the field conversion.
    static void insertStored(Database& d, const QString& table, const QList<QVector<QVariant>>& rows)
    {
        // The backend takes the values by position, so a row needs one value per column in the
        // order of the table's definition.
        for (const auto& row : rows)
            d.backend().insertRow(d.store(table)->shape, row, {});
    }

    // Every stored value with its storage type, row by row.
    static QList<StoredRow> stored(Database& d, const QString& table)
    {
        QList<StoredRow> rows;
        d.backend().forEachRow(d.store(table)->shape, [&](qint64, const QVector<QVariant>& values) {
            StoredRow row;
            for (const QVariant& v : values) {
                // Null is tested before the type, so a null text and a null number both come out
                // as "null". Elsewhere the type name is part of the result, which keeps a whole
                // number 2 ("qlonglong:2") apart from a float 2 ("double:2").
                if (v.isNull())
                    row.push_back("null");
                else if (v.typeId() == QMetaType::QByteArray)
                    row.push_back("blob:" + v.toByteArray().toHex().toStdString());
                else
                    row.push_back(std::string(v.typeName()) + ':' + v.toString().toStdString());
            }
            rows << row;
        });
        return rows;
    }

    // Reads from "Alt" in oldDb in each call. The options are a copy, and the path given here
    // replaces the one in them, so a test can pass the same options to both paths.
    qint64 copy(const QString& dst, Path path, CopyRowsOptions options = {})
    {
        options.path = path;
        return db->copyRows(*oldDb, QStringLiteral("Alt"), dst, options);
    }

    // The folders are declared before the databases. Members are destroyed in reverse order, so
    // the database pointers are let go before the folders they were opened from.
    TempDir oldDir;
    TempDir dir;
    std::shared_ptr<Database> oldDb;
    std::shared_ptr<Database> db;
};

// The order is binding: mixedRows() lists its values by these positions. S_Weg has no partner in
// newFields() and has to be left out by the copy.
QVector<TFieldDef> oldFields()
{
    return {{"S_ID", ftAutoInc, 0}, {"S_Name", ftString, 20}, {"S_Memo", ftMemo, 0}, {"S_Rtf", ftFmtMemo, 0},
        {"S_Klein", ftSmallint, 0}, {"S_Zahl", ftSmallint, 0}, {"S_Betrag", ftFloat, 0},
        {"S_Menge", ftFloat, 0}, {"S_Anteil", ftInteger, 0}, {"S_Aktiv", ftBoolean, 0},
        {"S_Flag", ftBoolean, 0}, {"S_Datum", ftDate, 0}, {"S_Zeit", ftTime, 0}, {"S_Stempel", ftDateTime, 0},
        {"S_Bild", ftGraphic, 0}, {"S_AltName", ftString, 20}, {"S_Nummer", ftInteger, 0},
        {"S_Weg", ftString, 10}};
}

// Same names, other types and sizes, a renamed field, fields the source lacks, an autoincrement.
QVector<TFieldDef> newFields()
{
    // The checks address these fields by position, for example 7 for S_Menge, 15 for S_NeuName, 16
    // for S_Fest and 18 for S_Nummer. A field put in between shifts them, and the row inserted
    // ahead of the copy needs a value more.
    return {{"s_id", ftInteger, 0}, {"S_Name", ftString, 6}, {"S_Memo", ftMemo, 0}, {"S_Rtf", ftFmtMemo, 0},
        {"S_Klein", ftSmallint, 0}, {"S_Zahl", ftInteger, 0}, {"S_Betrag", ftCurrency, 0},
        {"S_Menge", ftInteger, 0}, {"S_Anteil", ftFloat, 0}, {"S_Aktiv", ftBoolean, 0},
        {"S_Flag", ftInteger, 0}, {"S_Datum", ftDate, 0}, {"S_Zeit", ftTime, 0}, {"S_Stempel", ftDateTime, 0},
        {"S_Bild", ftGraphic, 0}, {"S_NeuName", ftString, 10}, {"S_Fest", ftString, 4},
        {"S_Leer", ftInteger, 0}, {"S_Nummer", ftAutoInc, 0}};
}

// Source rows in the order of oldFields(), in stored form: dates and times as text, Booleans as
// integers. The second row holds range ends such as -32768 and 9999-12-31, the fourth mostly
// zeros, the fifth mostly nulls. Two texts put an emoji, two UTF-16 units long, across the cut:
// "abcde😀xyz" goes into 6 characters and "abcdefghi😀" into 10.
QList<QVector<QVariant>> mixedRows()
{
    const QVariant n;
    const auto i = [](qlonglong v) { return QVariant(v); };
    const auto s = [](const char* v) { return QVariant(QString::fromUtf8(v)); };
    return {
        {i(1), s("Schmidt"), s("Notiz"), s("{\\rtf1 x}"), i(12), i(300), 12.345, 2.5, i(7), i(1), i(1),
            s("2024-02-29"), s("08:30:00.000"), s("2024-03-31 12:30:00.000"), QByteArray("\x01\x02", 2),
            s("alt"), i(900), s("weg")},
        {i(2), s("Müllermeister"), s(""), s(""), i(-32768), i(32767), -0.5, 3.5, i(-7), i(0), i(0),
            s("0001-01-01"), s("23:59:59.999"), s("9999-12-31 23:59:59.999"), QByteArray(), s(""), i(901), n},
        {i(3), s("abcde😀xyz"), s("a😀"),
            s("\xef\xbb\xbf"
              "BOM"),
            n, n, n, -2.5, n, i(5), i(2), n, n, n, n, s("€uro-Betrag lang"), n, n},
        {i(4), s("€uro-Betrag"), s("x"), n, i(0), i(0), 0.0, 1e9, i(2147483647), n, n, s("2000-01-01"),
            s("00:00:00.000"), s("2000-01-01 00:00:00.000"), QByteArray("b"), s("neu"), i(2), n},
        {i(5), s("ßüöä"), n, n, n, n, n, n, i(3000000000LL), n, n, n, n, n, n, s("abcdefghi😀"), n, n},
    };
}

TEST_F(CopyRowsTest, BulkCopyGivesTheRowsOfTheRowByRowCopy)
{
    create(*oldDb, "Alt.DB", oldFields());
    insertStored(*oldDb, "Alt", mixedRows());
    // Both passes copy the same source into newly created tables, so the numbers drawn in the
    // first pass have no effect on the second.
    for (const bool keepAutoInc : {false, true}) {
        SCOPED_TRACE(keepAutoInc);
        create(*db, "Bulk.DB", newFields());
        create(*db, "Einzeln.DB", newFields());
        // Rows already there: new numbers continue above them.
        for (const QString t : {"Bulk", "Einzeln"})
            insertStored(*db, t,
                {{qlonglong(100), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), qlonglong(40)}});
        CopyRowsOptions options;
        options.keepAutoInc = keepAutoInc;
        // The key is the new name and the value the old one. Keys here and in fixedValues are
        // deliberately spelled in another case than the fields, so the copy has to match them
        // without regard to case.
        options.renames.insert("s_neuname", "S_AltName");
        options.fixedValues.insert("S_FEST", "Vorgabe");
        options.fixedValues.insert("S_Name", "nie"); // the source has it
        options.fixedValues.insert("S_NeuName", "nie"); // the source has it under its old name
        // The callback keeps the latest count it was given, which after the last row has to be the
        // total, 5. It captures the variable by reference, so it still writes here although copy()
        // works on its own copy of the options.
        qint64 lastProgress = 0;
        options.progress = [&](qint64 n) { lastProgress = n; };
        EXPECT_EQ(copy("Bulk", Path::Bulk, options), 5);
        EXPECT_EQ(lastProgress, 5);
        EXPECT_EQ(copy("Einzeln", Path::RowByRow, options), 5);

        // Row 0 is the one that was there before, although its id 100 is the highest; the copied
        // rows follow as 1 to 5 in source order.
        const QList<StoredRow> bulk = stored(*db, "Bulk");
        const QList<StoredRow> single = stored(*db, "Einzeln");
        // One row from before and five copied. The sizes are asserted because the loops and checks
        // below index into both lists.
        ASSERT_EQ(bulk.size(), 6);
        ASSERT_EQ(single.size(), 6);
        for (int r = 0; r < bulk.size(); ++r)
            for (size_t c = 0; c < bulk[r].size(); ++c)
                EXPECT_EQ(bulk[r][c], single[r][c])
                    << "row " << r << " field " << newFields()[int(c)].name.toStdString();

        // What both give: texts cut, empty texts and pictures null, numbers rounded to the even.
        EXPECT_EQ(bulk[1][1], "QString:Schmid");
        // The size counts characters and not UTF-8 bytes: "Müller" is 6 characters but 7 bytes,
        // and the ü costs it nothing.
        EXPECT_EQ(bulk[2][1], "QString:Müller");
        EXPECT_EQ(bulk[2][2], "null");
        EXPECT_EQ(bulk[2][14], "null");
        EXPECT_EQ(bulk[5][1], "QString:ßüöä");
        // 2.5 lies halfway and goes down to 2, while 3.5 below goes up to 4. Rounding halves away
        // from zero would give 3 here.
        EXPECT_EQ(bulk[1][7], "qlonglong:2");
        EXPECT_EQ(bulk[2][7], "qlonglong:4");
        EXPECT_EQ(bulk[3][10], "qlonglong:1"); // a Boolean 2 is true
        EXPECT_EQ(bulk[5][8], "double:3e+09"); // an integer beyond 32 bits, whole
        EXPECT_EQ(bulk[1][15], "QString:alt");
        EXPECT_EQ(bulk[3][15], "QString:€uro-Betra");
        // With keepAutoInc the source's numbers arrive unchanged, its nulls included. Without it
        // they are ignored and the copy counts on from the 40 already in the table, giving 41 to
        // 45.
        const StoredRow numbers = keepAutoInc
            ? StoredRow{"qlonglong:900", "qlonglong:901", "null", "qlonglong:2", "null"}
            : StoredRow{"qlonglong:41", "qlonglong:42", "qlonglong:43", "qlonglong:44", "qlonglong:45"};
        // Starts at 1 because the row from before has null in S_Fest and was not touched by the
        // copy.
        for (int r = 1; r < 6; ++r) {
            // A fixed value is cut like a copied one: "Vorgabe" becomes "Vorg" in a field of 4
            // characters.
            EXPECT_EQ(bulk[r][16], "QString:Vorg") << r;
            EXPECT_EQ(bulk[r][17], "null") << r;
            EXPECT_EQ(bulk[r][18], numbers[r - 1]) << r;
        }
        db->dropTable("Bulk");
        db->dropTable("Einzeln");
    }
}

// A row that fits precedes the bad one in each case, so an empty target afterwards shows that a
// row already copied is taken back as well.
TEST_F(CopyRowsTest, ValueOutOfRangeFailsAsTheRowByRowCopyDoes)
{
    struct Case {
        const char* what;
        TFieldDef from;
        TFieldDef to;
        QVariant value;
    };
    // The values lie beyond the target's range: 40000 is above 32767, 3000000000 and 3e9 are above
    // 2147483647, and -32768.6 rounds to -32769. The second case has equal types on both sides, so
    // equal types alone must not skip the range check.
    const Case cases[] = {
        {"integer into smallint", {"W", ftInteger, 0}, {"W", ftSmallint, 0}, qlonglong(40000)},
        {"wide integer into integer", {"W", ftInteger, 0}, {"W", ftInteger, 0}, qlonglong(3000000000LL)},
        {"float into integer", {"W", ftFloat, 0}, {"W", ftInteger, 0}, 3e9},
        {"float into smallint", {"W", ftFloat, 0}, {"W", ftSmallint, 0}, -32768.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        create(*oldDb, "Alt.DB", {{"ID", ftInteger, 0}, c.from});
        insertStored(*oldDb, "Alt", {{qlonglong(1), qlonglong(5)}, {qlonglong(2), c.value}});
        create(*db, "Neu.DB", {{"ID", ftInteger, 0}, c.to});
        for (const Path path : {Path::Any, Path::RowByRow}) {
            try {
                copy("Neu", path);
                ADD_FAILURE() << "copied";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.code(), DbErrorCode::OutOfRange);
            }
        }
        // Held to the one pass, the copy has to fail too, but the error code is left open here.
        // The count below then covers the three attempts together.
        EXPECT_THROW(copy("Neu", Path::Bulk), EDatabaseError);
        EXPECT_EQ(db->rowCount("Neu"), 0);
    }
}

TEST_F(CopyRowsTest, ValuesInOtherFormsGoRowByRow)
{
    // Stored forms the one-pass copy does not take as they are; the copy still succeeds.
    struct Case {
        const char* what;
        TFieldDef from;
        TFieldDef to;
        QVariant value;
    };
    const Case cases[] = {
        {"short time", {"W", ftTime, 0}, {"W", ftTime, 0}, QStringLiteral("08:30")},
        {"date with a time", {"W", ftDate, 0}, {"W", ftDate, 0}, QStringLiteral("2024-01-05 10:00:00.000")},
        {"timestamp without time", {"W", ftDateTime, 0}, {"W", ftDateTime, 0}, QStringLiteral("2024-01-05")},
        {"impossible date", {"W", ftDate, 0}, {"W", ftDate, 0}, QStringLiteral("2023-02-29")},
        {"number text in a float", {"W", ftFloat, 0}, {"W", ftFloat, 0}, QStringLiteral("1,5")},
        {"text as a picture", {"W", ftGraphic, 0}, {"W", ftGraphic, 0}, QStringLiteral("Bild")},
        {"text into integer", {"W", ftString, 10}, {"W", ftInteger, 0}, QStringLiteral("12")},
        {"integer into text", {"W", ftInteger, 0}, {"W", ftString, 10}, qlonglong(12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        create(*oldDb, "Alt.DB", {{"ID", ftInteger, 0}, c.from});
        insertStored(*oldDb, "Alt", {{qlonglong(1), QVariant()}, {qlonglong(2), c.value}});
        create(*db, "Neu.DB", {{"ID", ftInteger, 0}, c.to});
        create(*db, "Einzeln.DB", {{"ID", ftInteger, 0}, c.to});
        // This failed attempt must leave nothing behind: the copy after it brings the same ids 1
        // and 2 into the same table, where a leftover row would break the primary key or show in
        // the comparison.
        EXPECT_THROW(copy("Neu", Path::Bulk), EDatabaseError);
        EXPECT_EQ(copy("Neu", Path::Any), 2);
        EXPECT_EQ(copy("Einzeln", Path::RowByRow), 2);
        EXPECT_EQ(stored(*db, "Neu"), stored(*db, "Einzeln"));
    }
}

// Path::Any has to take back its own two rows before it starts again row by row, without ending
// the transaction the caller opened around it.
TEST_F(CopyRowsTest, RowByRowAfterBulkKeepsTheOuterTransaction)
{
    create(*oldDb, "Alt.DB", {{"ID", ftInteger, 0}, {"Z", ftTime, 0}});
    // The third row needs the row-by-row copy, after two went in one pass.
    insertStored(*oldDb, "Alt",
        {{qlonglong(1), QStringLiteral("08:00:00.000")}, {qlonglong(2), QVariant()},
            {qlonglong(3), QStringLiteral("09:15")}});
    create(*db, "Neu.DB", {{"ID", ftInteger, 0}, {"Z", ftTime, 0}});
    create(*db, "Andere.DB", {{"ID", ftInteger, 0}});
    {
        Transaction outer(*db);
        // Written in the outer transaction before the copy; if the copy rolled back more than its
        // own work, this row would be missing at the end.
        insertStored(*db, "Andere", {{qlonglong(7)}});
        EXPECT_EQ(copy("Neu", Path::Any), 3);
        outer.commit();
    }
    EXPECT_EQ(db->rowCount("Andere"), 1);
    const QList<StoredRow> rows = stored(*db, "Neu");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][1], "QString:08:00:00.000");
    EXPECT_EQ(rows[2][1], "QString:09:15:00.000");
}

TEST_F(CopyRowsTest, KeyViolationCopiesNothing)
{
    create(*oldDb, "Alt.DB", {{"ID", ftInteger, 0}, {"Nr", ftInteger, 0}});
    insertStored(*oldDb, "Alt", {{qlonglong(1), qlonglong(1)}, {qlonglong(2), qlonglong(1)}});
    TTableDef def;
    def.name = "Neu.DB";
    // The fields stand in the opposite order to the source, where Nr is 1 in both rows. Matched by
    // name, the second row repeats the key; matched by position, Nr would receive the ids 1 and 2
    // and nothing would fail.
    def.fields = {{"Nr", ftInteger, 0}, {"ID", ftInteger, 0}};
    def.indexes = {{"", "Nr", ixPrimary | ixUnique}};
    db->createTable(def);
    for (const Path path : {Path::Any, Path::RowByRow}) {
        try {
            copy("Neu", path);
            ADD_FAILURE() << "copied";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::KeyViolation);
        }
        EXPECT_EQ(db->rowCount("Neu"), 0);
    }
}

TEST_F(CopyRowsTest, CopyWithinOneDatabase)
{
    create(*db, "Alt.DB", {{"ID", ftInteger, 0}, {"T", ftString, 20}});
    insertStored(
        *db, "Alt", {{qlonglong(1), QStringLiteral("eins")}, {qlonglong(2), QStringLiteral("zwei")}});
    create(*db, "Neu.DB", {{"ID", ftInteger, 0}, {"T", ftString, 3}});
    CopyRowsOptions options;
    options.path = Path::Bulk;
    // Called directly because the helper copy() reads from oldDb, while here source and target are
    // the same database.
    EXPECT_EQ(db->copyRows(*db, "Alt", "Neu", options), 2);
    const QList<StoredRow> rows = stored(*db, "Neu");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][1], "QString:zwe");
    // A whole table with its structure.
    EXPECT_EQ(db->copyTable(*db, "Alt", "Kopie"), 2);
    EXPECT_EQ(stored(*db, "Kopie"), stored(*db, "Alt"));
}

} // namespace
