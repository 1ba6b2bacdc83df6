/*
 * Checks how a cost or revenue amount spreads over the sum tables. A booking for an object touches
 * twelve rows: for all time, the year and the month, one row each for the grand total, the cost
 * type, the object, and the pair of both; the pair is kept in KostSumD, the others in KostSumH.
 * What does not stay in stock also becomes the customer's monthly cost. On top of BookKostSum the
 * tests cover the batch form, cost rows that can be cancelled, and the choice of a revenue account
 * for an invoice line.
 */
#include "BookingFixture.h"
#include "core/documents/DataToolKosten.h"

#include <QStringList>

namespace
{

// SetUp files these under rubrics 2, 1 and 4. The kind of a cost type decides whether a cost may
// remain in stock.
constexpr int kMaterial = 10;
constexpr int kLohn = 20;
constexpr int kPersonal = 30;

// Cost types of three kinds and object 7 (id 70) of customer 12.
class BookingKostenTest : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        addKostart(kMaterial, 2);
        addKostart(kLohn, 1);
        addKostart(kPersonal, 4, true);
        addObjekt(70, 7, 12);
    }

    static TDateTime on(int day, int monat, int jahr) { return DateValueFromDate(QDate(jahr, monat, day)); }

    // K_Zugang, K_Bestand, K_Erloes, K_Periode and K_ObjektNr of a sum row; empty when missing.
    static QVariantList sum(const char* table, int jahr, int monat, int kostart, int objektId)
    {
        // Five fields are requested, so an existing row gives a list of five and a missing one an
        // empty list. Checking the size thus tells a missing row from a row of zeros.
        return valueOf(QString::fromLatin1(table), QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID"),
            {jahr, monat, kostart, objektId},
            QStringLiteral("K_Zugang;K_Bestand;K_Erloes;K_Periode;K_ObjektNr"))
            .toList();
    }

    // How many of the twelve month rows of the customer's year exist.
    static int kundenMonate(int kunde, int jahr)
    {
        // Looks for the row's id instead of an amount, because a month without costs still counts
        // as an existing row.
        int rows = 0;
        for (int monat = 1; monat <= 12; ++monat)
            rows += valueOf(QStringLiteral("KUmsatz.DB"), QStringLiteral("U_Kunde;U_Jahr;U_Monat"),
                        {kunde, jahr, monat}, QStringLiteral("U_ID"))
                        .isNull()
                ? 0
                : 1;
        return rows;
    }

    // A missing month reads as 0.0; kundenMonate tells whether the row is there.
    static double kundenKosten(int kunde, int jahr, int monat)
    {
        return valueOf(QStringLiteral("KUmsatz.DB"), QStringLiteral("U_Kunde;U_Jahr;U_Monat"),
            {kunde, jahr, monat}, QStringLiteral("U_Kosten"))
            .toDouble();
    }

    // Every one of the twelve rows of a booking of the object holds the three sums.
    void expectTwelveRows(
        int jahr, int monat, int kostart, int objektId, double zugang, double bestand, double erloes)
    {
        // The index is also the expected K_Periode: for March 2006 the pairs are 0/0 for all time,
        // 2006/0 for the year and 2006/3 for the month.
        const int periods[3][2] = {{0, 0}, {jahr, 0}, {jahr, monat}};
        for (int p = 0; p < 3; ++p) {
            const int j = periods[p][0];
            const int m = periods[p][1];
            // Four rows in each of three periods make the twelve; -1 means all cost types or all
            // objects.
            const QList<QVariantList> rows{sum("KostSumH.db", j, m, -1, -1),
                sum("KostSumH.db", j, m, kostart, -1), sum("KostSumH.db", j, m, -1, objektId),
                sum("KostSumD.db", j, m, kostart, objektId)};
            for (const QVariantList& row : rows) {
                SCOPED_TRACE(QStringLiteral("period %1 %2/%3").arg(p).arg(m).arg(j).toStdString());
                ASSERT_EQ(row.size(), 5);
                EXPECT_NEAR(row[0].toDouble(), zugang, 1e-9);
                EXPECT_NEAR(row[1].toDouble(), bestand, 1e-9);
                EXPECT_NEAR(row[2].toDouble(), erloes, 1e-9);
                EXPECT_EQ(row[3].toInt(), p);
                // K_ObjektNr holds the object's number, not its id, so 70 gives 7. It is expected
                // in the rows over all objects too.
                EXPECT_EQ(row[4].toInt(), objektId == 70 ? 7 : 0);
            }
        }
    }
};

