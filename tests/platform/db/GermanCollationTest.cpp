/*
 * Checks the German text order both through direct calls, on QString and on UTF-8 bytes, and as
 * the collation DE inside SQLite. The list in germanOrder is the reference: its entries are
 * compared in pairs, then stored in shuffled order and read back through a sort and through an
 * index. The full comparison tells apart any two different texts tried here, which the unique
 * index relies on, while the variants that ignore case treat ß as ss but still keep umlauts apart.
 */
#include "platform/db/store/GermanCollation.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace
{

// Only the sign of a comparison result carries meaning, so it is reduced to -1, 0 or 1 before two
// results are compared with each other.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Every entry sorts strictly before the next one.
const QStringList& germanOrder()
{
    // Differences count in steps: base letters first, then umlauts, then case, then ß. MULLER
    // stands before müller because the umlaut outweighs case, and straße before Strasse because
    // case outweighs ß. Mutter follows all of them, as l before t is already settled in the base
    // letters. Digits compare one by one, so 10 comes before 9. A new entry must go exactly where
    // it belongs and may not repeat another.
    static const QStringList order{
        QString(),
        QStringLiteral(" "),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("10"),
        QStringLiteral("9"),
        QStringLiteral("a"),
        QStringLiteral("A"),
        QStringLiteral("ä"),
        QStringLiteral("Ä"),
        QStringLiteral("ab"),
        QStringLiteral("Abc"),
        QStringLiteral("Ähre"),
        QStringLiteral("Éclair"),
        QStringLiteral("Eule"),
        QStringLiteral("muller"),
        QStringLiteral("Muller"),
        QStringLiteral("MULLER"),
        QStringLiteral("müller"),
        QStringLiteral("Müller"),
        QStringLiteral("MÜLLER"),
        QStringLiteral("Mutter"),
        QStringLiteral("Öl"),
        QStringLiteral("Olaf"),
        QStringLiteral("strasse"),
        QStringLiteral("straße"),
        QStringLiteral("Strasse"),
        QStringLiteral("Straße"),
        QStringLiteral("STRASSE"),
        QStringLiteral("Straßen"),
        QStringLiteral("Strauch"),
        QStringLiteral("Zug"),
        QStringLiteral("Zürich"),
    };
    return order;
}

// The lengths are counted in bytes, not characters: "ü" has a length of 2 here.
int utf8Compare(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return GermanCompareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
}

// A connection with the collation registered but without a table; each test creates its own. exec
// and insert hand back SQLite's result code, so that a test can also expect a refusal.
struct Db {
    sqlite3* db = nullptr;
    Db()
    {
        sqlite3_open(":memory:", &db);
        RegisterGermanCollation(db);
    }
    ~Db() { sqlite3_close(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    int insert(const QString& name)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t (name) VALUES (?)", -1, &st, nullptr);
        const QByteArray u = name.toUtf8();
        sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        // The code is kept before the statement is finalized: SQLITE_DONE after a stored row,
        // SQLITE_CONSTRAINT when a unique index refuses it.
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc;
    }
    // Collects one result column in the order the rows arrive, so that comparing the lists also
    // compares the order. The index counts from 0.
    QStringList column(const char* sql, int index = 0)
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // SQLite's pointer is valid only until the next step, so the text is copied into a
            // QString at once. A null value becomes an empty QString.
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, index));
            out << (p ? QString::fromUtf8(p) : QString());
        }
        sqlite3_finalize(st);
        return out;
    }
};

} // namespace

// Each entry is compared with itself and with all later ones, not just its neighbour, and in both
// directions. This also catches an order that holds step by step but breaks over a distance.
TEST(GermanCollation, OrderTableHoldsPairwiseInBothEncodings)
{
    const QStringList& order = germanOrder();
    for (qsizetype i = 0; i < order.size(); ++i) {
        EXPECT_EQ(GermanCompare(order[i], order[i]), 0) << order[i].toStdString();
        for (qsizetype j = i + 1; j < order.size(); ++j) {
            EXPECT_LT(GermanCompare(order[i], order[j]), 0)
                << order[i].toStdString() << " < " << order[j].toStdString();
            EXPECT_GT(GermanCompare(order[j], order[i]), 0)
                << order[j].toStdString() << " > " << order[i].toStdString();
            EXPECT_EQ(sign(utf8Compare(order[i], order[j])), -1)
                << "UTF-8: " << order[i].toStdString() << " < " << order[j].toStdString();
        }
    }
}

