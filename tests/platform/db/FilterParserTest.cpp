/*
 * Runs filter texts through ParseFilter and checks the outcome on three levels: the rows SQLite
 * returns for the SQL, the exact parameter values, and the error raised for texts outside the
 * grammar. The first tests need no engine: resolveField supplies the columns, and FilterDb holds
 * the sample rows in memory and binds the parsed values by position. The later tests set filters
 * on an open Table that also shows an index range, so key conditions and filter share one
 * statement. The expected id sets are worked out by hand from the sample rows, so a changed row
 * has to be carried into the case tables.
 */
#include "platform/db/table/FilterParser.h"

#include "EngineFixture.h"
#include "platform/db/store/GermanCollation.h"
#include "platform/db/store/SqliteBackend.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace
{

// The fields of the sample table: names are matched without case, columns carry other names
// so the test sees that only the resolver's names reach the SQL.
std::optional<FilterColumn> resolveField(const QString& name)
{
    // Built once, on the first call. Bild is here to give the parser a field it can resolve but
    // has to refuse because of its type; even "Bild IS NULL" is expected to fail.
    static const QList<std::pair<QString, FilterColumn>> fields{
        {QStringLiteral("Name"), {QStringLiteral("c_name"), ftString}},
        {QStringLiteral("Nr"), {QStringLiteral("c_nr"), ftInteger}},
        {QStringLiteral("Betrag"), {QStringLiteral("c_betrag"), ftCurrency}},
        {QStringLiteral("Wert"), {QStringLiteral("c_wert"), ftFloat}},
        {QStringLiteral("Aktiv"), {QStringLiteral("c_aktiv"), ftBoolean}},
        {QStringLiteral("Datum"), {QStringLiteral("c_datum"), ftDate}},
        {QStringLiteral("Zeit"), {QStringLiteral("c_zeit"), ftTime}},
        {QStringLiteral("Stempel"), {QStringLiteral("c_stempel"), ftDateTime}},
        {QStringLiteral("Mit Leer"), {QStringLiteral("c_leer"), ftString}},
        {QStringLiteral("Bild"), {QStringLiteral("c_bild"), ftGraphic}},
    };
    for (const auto& [field, column] : fields) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    // An empty result is how the resolver reports an unknown name; the tests expect the parser to
    // turn it into an error that names the field.
    return std::nullopt;
}

// One sample row in storage form: dates, times and timestamps are text with the largest unit
// first, so comparing them as text also compares them in time. A null pointer or an optional
// without a value ends up as null in the table.
struct Row {
    int id;
    const char* name; // nullptr = empty
    std::optional<qint64> nr;
    std::optional<double> betrag;
    std::optional<double> wert;
    std::optional<int> aktiv;
    const char* datum;
    const char* zeit;
    const char* stempel;
};

// The values sit on edges the cases ask about: 12.50 and 12.49 are one cent apart, row 3 carries
// an apostrophe, row 6 has a leap day and midnight, row 7 stores an injection text as plain data,
// and rows 3 and 5 have empty fields of several types.
const Row rows[] = {
    {1, "Müller", 10, 12.50, 1.5, 1, "2024-02-01", "08:30:00.000", "2024-02-01 08:30:00.000"},
    {2, "Muller", 20, 12.49, -2.0, 0, "2024-02-02", "12:00:00.000", "2024-02-02 00:00:00.000"},
    {3, "O'Brien", 30, {}, {}, {}, nullptr, nullptr, nullptr},
    {4, "mueller", -5, 0.0, 0.0, 1, "2023-12-31", "23:59:59.999", "2023-12-31 23:59:59.999"},
    {5, nullptr, {}, 100.0, {}, 0, "2024-03-01", nullptr, nullptr},
    {6, "Straße", 40, 7.0, 3.25, 1, "2024-02-29", "00:00:00.000", nullptr},
    {7, "x' OR '1'='1", 50, 1.0, {}, 0, nullptr, nullptr, nullptr},
};

// Owns an in-memory SQLite connection with the sample table, filled once in the constructor. Its
// select method plays the part of the engine: it puts the parsed condition after WHERE and binds
// the parameters.
class FilterDb
{
public:
    FilterDb()
    {
        sqlite3_open(":memory:", &db_);
        // Has to come before the CREATE INDEX below: SQLite looks up the collation while it
        // compiles that statement and refuses an unknown name.
        RegisterGermanCollation(db_);
        exec("CREATE TABLE t (id INTEGER PRIMARY KEY, c_name TEXT, c_nr INTEGER, c_betrag REAL, c_wert REAL,"
             " c_aktiv INTEGER, c_datum TEXT, c_zeit TEXT, c_stempel TEXT, c_leer TEXT, c_bild BLOB)");
        exec("CREATE INDEX t_name ON t (c_name COLLATE DE)");
        for (const Row& r : rows)
            insert(r);
    }
    // SQLite closes a connection only when no prepared statement is left on it, so the methods
    // finalize theirs before they return.
    ~FilterDb() { sqlite3_close(db_); }

    // Ids of the rows passing the filter, or -1 in the set when the SQL failed.
    QSet<int> select(const ParsedFilter& f)
    {
        // A set, because the query has no ORDER BY and the order of the rows is therefore left
        // open.
        QSet<int> ids;
        // The condition must not be empty, or the statement would end after WHERE. The caller
        // handles blank filters itself.
        const QByteArray sql = ("SELECT id FROM t WHERE " + f.sqlWhere).toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql.constData();
            return {-1};
        }
        // Values are bound by position: params[0] belongs to the first question mark, which SQLite
        // counts as 1. The type of the variant picks the bind call, so each value arrives in the
        // form the parser chose.
        for (int i = 0; i < f.params.size(); ++i) {
            const QVariant& v = f.params[i];
            if (v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i + 1, v.toDouble());
            else {
                // The bytes live only in this block, while the statement runs after the loop.
                // SQLITE_TRANSIENT makes SQLite take its own copy.
                const QByteArray u = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.insert(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        return ids;
    }

    // Looks in the schema for an entry named t: 1 while the table exists, 0 once it has been
    // dropped. The index is called t_name and is not counted.
    int tableCount()
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM sqlite_master WHERE name = 't'", -1, &st, nullptr);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    }

private:
    // ASSERT_EQ returns from the function it stands in, which therefore has to be void; it could
    // not be used in the constructor directly. After a failure the constructor still goes on with
    // its next call.
    void exec(const char* sql)
    {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // SQLite treats a parameter that was not bound as null, so empty values are simply skipped.
    // c_leer and c_bild are not in the column list and stay null in each row, which is why "[Mit
    // Leer] = ''" selects them all.
    void insert(const Row& r)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_,
            "INSERT INTO t (id, c_name, c_nr, c_betrag, c_wert, c_aktiv, c_datum, c_zeit, c_stempel)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &st, nullptr);
        sqlite3_bind_int(st, 1, r.id);
        auto text = [&](int i, const char* s) {
            if (s)
                sqlite3_bind_text(st, i, s, -1, SQLITE_TRANSIENT);
        };
        text(2, r.name);
        if (r.nr)
            sqlite3_bind_int64(st, 3, *r.nr);
        if (r.betrag)
            sqlite3_bind_double(st, 4, *r.betrag);
        if (r.wert)
            sqlite3_bind_double(st, 5, *r.wert);
        if (r.aktiv)
            sqlite3_bind_int(st, 6, *r.aktiv);
        text(7, r.datum);
        text(8, r.zeit);
        text(9, r.stempel);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }

    sqlite3* db_ = nullptr;
};

QSet<int> ids(std::initializer_list<int> list)
{
    return QSet<int>(list.begin(), list.end());
}

} // namespace

// Each filter is parsed, its SQL checked for text that must not get there, and the selected ids
// compared with the expected set. A refused filter is recorded as a failure and the loop goes on,
// so one run reports on the whole table of cases.
TEST(FilterParser, AcceptedFiltersSelectTheRightRows)
{
    struct Case {
        const char* filter;
        QSet<int> expected;
    };
    const QSet<int> all = ids({1, 2, 3, 4, 5, 6, 7});
    // Empty fields follow fixed rules. An empty number lies below each number and equals none: "Nr
    // < 0" gives row 4 with -5 and row 5 with null, and "Nr <> 10" includes row 5. Text is equal
    // only when exact but ordered the German way: 'mueller' sorts before 'muller', so row 4 is
    // outside the range up to 'MÜLLER'. A date compared with a timestamp means midnight:
    // '02.02.2024' equals row 2, and row 1 at 08:30 is greater than '01.02.2024'.
    const Case cases[] = {
        // text: exact and case-sensitive; field names without case
        {"Name = 'Müller'", ids({1})},
        {"name='müller'", {}},
        {"[Name] = 'O''Brien'", ids({3})},
        {"Name = \"O'Brien\"", ids({3})},
        {"NAME = \"say \"\"hi\"\"\"", {}},
        {"Name <> 'Müller'", ids({2, 3, 4, 5, 6, 7})},
        {"Name = ''", ids({5})},
        {"Name = NULL", ids({5})},
        {"Name IS NULL", ids({5})},
        {"Name is not null", ids({1, 2, 3, 4, 6, 7})},
        {"Name <> ''", ids({1, 2, 3, 4, 6, 7})},
        {"Name >= ''", all},
        {"Name < ''", {}},
        // prefix with '*': case-sensitive
        {"Name = 'Mü*'", ids({1})},
        {"Name = 'M*'", ids({1, 2})},
        {"Name = 'm*'", ids({4})},
        {"Name <> 'M*'", ids({3, 4, 5, 6, 7})},
        {"Name = '*'", all},
        // ordering comparisons follow the German order; empty is below everything
        {"Name < 'N'", ids({1, 2, 4, 5})},
        {"Name > 'Mutter'", ids({3, 6, 7})},
        {"Name >= 'muller' AND Name <= 'MÜLLER'", ids({1, 2})},
        {"'N' > Name", ids({1, 2, 4, 5})},
        // the text of an injection attempt is only ever a value
        {"Name = 'x'' OR ''1''=''1'", ids({7})},
        {"Name = 'x'' OR 1=1 --'", {}},
        {"Name = 'x''; DROP TABLE t; --'", {}},
        // numbers
        {"Nr = 10", ids({1})},
        {"Nr=-5", ids({4})},
        {"Nr = '20'", ids({2})},
        {"Nr >= 20 AND Nr < 40", ids({2, 3})},
        {"Nr <> 10", ids({2, 3, 4, 5, 6, 7})},
        {"Nr < 0", ids({4, 5})},
        {"(Nr = 10) OR (nr = 30)", ids({1, 3})},
        {"NOT (Nr = 10)", ids({2, 3, 4, 5, 6, 7})},
        {"not Nr > 20", ids({1, 2, 4, 5})},
        {"10 = Nr", ids({1})},
        {"Nr = 10.0", ids({1})},
        {"Wert > 1.25", ids({1, 6})},
        {"Wert = -2", ids({2})},
        // money to the half cent
        {"Betrag = 12.5", ids({1})},
        {"Betrag = 12.49", ids({2})},
        {"Betrag > 12.49", ids({1, 5})},
        {"Betrag >= 12.49", ids({1, 2, 5})},
        {"Betrag <= 7", ids({3, 4, 6, 7})},
        {"Betrag <> 12.5", ids({2, 3, 4, 5, 6, 7})},
        // logical: an empty field is false
        {"Aktiv = true", ids({1, 4, 6})},
        {"Aktiv='true'", ids({1, 4, 6})},
        {"Aktiv = False", ids({2, 3, 5, 7})},
        {"Aktiv = 'false'", ids({2, 3, 5, 7})},
        {"Aktiv <> TRUE", ids({2, 3, 5, 7})},
        {"Aktiv = 1", ids({1, 4, 6})},
        // dates, times, timestamps
        {"Datum = '01.02.2024'", ids({1})},
        {"Datum = 1.2.2024", ids({1})},
        {"Datum >= 02.02.2024", ids({2, 5, 6})},
        {"Datum < '2024-01-01'", ids({3, 4, 7})},
        {"Datum >= '01.02.2024' AND Datum <= '29.02.2024'", ids({1, 2, 6})},
        {"Zeit > 8:00", ids({1, 2, 4})},
        {"Zeit = '12:00'", ids({2})},
        {"Zeit = '23:59:59.999'", ids({4})},
        {"Stempel = '02.02.2024'", ids({2})},
        {"Stempel = '01.02.2024 08:30'", ids({1})},
        {"Stempel = 01.02.2024 08:30:00", ids({1})},
        {"Stempel > '01.02.2024'", ids({1, 2})},
        // brackets around names with blanks, nesting, keywords in any case
        {"[Mit Leer] = ''", all},
        {"((Nr = 10 or Nr = 20) And (Aktiv = true))", ids({1})},
        {"Nr = 10 OR Nr = 20 AND Aktiv = true", ids({1})},
        // lists of one field, also under NOT, where an empty field differs from every value
        {"Name = 'Müller' OR Nr = 30 OR Name = 'Straße' OR Nr = -5", ids({1, 3, 4, 6})},
        {"NOT (Nr = 10 OR Nr = 20)", ids({3, 4, 5, 6, 7})},
        {"NOT (Name <> 'Müller' AND Name <> 'Muller')", ids({1, 2})},
        {"Name <> 'Müller' AND Name <> 'Muller' AND Nr <> 30", ids({4, 5, 6, 7})},
        {"  ", all},
        {"", all},
    };
    // One database serves all cases, as they only read it. The count after the loop would show it
    // if one of the DROP TABLE texts had been run as a statement.
    FilterDb db;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ParsedFilter f;
        try {
            f = ParseFilter(QString::fromUtf8(c.filter), resolveField);
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "refused: " << e.message().toStdString();
            continue;
        }
        // No value and no field name of the filter text reaches the SQL, only columns.
        EXPECT_FALSE(f.sqlWhere.contains(u'\'')) << f.sqlWhere.toStdString();
        // The search is case-sensitive, so the column c_name passes while a field name copied from
        // the filter as "Name" would be found.
        EXPECT_FALSE(f.sqlWhere.contains(QStringLiteral("Name"))) << f.sqlWhere.toStdString();
        // A blank filter gives empty SQL, meaning no condition. It cannot be run behind WHERE, so
        // the case is settled by requiring that it expects all rows.
        if (f.sqlWhere.isEmpty()) {
            EXPECT_TRUE(f.params.isEmpty());
            EXPECT_EQ(c.expected, all);
            continue;
        }
        EXPECT_EQ(db.select(f), c.expected) << f.sqlWhere.toStdString();
    }
    EXPECT_EQ(db.tableCount(), 1);
}

// Looks at the values handed over for binding, which a comparison of selected rows would not pin
// down: doubled quotes reduced to one, dates turned to year first, times filled up to
// milliseconds.
TEST(FilterParser, ConstantsBecomeParametersInStorageForm)
{
    struct Case {
        const char* filter;
        QVariantList params;
    };
    // The number with twenty nines is beyond the 64-bit range of about 9.22e18 and becomes the
    // double 1e20. The prefix 'Mü*' yields two values: the prefix itself and the prefix with its
    // last character raised by one, as ü is U+00FC and ý is U+00FD. An unquoted 123 compared with
    // a text field becomes text.
    const Case cases[] = {
        {"Name = 'O''Brien'", {QStringLiteral("O'Brien")}},
        {"Nr = 12", {qint64(12)}},
        {"Wert = 1.5", {1.5}},
        {"Nr = 99999999999999999999", {1e20}},
        {"Aktiv = true", {qint64(1)}},
        {"Datum = '5.3.2024'", {QStringLiteral("2024-03-05")}},
        {"Zeit = 8:05", {QStringLiteral("08:05:00.000")}},
        {"Zeit = '08:05:01.5'", {QStringLiteral("08:05:01.500")}},
        {"Stempel = '05.03.2024 08:05:01'", {QStringLiteral("2024-03-05 08:05:01.000")}},
        {"Name = 'Mü*'", {QStringLiteral("Mü"), QStringLiteral("Mý")}},
        {"Name = 123", {QStringLiteral("123")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const ParsedFilter f = ParseFilter(QString::fromUtf8(c.filter), resolveField);
        EXPECT_EQ(f.params, c.params);
        // There must be one question mark per value; with one too few or too many, binding by
        // position would give later values to the wrong comparison.
        EXPECT_EQ(f.sqlWhere.count(u'?'), f.params.size()) << f.sqlWhere.toStdString();
    }
    // The IS NOT NULL part makes a comparison with an empty field false instead of null. For a
    // null c_nr, null AND 0 is 0, so a NOT around it gives 1 and the row is shown; without it,
    // "NOT (Nr = 10)" would lose row 5.
    EXPECT_EQ(ParseFilter(QStringLiteral("Nr = 1 AND Name = 'a'"), resolveField).sqlWhere,
        QStringLiteral(
            "((\"c_nr\" = ? AND \"c_nr\" IS NOT NULL) AND (\"c_name\" = ? AND \"c_name\" IS NOT NULL))"));
}

// Whatever is wrong with the text, the error has to be an EDatabaseError with the code BadFilter
// and the same German opening. An exception of another type is not caught here and would end the
// test at that text.
TEST(FilterParser, RefusesEverythingElse)
{
    const char* refused[] = {
        "Name = 'x' OR 1=1 --",
        "x'; DROP TABLE t; --",
        "Name = 'a'; DROP TABLE t",
        "Name = 'a' /* c */",
        "Name = 'a' -- c",
        "Unbekannt = 1",
        "[Unbekannt] = 'a'",
        "Name = 'abc",
        "Name = \"abc",
        "(Nr = 1",
        "Nr = 1)",
        "[Name = 'a'",
        "[] = 1",
        "Nr = 'abc'",
        "Nr = 1abc",
        "Nr = 1.2.3.4",
        "Nr == 1",
        "Nr != 1",
        "Nr = 1 AND",
        "AND Nr = 1",
        "Nr",
        "Nr =",
        "1 = 1",
        "'a' = 'a'",
        "Nr = Wert",
        "Name = lower('a')",
        "Name LIKE 'a%'",
        "Nr IN (1, 2)",
        "Nr = 1 Nr = 2",
        "Datum = '31.02.2024'",
        "Datum = 'morgen'",
        "Datum = 5",
        "Zeit = '25:00'",
        "Aktiv = 'vielleicht'",
        "Aktiv = 2",
        "Name = true",
        "Bild = 'x'",
        "Bild IS NULL",
        "Nr IS 5",
        "Nr = - 'a'",
        "Nr = 1 + 1",
        "Name = 'a' || 'b'",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        try {
            const ParsedFilter f = ParseFilter(QString::fromUtf8(text), resolveField);
            ADD_FAILURE() << "accepted as " << f.sqlWhere.toStdString();
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::BadFilter);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ungültiger Filter: ")))
                << e.message().toStdString();
        }
    }
}

// A hundred thousand open brackets must end in the parser's own exception instead of using up the
// call stack, while 20 levels stay allowed.
TEST(FilterParser, DeepNestingIsRefusedNotOverflowing)
{
    const QString deep = QString(100000, u'(') + QStringLiteral("Nr = 1") + QString(100000, u')');
    EXPECT_THROW(ParseFilter(deep, resolveField), EDatabaseError);
    const QString fine = QString(20, u'(') + QStringLiteral("Nr = 1") + QString(20, u')');
    EXPECT_NO_THROW(ParseFilter(fine, resolveField));
    // A long chain is not nesting: 2000 comparisons joined by OR on one level must not count
    // against the depth limit.
    QString longChain = QStringLiteral("Nr = 0");
    for (int i = 1; i < 2000; ++i)
        longChain += QStringLiteral(" OR Nr = %1").arg(i);
    EXPECT_NO_THROW(ParseFilter(longChain, resolveField));
}

TEST(FilterParser, UnknownFieldIsNamedInTheMessage)
{
    try {
        ParseFilter(QStringLiteral("Kundennummer = 5"), resolveField);
        // Reached only when the parser accepts the unknown field. FAIL returns from the test and
        // throws nothing, so the handler below does not see it.
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Kundennummer"))) << e.message().toStdString();
    }
}

namespace
{

// Customers K_Nr 1..300 (K_Match "M<nr>", K_Umsatz nr / 4), shown in a range of the match index
// so that the statement holds key conditions besides the filter.
class CustomerFilterTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        createCustomers();
        t.open();
        // One transaction around the 300 posts, so that they are committed together.
        Transaction tx(db);
        for (int nr = 1; nr <= 300; ++nr) {
            t.append();
            t.fieldByName(QStringLiteral("K_ID"))->setAsInteger(nr);
            t.fieldByName(QStringLiteral("K_Nr"))->setAsInteger(nr);
            t.fieldByName(QStringLiteral("K_Match"))->setAsString(QStringLiteral("M%1").arg(nr));
            // Quarters have an exact binary form, so the amounts can be compared without rounding:
            // an amount of 10 belongs to number 40.
            t.fieldByName(QStringLiteral("K_Umsatz"))->setAsFloat(nr / 4.0);
            t.post();
        }
        tx.commit();
        // The range from "M" to "N" covers M1 to M300 and hides no row. What a test sees therefore
        // depends on its filter alone, while the two bounds still use up two bound values.
        t.setIndexName(QStringLiteral("K_IMatch"));
        t.setRange({QStringLiteral("M")}, {QStringLiteral("N")});
    }
    // The table is a member and would outlive the base class's TearDown, so it is closed here
    // first.
    void TearDown() override
    {
        t.close();
        EngineTest::TearDown();
    }

    Table t{dir.path(), QStringLiteral("Kunden")};
};

// Walks the cursor over the visible records, so index, range and filter all take part, and leaves
// it at the end. Sorting is needed because the match index orders text, where M10 comes before M2.
QList<int> shownNumbers(Table& t)
{
    QList<int> numbers;
    for (t.first(); !t.eof(); t.next())
        numbers << t.fieldByName(QStringLiteral("K_Nr"))->asInteger();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

// Long AND and OR lists are built flat in linear time and select exactly their rows.
TEST_F(CustomerFilterTest, LongListsSelectTheRightRows)
{
    // Each case states its selection twice: term builds the filter text piece by piece, and shown
    // gives the same choice as arithmetic on the number, from which the expected list is made.
    struct Case {
        const char* what;
        int count;
        std::function<QString(int)> term; // term i of count
        const char* op;
        std::function<bool(int)> shown; // for K_Nr
    };
    // In the first case the terms name 0, 7, 14 and so on, far beyond 300, so the multiples of 7
    // remain. In the last, an amount of 10 * i equals number / 4, which gives the multiples of 40.
    const Case cases[] = {
        {"OR of numbers", 10'000, [](int i) { return QStringLiteral("K_Nr = %1").arg(7 * i); }, " OR ",
            [](int nr) { return nr % 7 == 0; }},
        {"OR of two fields and more", 10'000,
            [](int i) {
                // This is the last term of the list and the only one that is not an equality; it
                // adds the numbers 1 and 2.
                if (i == 9'999)
                    return QStringLiteral("K_Nr < 3");
                // Odd i names M5, M15, M25, the numbers ending in 5; even i names 0, 6, 12, the
                // multiples of 6.
                return i % 2 ? QStringLiteral("K_Match = 'M%1'").arg(i * 5)
                             : QStringLiteral("[K_Nr] = %1").arg(i * 3);
            },
            " OR ", [](int nr) { return nr % 10 == 5 || nr % 6 == 0 || nr < 3; }},
        {"AND of texts and numbers", 10'000,
            [](int i) {
                // Odd i rules out M2, M6, M10 and so on, even i rules out 1, 3, 5 and so on, which
                // leaves the multiples of 4.
                return i % 2 ? QStringLiteral("K_Match <> 'M%1'").arg(2 * i)
                             : QStringLiteral("K_Nr <> %1").arg(i + 1);
            },
            " AND ", [](int nr) { return nr % 4 == 0; }},
        // Terms SQLite cannot look up in a list; it prepares these in quadratic time.
        {"OR of amounts", 1'000, [](int i) { return QStringLiteral("K_Umsatz = %1").arg(i * 10); }, " OR ",
            [](int nr) { return nr % 40 == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList terms;
        for (int i = 0; i < c.count; ++i)
            terms << c.term(i);
        // From the second case on, filtering is already switched on, so the new text has to
        // replace the old one in a running view.
        t.setFilter(terms.join(QLatin1String(c.op)));
        t.setFiltered(true);
        QList<int> expected;
        for (int nr = 1; nr <= 300; ++nr) {
            if (c.shown(nr))
                expected << nr;
        }
        EXPECT_EQ(shownNumbers(t), expected);
    }
}

// What SQLite cannot take is refused by the parser in German, and everything it accepts runs.
TEST_F(CustomerFilterTest, LimitsGiveAGermanError)
{
    // Returns the error message, or an empty text when the filter was accepted. Moving to the
    // first row belongs to the check: whichever of the three steps refuses the filter, it has to
    // do so with BadFilter and the German opening.
    const auto badFilter = [&](const QString& filter) -> QString {
        try {
            t.setFilter(filter);
            t.setFiltered(true);
            t.first();
            return {};
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.code(), DbErrorCode::BadFilter) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Ungültiger Filter: ")))
                << e.message().toStdString();
            return e.message();
        }
    };
    // Brackets nested level by level in the shapes that cost SQLite's parser most.
    struct Shape {
        const char* what;
        const char* open; // %1 = level
        const char* close;
    };
    const Shape shapes[] = {
        {"AND in OR", "K_Nr = %1 %2 (", ")"},
        {"NOT", "NOT (K_Nr = %1 %2 ", ")"},
        {"money", "K_Umsatz <> %1 %2 (", ")"},
        {"prefix", "K_Match <> 'M%1*' %2 (", ")"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        // Holds the deepest nesting that still ran; the loop ends at the first refusal.
        int accepted = 0;
        for (int levels = 1; levels <= 70; ++levels) {
            QString filter;
            // The first arg call fills %1 with the level, the second fills %2 with the word, which
            // alternates so that neighbouring levels never share an operator. Two levels of the
            // first shape give "K_Nr = 0 OR (K_Nr = 1 AND (K_Nr > 0))".
            for (int i = 0; i < levels; ++i)
                filter += QString::fromLatin1(shape.open)
                              .arg(i)
                              .arg(i % 2 ? QStringLiteral("AND") : QStringLiteral("OR"));
            filter += QStringLiteral("K_Nr > 0");
            for (int i = 0; i < levels; ++i)
                filter += QLatin1String(shape.close);
            if (!badFilter(filter).isEmpty())
                break;
            accepted = levels;
        }
        // The exact limit is left open and may differ by shape: at least 10 levels have to work,
        // and the refusal has to come by level 70.
        EXPECT_GE(accepted, 10);
        EXPECT_LT(accepted, 70);
    }

    // More values than SQLite binds in one statement.
    sqlite3_limit(static_cast<SqliteBackend&>(db->backend()).handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 100);
    // With 100 variables allowed on this connection and two taken by the range, 98 comparisons of
    // one value each just fit.
    QStringList terms; // the range takes two values
    for (int i = 0; i < 98; ++i)
        terms << QStringLiteral("K_Nr = %1").arg(i);
    EXPECT_EQ(badFilter(terms.join(QStringLiteral(" OR "))), QString());
    // The 99th comparison is one too many. The message names 98, the share left for the filter,
    // and not the limit of the connection.
    terms << QStringLiteral("K_Nr = 100");
    EXPECT_EQ(badFilter(terms.join(QStringLiteral(" OR "))),
        QStringLiteral("Ungültiger Filter: zu viele Vergleiche (mehr als 98 Werte)."));
}