TEST_F(BookingKostenTest, CostSumsAtEveryPeriodLevel)
{
    // Material keeps the stocked part in stock, wages and personnel keep nothing, and an unknown
    // cost type behaves like material. The customer's cost is the incurred amount less what stays
    // in stock: 100 - 40 = 60 for partly consumed material, 80 - 0 = 80 for personnel.
    const struct {
        const char* name;
        int kostart;
        double incurred, stocked, revenue;
        double bestand; // what the rows keep in stock
        double kundenKosten; // the customer's monthly cost
    } cases[] = {
        {"material", kMaterial, 100, 100, 0, 100, 0},
        {"material partly consumed", kMaterial, 100, 40, 0, 40, 60},
        {"wages", kLohn, 100, 100, 0, 0, 100},
        {"personnel", kPersonal, 80, 80, 0, 0, 80},
        {"revenue only", kMaterial, 0, 0, 250, 0, 0},
        {"unknown cost type", 99, 50, 50, 0, 50, 0},
    };
    int jahr = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++jahr; // a year of its own keeps the cases apart (but for the all-time rows)
        const int before = rowCount(QStringLiteral("KostSumH.db")) + rowCount(QStringLiteral("KostSumD.db"));
        BookKostSum(dm(), 70, c.kostart, on(15, 3, jahr), c.incurred, c.stocked, c.revenue);
        const int after = rowCount(QStringLiteral("KostSumH.db")) + rowCount(QStringLiteral("KostSumD.db"));
        // Four year rows and four month rows are new in each case. The all-time rows add to that
        // only while their cost type is new: the first case creates twelve rows, the second
        // exactly eight.
        EXPECT_GE(after - before, 8); // year and month rows are new
        // The all-time level is left out because it accumulates over the cases.
        const int periods[2][2] = {{jahr, 0}, {jahr, 3}};
        for (const auto& p : periods) {
            for (const QVariantList& row :
                {sum("KostSumH.db", p[0], p[1], -1, -1), sum("KostSumH.db", p[0], p[1], c.kostart, -1),
                    sum("KostSumH.db", p[0], p[1], -1, 70), sum("KostSumD.db", p[0], p[1], c.kostart, 70)}) {
                ASSERT_EQ(row.size(), 5);
                EXPECT_NEAR(row[0].toDouble(), c.incurred, 1e-9);
                EXPECT_NEAR(row[1].toDouble(), c.bestand, 1e-9);
                EXPECT_NEAR(row[2].toDouble(), c.revenue, 1e-9);
                EXPECT_EQ(row[4].toInt(), 7);
            }
        }
        EXPECT_NEAR(kundenKosten(12, jahr, 3), c.kundenKosten, 1e-9);
        // Also a cost put wholly into stock books the customer's month, so the year's rows exist.
        EXPECT_EQ(kundenMonate(12, jahr), 12);
    }
}

TEST_F(BookingKostenTest, SecondBookingAddsToTheSameTwelveRows)
{
    BookKostSum(dm(), 70, kMaterial, on(15, 3, 2006), 100, 100, 0);
    // Another day of the same month must hit the same rows: 100 + 50.5 = 150.5.
    BookKostSum(dm(), 70, kMaterial, on(2, 3, 2006), 50.5, 50.5, 10);
    // Three rows per period in KostSumH and one in KostSumD, over three periods, give 9 and 3;
    // higher counts would mean the second booking had added rows.
    EXPECT_EQ(rowCount(QStringLiteral("KostSumH.db")), 9);
    EXPECT_EQ(rowCount(QStringLiteral("KostSumD.db")), 3);
    expectTwelveRows(2006, 3, kMaterial, 70, 150.5, 150.5, 10);

    // The main store (object 0) is an object of its own without customer.
    BookKostSum(dm(), 0, kMaterial, on(2, 3, 2006), 7, 7, 0);
    // The grand total covers all objects, the main store included: 150.5 + 7 = 157.5.
    const QVariantList all = sum("KostSumH.db", 0, 0, -1, -1);
    EXPECT_NEAR(all.value(0).toDouble(), 157.5, 1e-9);
    EXPECT_EQ(sum("KostSumD.db", 2006, 3, kMaterial, 0).value(4).toInt(), 0);
}

