/*
 * Books turnover and reads back what reached the tables, covering BookUmsatz on a named table,
 * BookKundenUmsatzKosten, and UpdateKundenUmsatz, which changes the customer row as well as the
 * month. The helpers address a month row by customer, year and month, so each check sees stored
 * values. Bookings for one customer add up within a test, which makes the order of the calls part
 * of the expected numbers.
 */
#include "BookingFixture.h"
#include "core/documents/DataToolUmsatz.h"

namespace
{

class BookingUmsatzTest : public BookingFixture
{
protected:
    // A null value converts to 0 here, so an expected 0 does not prove that the month row exists;
    // the row counts in the tests do that.
    static double betrag(const QString& table, int partner, int jahr, int monat)
    {
        return valueOf(table, QStringLiteral("U_Kunde;U_Jahr;U_Monat"), {partner, jahr, monat},
            QStringLiteral("U_Betrag"))
            .toDouble();
    }
    static double kosten(int partner, int jahr, int monat)
    {
        return valueOf(QStringLiteral("KUmsatz.DB"), QStringLiteral("U_Kunde;U_Jahr;U_Monat"),
            {partner, jahr, monat}, QStringLiteral("U_Kosten"))
            .toDouble();
    }
    // Takes the day first, as dates are written in the tests, and turns the order round for QDate.
    static TDateTime on(int day, int monat, int jahr) { return DateValueFromDate(QDate(jahr, monat, day)); }
};

TEST_F(BookingUmsatzTest, FirstBookingOfAYearCreatesTwelveMonths)
{
    // The flag belongs to the table: cost is booked and later read back only for KUmsatz.DB.
    const struct {
        const char* table;
        bool withoutCost;
    } tables[] = {{"KUmsatz.DB", false}, {"LUmsatz.DB", true}};
    for (const auto& c : tables) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        BookUmsatz(12, QStringLiteral("TuloDB"), table, 250.5, 20, c.withoutCost, on(15, 3, 2006));
        EXPECT_EQ(rowsWith(table, QStringLiteral("U_Kunde"), 12), 12);
        EXPECT_NEAR(betrag(table, 12, 2006, 3), 250.5, 1e-9);
        EXPECT_NEAR(betrag(table, 12, 2006, 4), 0, 1e-9);
        // The last day of March must land in the same row: 250.5 + 49.5 = 300, with still twelve
        // rows.
        BookUmsatz(12, QStringLiteral("TuloDB"), table, 49.5, 5, c.withoutCost, on(31, 3, 2006));
        EXPECT_NEAR(betrag(table, 12, 2006, 3), 300, 1e-9);
        EXPECT_EQ(rowsWith(table, QStringLiteral("U_Kunde"), 12), 12);
        // One booking in a new year brings that year's twelve rows, 24 in all.
        BookUmsatz(12, QStringLiteral("TuloDB"), table, 1, 0, c.withoutCost, on(1, 1, 2007));
        EXPECT_EQ(rowsWith(table, QStringLiteral("U_Kunde"), 12), 24);
    }
    // Costs add up like amounts, 20 + 5; the 2007 booking lies in another row.
    EXPECT_NEAR(kosten(12, 2006, 3), 25, 1e-9);
}

TEST_F(BookingUmsatzTest, AmountsAreStoredInCentsAndTinyRestsAsZero)
{
    const struct {
        double first, second, expected;
    } cases[] = {
        {100.0, -99.996, 0.0}, // 0.004 left: stored as 0
        {0.004, 0, 0.0},
        {10.005, 0, 10.01},
        {-10.005, 0, -10.01},
        {19.99, 0.01, 20.0},
    };
    // A customer number of its own per case keeps the sums apart, since all cases book into May
    // 2006.
    int kunde = 100;
    for (const auto& c : cases) {
        ++kunde;
        BookKundenUmsatzKosten(kunde, c.first, 0, on(1, 5, 2006));
        BookKundenUmsatzKosten(kunde, c.second, 0, on(2, 5, 2006));
        EXPECT_NEAR(betrag(QStringLiteral("KUmsatz.DB"), kunde, 2006, 5), c.expected, 1e-9) << c.first;
    }
}

TEST_F(BookingUmsatzTest, InvoiceAmountOnCustomerAndItsMonth)
{
    addRow(QStringLiteral("Kunden.DB"),
        {{"K_ID", 1}, {"K_Nr", 12}, {"K_UmsGesamt", 1000.0}, {"K_Rechoffen", 100.0}, {"K_UmsLetzt", 5.0}});
    // The month takes the third argument, 100. The customer takes the fourth: 1000 + 119 = 1119 in
    // total, 100 + 119 = 219 open, and 119 replaces the old 5 as last amount.
    UpdateKundenUmsatz(12, on(20, 6, 2006), 100.0, 119.0);
    const QVariantList k = valueOf(QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), {12},
        QStringLiteral("K_UmsGesamt;K_Rechoffen;K_UmsLetzt;K_UmsLetztDat"))
                               .toList();
    EXPECT_NEAR(k.value(0).toDouble(), 1119.0, 1e-9);
    EXPECT_NEAR(k.value(1).toDouble(), 219.0, 1e-9);
    EXPECT_NEAR(k.value(2).toDouble(), 119.0, 1e-9);
    EXPECT_EQ(k.value(3).toDate(), d(20, 6, 2006));
    EXPECT_NEAR(betrag(QStringLiteral("KUmsatz.DB"), 12, 2006, 6), 100.0, 1e-9);

    // A customer without master row still gets its month; number 0 gets nothing.
    UpdateKundenUmsatz(77, on(20, 6, 2006), 50.0, 59.5);
    EXPECT_NEAR(betrag(QStringLiteral("KUmsatz.DB"), 77, 2006, 6), 50.0, 1e-9);
    UpdateKundenUmsatz(0, on(20, 6, 2006), 50.0, 59.5);
    EXPECT_EQ(rowsWith(QStringLiteral("KUmsatz.DB"), QStringLiteral("U_Kunde"), 0), 0);
}

} // namespace