// Equality, comparison on QString and comparison on UTF-8 have to agree on each pair about whether
// the texts are the same.
TEST(GermanCollation, IgnoreCaseFoldsCaseAndSharpSButKeepsUmlauts)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"abc", "ABC", true},
        {"Müller", "MÜLLER", true},
        {"ä", "Ä", true},
        {"Straße", "STRASSE", true},
        {"Straße", "strasse", true},
        {"", "", true},
        {"Muller", "Müller", false},
        {"abc", "abd", false},
        {"abc", "abcd", false},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(GermanEqualsIgnoreCase(a, b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(GermanCompareIgnoreCase(a, b) == 0, c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(
            GermanCompareIgnoreCaseUtf8(c.a, int(std::strlen(c.a)), c.b, int(std::strlen(c.b))) == 0, c.equal)
            << "UTF-8: " << c.a << " / " << c.b;
        // Texts that match without case must still differ in the full comparison. The pair of two
        // empty texts is identical and is left out.
        if (a != b) {
            EXPECT_NE(GermanCompare(a, b), 0) << "full compare must tell " << c.a << " from " << c.b;
        }
    }
    // Texts that differ without case still need a fixed order: the umlaut puts MÜLLER after
    // muller, but l before t puts it ahead of mutter.
    EXPECT_LT(GermanCompareIgnoreCase(u"muller", u"MÜLLER"), 0);
    EXPECT_LT(GermanCompareIgnoreCase(u"MÜLLER", u"mutter"), 0);
}

// As ß counts as two s, a prefix may end in the middle of it: "STRAS" fits "Straße". The spelling
// "ue" does not stand for ü, and an empty prefix fits.
TEST(GermanCollation, StartsWithIgnoreCase)
{
    EXPECT_TRUE(GermanStartsWithIgnoreCase(u"Müllerstraße", u"MÜLL"));
    EXPECT_TRUE(GermanStartsWithIgnoreCase(u"Straße", u"STRAS"));
    EXPECT_TRUE(GermanStartsWithIgnoreCase(u"Strasse", u"straß"));
    EXPECT_TRUE(GermanStartsWithIgnoreCase(u"abc", u""));
    EXPECT_FALSE(GermanStartsWithIgnoreCase(u"Mueller", u"Mü"));
    EXPECT_FALSE(GermanStartsWithIgnoreCase(u"ab", u"abc"));
}

TEST(GermanCollation, ForeignAndBrokenInputStaysATotalOrder)
{
    // Supplementary characters, lone surrogates, stray UTF-8 bytes: no crash, antisymmetric.
    const QString samples[] = {QStringLiteral("𝄞"), QStringLiteral("a𝄞"), QString(QChar(0xD800)),
        QStringLiteral("Ω"), QStringLiteral("ω"), QStringLiteral("ẞ"), QStringLiteral("ss")};
    for (const QString& a : samples) {
        for (const QString& b : samples) {
            EXPECT_EQ(sign(GermanCompare(a, b)), -sign(GermanCompare(b, a)));
            // Only identical texts may give 0, so ẞ and ss differ here although they are equal
            // without case further down.
            EXPECT_EQ(GermanCompare(a, b) == 0, a == b);
        }
    }
    EXPECT_TRUE(GermanEqualsIgnoreCase(u"ω", u"Ω"));
    EXPECT_TRUE(GermanEqualsIgnoreCase(u"ẞ", u"ss"));
    // 0xC3 announces a two-byte character, but 'b' cannot continue it. The stray byte still has to
    // count, so the text must not equal "ab". The arrays have no closing zero, hence the explicit
    // lengths.
    const char broken[] = {'a', char(0xC3), 'b'};
    const char fine[] = {'a', 'b'};
    EXPECT_EQ(sign(GermanCompareUtf8(broken, 3, fine, 2)), -sign(GermanCompareUtf8(fine, 2, broken, 3)));
    EXPECT_NE(GermanCompareUtf8(broken, 3, fine, 2), 0);
}

TEST(GermanCollation, SqliteOrdersThroughIndexAndOrderBy)
{
    Db d;
    ASSERT_EQ(d.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"), SQLITE_OK);
    QStringList shuffled = germanOrder();
    shuffled.removeAll(QString()); // empty text is stored as null
    // The fixed seed repeats the same shuffle in each run. The rows go in out of order so that
    // reading them back unsorted would not pass.
    std::mt19937 rng(7);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (const QString& s : shuffled)
        ASSERT_EQ(d.insert(s), SQLITE_DONE);
    QStringList expected = germanOrder();
    expected.removeAll(QString());

    // No index exists yet, so SQLite has to sort the rows itself with the collation. The same
    // query is repeated below once the index is there.
    EXPECT_EQ(d.column("SELECT name FROM t ORDER BY name COLLATE DE"), expected);

    ASSERT_EQ(d.exec("CREATE INDEX t_name ON t (name COLLATE DE)"), SQLITE_OK);
    // Column 3 of the plan is its description in words, which names the index in use. This shows
    // that the following query reads t_name instead of sorting again.
    const QStringList plan = d.column("EXPLAIN QUERY PLAN SELECT name FROM t ORDER BY name COLLATE DE", 3);
    ASSERT_FALSE(plan.isEmpty());
    EXPECT_TRUE(plan.join(u' ').contains(QStringLiteral("t_name"))) << plan.join(u' ').toStdString();
    EXPECT_EQ(d.column("SELECT name FROM t ORDER BY name COLLATE DE"), expected);

    // The order has no ties, so the descending result must be the exact reverse.
    QStringList descending = expected;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(d.column("SELECT name FROM t ORDER BY name COLLATE DE DESC"), descending);

    // The lower bound includes "Muller" but leaves out "muller", which sorts just before it; the
    // upper bound leaves out "Mutter" itself.
    EXPECT_EQ(d.column("SELECT name FROM t WHERE name COLLATE DE >= 'Muller' AND name COLLATE DE < 'Mutter'"
                       " ORDER BY name COLLATE DE"),
        (QStringList{QStringLiteral("Muller"), QStringLiteral("MULLER"), QStringLiteral("müller"),
            QStringLiteral("Müller"), QStringLiteral("MÜLLER")}));
}

// A unique index asks the collation whether two texts are equal. If variants in case, umlaut or ß
// compared as 0, the second of them would be refused; only the exact repetition may be.
TEST(GermanCollation, UniqueIndexTellsVariantsApart)
{
    Db d;
    ASSERT_EQ(d.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"), SQLITE_OK);
    ASSERT_EQ(d.exec("CREATE UNIQUE INDEX t_name ON t (name COLLATE DE)"), SQLITE_OK);
    for (const char* s : {"Muller", "Müller", "MÜLLER", "Strasse", "Straße"})
        EXPECT_EQ(d.insert(QString::fromUtf8(s)), SQLITE_DONE) << s;
    EXPECT_EQ(d.insert(QStringLiteral("Müller")), SQLITE_CONSTRAINT);
}