TEST_F(BookingKostenTest, NestedOpenKeepsSumTablesAndSeesOtherCursorsRows)
{
    // Holds the sum tables open across both bookings, so the second one works with cursors opened
    // before the foreign row was written. Each open is paired with the close below.
    OpenKostSumTables(dm());
    BookKostSum(dm(), 70, kMaterial, on(15, 3, 2006), 10, 10, 0);
    // Another cursor adds a row the kept cursor has not seen yet: it is found, not doubled.
    addRow(QStringLiteral("KostSumD.db"),
        {{"K_ID", 500}, {"K_Periode", 2}, {"K_Jahr", 2006}, {"K_Monat", 4}, {"K_Kostart", kMaterial},
            {"K_ObjektID", 70}, {"K_Zugang", 5.0}});
    BookKostSum(dm(), 70, kMaterial, on(15, 4, 2006), 10, 10, 0);
    CloseKostSumTables(dm());
    EXPECT_EQ(rowsWith(QStringLiteral("KostSumD.db"), QStringLiteral("K_Monat"), 4), 1);
    // The foreign row brought 5 and the booking adds 10.
    EXPECT_NEAR(sum("KostSumD.db", 2006, 4, kMaterial, 70).value(0).toDouble(), 15.0, 1e-9);
    // The foreign row was written for April alone, so the all-time row knows just the two bookings
    // of 10.
    EXPECT_NEAR(sum("KostSumD.db", 0, 0, kMaterial, 70).value(0).toDouble(), 20.0, 1e-9);
}

// The rows of the table in the order of their ids, each without its id (the first field); the
// table is emptied.
QList<QVariantList> TakeRows(const QString& table)
{
    Table t(MandantDataPath, table);
    t.open();
    // Relies on the id being the first field of the table; the loop below starts at field 1 for
    // the same reason.
    const QString id = t.fieldDefs().first().name;
    // Id order is the order in which the rows were created, which makes that order part of the
    // comparison.
    t.setIndexFieldNames(id);
    QList<QVariantList> rows;
    for (t.first(); !t.eof(); t.next()) {
        QVariantList row;
        for (int i = 1; i < t.fieldCount(); ++i)
            row << t.field(i)->value();
        rows << row;
    }
    // Emptying the table lets the next round of bookings start from the same state as the first.
    t.emptyTable();
    return rows;
}

TEST_F(BookingKostenTest, BatchLeavesTheRowsOfTheSingleBookingsInTheirOrder)
{
    // Stock and no stock into the same rows, an object with and one without customer, two months,
    // a key met again after others, cents that add up.
    const QVector<KostSumBooking> bookings{
        {70, kMaterial, on(15, 3, 2006), 100, 40, 0},
        {70, kPersonal, on(15, 3, 2006), 80.25, 80.25, 0},
        {0, kLohn, on(2, 3, 2006), 12.5, 12.5, 0},
        {70, kMaterial, on(2, 4, 2006), 0.1, 0.1, 5},
        {0, kMaterial, on(2, 4, 2006), 0.2, 0.2, 0},
        {70, kMaterial, on(9, 3, 2006), 0.7, 0.7, 0},
    };
    // The customer turnover belongs to the comparison because costs that leave stock are booked
    // there.
    const QStringList tables{
        QStringLiteral("KostSumH.db"), QStringLiteral("KostSumD.db"), QStringLiteral("KUmsatz.DB")};
    // The single bookings supply the expected rows; the batch then runs on the emptied tables with
    // the same input.
    for (const KostSumBooking& b : bookings)
        BookKostSum(dm(), b.objektId, b.kostart, b.date, b.incurred, b.stocked, b.revenue);
    QList<QList<QVariantList>> single;
    for (const QString& table : tables)
        single << TakeRows(table);
    BookKostSums(dm(), bookings);
    for (int i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i].toStdString());
        // Guards against two empty lists passing as equal.
        EXPECT_FALSE(single[i].isEmpty());
        EXPECT_EQ(TakeRows(tables[i]), single[i]);
    }
}

TEST_F(BookingKostenTest, CostRowBookedAndCancelled)
{
    addRow(QStringLiteral("Artikel.DB"), {{"A_ID", 5}, {"A_ArtNo", "000005"}, {"A_ObjID", 70}});
    // The last argument asks for a row in Kosten.db, and the result is the id of that row, which
    // CancelKosten needs later.
    const int id
        = BookKosten(dm(), QStringLiteral("000005"), 5, 70, on(9, 5, 2006), 3, 45.0, kMaterial, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(valueOf(QStringLiteral("Kosten.db"), QStringLiteral("K_ID"), {id},
                  QStringLiteral("K_Datum;K_Menge;K_Betrag;K_ArtNo;K_MatID;K_ObjID;K_KostArt")),
        QVariant(QVariantList{d(9, 5, 2006), 3.0, 45.0, QStringLiteral("000005"), 5, 70, kMaterial}));
    expectTwelveRows(2006, 5, kMaterial, 70, 45, 45, 0);
    EXPECT_NEAR(valueOf(QStringLiteral("AUmsatz.DB"), QStringLiteral("U_ArtikelID;U_Jahr;U_Monat"),
                    {5, 2006, 5}, QStringLiteral("U_Kosten"))
                    .toDouble(),
        45.0, 1e-9);

    // Without a row: the sums only.
    EXPECT_EQ(BookKosten(dm(), QString(), 0, 70, on(9, 5, 2006), 1, 5.0, kMaterial, false), 0);
    // The call without a row returned 0 and left the table at one row, yet its 5.00 went into the
    // sums, which now stand at 50.
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1);

    CancelKosten(dm(), id);
    EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 0);
    // Cancelling takes just the 45 of the deleted row out of the sums; the 5 booked without a row
    // remain.
    expectTwelveRows(2006, 5, kMaterial, 70, 5, 5, 0);
    // The article returns to zero because the booking of 5.00 named no article.
    EXPECT_NEAR(valueOf(QStringLiteral("AUmsatz.DB"), QStringLiteral("U_ArtikelID;U_Jahr;U_Monat"),
                    {5, 2006, 5}, QStringLiteral("U_Kosten"))
                    .toDouble(),
        0.0, 1e-9);
    CancelKosten(dm(), 4711); // unknown: nothing
    // BookKosten returns 0 when it writes no row, so handing that result on to CancelKosten must
    // change nothing.
    CancelKosten(dm(), 0);
    expectTwelveRows(2006, 5, kMaterial, 70, 5, 5, 0);
}

TEST_F(BookingKostenTest, CostTypeKinds)
{
    // A number without a cost type row, such as 99, has to answer false instead of failing.
    EXPECT_TRUE(IsLohnKostart(kLohn));
    EXPECT_FALSE(IsLohnKostart(kMaterial));
    EXPECT_TRUE(IsPersonalKostart(kPersonal));
    EXPECT_FALSE(IsPersonalKostart(kLohn));
    EXPECT_FALSE(IsPersonalKostart(99));
    EXPECT_FALSE(IsLohnKostart(0));
}

TEST_F(BookingKostenTest, RevenueAccountOfALine)
{
    // Fallback accounts by position: the first serves services and manual lines, the second
    // articles, the third bought-in services.
    RubrikKostart = {kLohn, kMaterial, 40};
    addRow(QStringLiteral("Artikel.DB"),
        {{"A_ID", 1}, {"A_ArtNo", "000001"}, {"A_ObjID", 0}, {"A_Kostart", 11}});
    addRow(QStringLiteral("Artikel.DB"), {{"A_ID", 2}, {"A_ArtNo", "000002"}, {"A_ObjID", 0}});
    addRow(QStringLiteral("FremdLst.db"), {{"S_ID", 3}, {"S_KostArt", 33}});
    addRow(QStringLiteral("FremdLst.db"), {{"S_ID", 4}});
    addRow(QStringLiteral("Taetig.DB"), {{"T_ID", 5}, {"T_Nr", 5}, {"T_KostArt", 21}});
    addRow(QStringLiteral("Taetig.DB"), {{"T_ID", 6}, {"T_Nr", 6}});
    // The rows above were written through other cursors, so the module's open tables have to be
    // refreshed before the lookups can find them.
    dm().TabArtLU->refresh();
    dm().TabTaetig->refresh();

    // A given account wins over everything else. Otherwise S_PosTyp picks the source: 0 the
    // article and 1 or 3 the service, both by S_MatID, and 2 the bought-in service by S_RefID. The
    // last two cases name service 5 with account 21 and still expect the fallback, so S_MatID must
    // not be followed there.
    const struct {
        const char* name;
        QVariant posTyp;
        int matId, refId, account, expected;
    } cases[] = {
        {"given account", 0, 1, 0, 99, 99},
        {"article", 0, 1, 0, 0, 11},
        {"article without cost type", 0, 2, 0, 0, kMaterial},
        {"bought-in service", 2, 0, 3, 0, 33},
        {"bought-in service without cost type", 2, 0, 4, 0, 40},
        {"service", 1, 5, 0, 0, 21},
        {"service without cost type", 1, 6, 0, 0, kLohn},
        {"type 3", 3, 5, 0, 0, 21},
        {"manual line", 4, 5, 0, 0, kLohn},
        {"no type", QVariant(), 5, 0, 0, kLohn},
    };
    int id = 0;
    for (const auto& c : cases)
        addRow(QStringLiteral("Rechsatz.db"),
            {{"S_ID", ++id}, {"S_PosTyp", c.posTyp}, {"S_MatID", c.matId}, {"S_RefID", c.refId}});
    Table lines(MandantDataPath, QStringLiteral("Rechsatz.db"));
    lines.open();
    // The ids restart so that they run in step with the cases again, as they did when the lines
    // were written.
    id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GetLineErloesKonto reads the row the table stands on, so a failed locate has to end the
        // test here.
        ASSERT_TRUE(lines.locate(QStringLiteral("S_ID"), ++id));
        EXPECT_EQ(GetLineErloesKonto(dm(), lines, c.account), c.expected);
    }
}

} // namespace
