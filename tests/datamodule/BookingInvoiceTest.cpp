/*
 * Books invoices through BookRechnung on the data module's invoice table and checks the result
 * through tables of the test's own, so what is compared is the stored data. SetUp lays out one
 * customer, object, article and invoice; showRow puts the module's table on the invoice, because
 * the booking takes whatever row that table stands on. The tests follow the booking through
 * number, customer turnover, revenue sums, article turnover and delivery notes, then its reversal,
 * a locked row in the middle, and a race with a second workstation.
 */
#include "BookingFixture.h"
#include "BookingRacePeer.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/rules/DataModuleRulesFurther.h"
#include "platform/db/values/Errors.h"

namespace
{

// Customer 12 with object 7 (id 70), article 1, and invoice 1 of 15.03.2006 over 300.00 net:
// an article line of 100.00 (revenue account 10), a service line of 200.00 (account 20), and a
// subtotal and an alternative line that are not booked. Delivery note 9 was billed by it.
class BookingInvoiceTest : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        // The first number drawn for a 2006 invoice is RG-06-0001: jj becomes the two-digit year
        // and 0000 the padded counter.
        setCompany({{"F_NextNrRg", 1}, {"F_FormatNrRg", "RG-jj-0000"}});
        addRow(QStringLiteral("Kunden.DB"), {{"K_ID", 1}, {"K_Nr", 12}, {"K_UmsGesamt", 1000.0}});
        addObjekt(70, 7, 12);
        addRow(QStringLiteral("Artikel.DB"), {{"A_ID", 1}, {"A_ArtNo", "000001"}, {"A_ObjID", 0}});
        addInvoice(1, d(15, 3, 2006));
        // R_Buchung ties a delivery note to the R_ID of its invoice. Note 9 belongs to invoice 1;
        // note 10 points at invoice 2 and shows that booking invoice 1 leaves other notes alone.
        addRow(
            QStringLiteral("LSkopf.DB"), {{"R_ID", 9}, {"R_Nr", "LS9"}, {"R_ObjektNr", 7}, {"R_Buchung", 1}});
        addRow(QStringLiteral("LSkopf.DB"),
            {{"R_ID", 10}, {"R_Nr", "LS10"}, {"R_ObjektNr", 7}, {"R_Buchung", 2}});
        dm().TabRechKopf->open();
    }

    // Reads the next invoice number from the stored company row, so a draw that was rolled back
    // shows up as an unchanged value.
    static int counter()
    {
        Table t(MandantDataPath, QStringLiteral("Firmen"));
        t.open();
        t.first();
        return t.fieldByName(QStringLiteral("F_NextNrRg"))->asInteger();
    }

    // Writes an unbooked invoice under a provisional number, id 1 giving *000001. An invalid date
    // is stored as null. R_Drucke starts at 3 so that its reset to 0 by the booking can be seen.
    static void addInvoice(int id, const QDate& datum)
    {
        addRow(QStringLiteral("Rechkopf.DB"),
            {{"R_ID", id}, {"R_Nr", QStringLiteral("*%1").arg(id, 6, 10, QLatin1Char('0'))},
                {"R_KundenNr", 12}, {"R_ObjektNr", 7},
                {"R_DatumDruck", datum.isValid() ? QVariant(datum) : QVariant()}, {"R_Netto", 300.0},
                {"R_Mwst", 48.0}, {"R_Brutto", 348.0}, {"R_Buchung", 0}, {"R_Drucke", 3}});
        const struct {
            // Only the first two lines may be booked. If the others counted as well, account 20
            // would show 500.00 instead of 200.00, and account 10 and the article 150.00 instead
            // of 100.00.
            int posArt, posTyp, matId, konto;
            double netto;
        } lines[] = {{0, 0, 1, 10, 100.0}, {0, 1, 0, 20, 200.0}, {4, 4, 0, 20, 300.0}, {1, 0, 1, 10, 50.0}};
        // Line ids derive from the invoice id, 11 to 14 for invoice 1 and 21 to 24 for invoice 2,
        // so the lines of several invoices do not collide.
        int n = id * 10;
        for (const auto& l : lines)
            addRow(QStringLiteral("Rechsatz.db"),
                {{"S_ID", ++n}, {"S_Ref", id}, {"S_PosArt", l.posArt}, {"S_PosTyp", l.posTyp},
                    {"S_MatID", l.matId}, {"S_ErloesKonto", l.konto}, {"S_Netto", l.netto}});
    }

    // Revenue of one account and object in one period; year 0 with month 0 is the all-time row. A
    // missing row reads as 0.0, so tests that need to know no row exists count rows instead.
    static double erloes(int jahr, int monat, int kostart, int objektId)
    {
        return valueOf(QStringLiteral("KostSumD.db"), QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID"),
            {jahr, monat, kostart, objektId}, QStringLiteral("K_Erloes"))
            .toDouble();
    }
    // Works for customer and article turnover alike, since the two tables differ here only in the
    // name of the key column. A missing month reads as 0.0.
    static double umsatz(const char* table, const char* key, int id, int jahr, int monat)
    {
        return valueOf(QString::fromLatin1(table),
            QString::fromLatin1(key) + QStringLiteral(";U_Jahr;U_Monat"), {id, jahr, monat},
            QStringLiteral("U_Betrag"))
            .toDouble();
    }
    // Goes through a table of its own, which keeps the stored header apart from what the module's
    // cursor shows.
    static QVariant header(int id, const char* field)
    {
        return valueOf(
            QStringLiteral("Rechkopf.DB"), QStringLiteral("R_ID"), {id}, QString::fromLatin1(field));
    }
    static QVariant lieferschein(int id, const char* field)
    {
        return valueOf(QStringLiteral("LSkopf.DB"), QStringLiteral("R_ID"), {id}, QString::fromLatin1(field));
    }
};

TEST_F(BookingInvoiceTest, BookingGivesFinalNumberAndBooksCustomerRevenueAndArticleTurnover)
{
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    EXPECT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));

    // Counter 1 and the invoice year 2006 give this number, and the draw moves the counter on to
    // 2.
    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("RG-06-0001"));
    EXPECT_EQ(header(1, "R_Buchung").toInt(), 1);
    EXPECT_EQ(header(1, "R_Drucke").toInt(), 0);
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(
        dm().TabRechKopf->fieldByName(QStringLiteral("R_Nr"))->asString(), QStringLiteral("RG-06-0001"));

    // The monthly turnover takes the net amount of 300.00, while the customer's total takes the
    // gross: 1000.00 + 348.00 = 1348.00.
    EXPECT_NEAR(umsatz("KUmsatz.DB", "U_Kunde", 12, 2006, 3), 300.0, 1e-9);
    EXPECT_NEAR(
        valueOf(QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), {12}, QStringLiteral("K_UmsGesamt"))
            .toDouble(),
        1348.0, 1e-9);
    EXPECT_NEAR(erloes(2006, 3, 10, 70), 100.0, 1e-9);
    EXPECT_NEAR(erloes(2006, 3, 20, 70), 200.0, 1e-9);
    EXPECT_NEAR(erloes(0, 0, 20, 70), 200.0, 1e-9);
    // In the sum rows -1 stands for all cost types or all objects, and month 0 for the whole year,
    // so this row adds both accounts: 100.00 + 200.00.
    EXPECT_NEAR(valueOf(QStringLiteral("KostSumH.db"), QStringLiteral("K_Jahr;K_Monat;K_Kostart;K_ObjektID"),
                    {2006, 0, -1, -1}, QStringLiteral("K_Erloes"))
                    .toDouble(),
        300.0, 1e-9);
    EXPECT_NEAR(umsatz("AUmsatz.DB", "U_ArtikelID", 1, 2006, 3), 100.0, 1e-9);

    // The billed note receives the final number and the invoice date, not the provisional number
    // or the day of the booking.
    EXPECT_EQ(lieferschein(9, "R_RechNr").toString(), QStringLiteral("RG-06-0001"));
    EXPECT_EQ(lieferschein(9, "R_BuchDat").toDate(), d(15, 3, 2006));
    EXPECT_TRUE(lieferschein(10, "R_RechNr").isNull());

    // Booked already: neither renumbered nor booked again.
    EXPECT_FALSE(BookRechnung(dm(), *dm().TabRechKopf));
    EXPECT_EQ(counter(), 2);
    EXPECT_NEAR(umsatz("KUmsatz.DB", "U_Kunde", 12, 2006, 3), 300.0, 1e-9);
}

TEST_F(BookingInvoiceTest, TakingBackReversesTurnoverAndDeliveryNoteLinks)
{
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    ASSERT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
    // With true as the last argument the same amounts are taken off again: the customer's total
    // goes from 1348.00 back to 1000.00.
    BookRechnungUmsatz(dm(), *dm().TabRechKopf, true);

    EXPECT_NEAR(umsatz("KUmsatz.DB", "U_Kunde", 12, 2006, 3), 0.0, 1e-9);
    EXPECT_NEAR(
        valueOf(QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), {12}, QStringLiteral("K_UmsGesamt"))
            .toDouble(),
        1000.0, 1e-9);
    EXPECT_NEAR(erloes(2006, 3, 10, 70), 0.0, 1e-9);
    EXPECT_NEAR(umsatz("AUmsatz.DB", "U_ArtikelID", 1, 2006, 3), 0.0, 1e-9);
    // The note is released altogether: besides number and date it loses the link to the invoice,
    // so it counts as unbilled again.
    EXPECT_EQ(lieferschein(9, "R_Buchung").toInt(), 0);
    EXPECT_TRUE(lieferschein(9, "R_RechNr").isNull());
    EXPECT_TRUE(lieferschein(9, "R_BuchDat").isNull());
}

TEST_F(BookingInvoiceTest, UnbookedInvoiceTakenBackOnlyLosesItsDeliveryNotes)
{
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    BookRechnungUmsatz(dm(), *dm().TabRechKopf, true);
    EXPECT_EQ(lieferschein(9, "R_Buchung").toInt(), 0);
    // Counting rows is stricter than reading amounts: a reversal that wrote zero or negative rows
    // for an invoice never booked would be noticed here.
    EXPECT_EQ(rowCount(QStringLiteral("KUmsatz.DB")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("KostSumH.db")), 0);
}

TEST_F(BookingInvoiceTest, FailedPartLeavesNothingBooked)
{
    // Another program holds the article's March turnover row: the booking stops at the article
    // turnover, after number, customer turnover and revenue were written.
    AddArtikelUmsatz(1, 0, 0, DateValueFromDate(d(1, 3, 2006)));
    OtherSession bernd;
    // The zero booking above creates the March row, so there is a row id to lock. The lock has to
    // stay held until BookRechnung has run into it.
    bernd.locks.lockRecord(MandantDataPath, QStringLiteral("AUmsatz"),
        rowIdWhere(QStringLiteral("AUmsatz.DB"), QStringLiteral("U_ArtikelID;U_Monat"), {1, 3}));

    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    try {
        BookRechnung(dm(), *dm().TabRechKopf);
        FAIL() << "booking went through";
    } catch (const EDatabaseError& e) {
        // Only the lock conflict is accepted; another database error would mean that the booking
        // stopped somewhere else and the rollback below was not tested at the intended point.
        EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
    }

    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("*000001"));
    EXPECT_EQ(header(1, "R_Buchung").toInt(), 0);
    EXPECT_EQ(header(1, "R_Drucke").toInt(), 3);
    EXPECT_EQ(counter(), 1);
    // The module's table must have left edit mode and show the provisional number again, otherwise
    // the list would display a number that was never stored.
    EXPECT_EQ(dm().TabRechKopf->state(), dsBrowse);
    EXPECT_EQ(dm().TabRechKopf->fieldByName(QStringLiteral("R_Nr"))->asString(), QStringLiteral("*000001"));
    // The customer turnover was written before the failure, so its absence shows that the whole
    // booking is undone and not just the step that failed.
    EXPECT_EQ(rowsWith(QStringLiteral("KUmsatz.DB"), QStringLiteral("U_Kunde"), 12), 0);
    EXPECT_NEAR(
        valueOf(QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), {12}, QStringLiteral("K_UmsGesamt"))
            .toDouble(),
        1000.0, 1e-9);
    EXPECT_EQ(rowCount(QStringLiteral("KostSumH.db")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("KostSumD.db")), 0);
    EXPECT_TRUE(lieferschein(9, "R_RechNr").isNull());

    // Once the other program lets go, the same invoice books with the same number.
    bernd.locks.releaseAll();
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    EXPECT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("RG-06-0001"));
}

TEST_F(BookingInvoiceTest, NumberDrawSkipsNumbersTakenAndUsesTheInvoiceDate)
{
    // The list row with R_Satzart 0 makes its number count as taken, while the one with R_Satzart
    // 2 does not. The draw therefore passes over 0001 and uses 0002.
    addRow(QStringLiteral("raliste.db"), {{"R_ID", 1}, {"R_Nr", "RG-06-0001"}, {"R_Satzart", 0}});
    addRow(QStringLiteral("raliste.db"), {{"R_ID", 2}, {"R_Nr", "RG-06-0002"}, {"R_Satzart", 2}});
    addInvoice(2, QDate());
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    ASSERT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("RG-06-0002"));

    // Without date: numbered for the empty date, booked on today.
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 2);
    ASSERT_TRUE(BookRechnung(dm(), *dm().TabRechKopf));
    // The counter stands at 3 after the skipped and the used number. The empty date gives 99 as
    // the year part, although the turnover goes into the current month.
    EXPECT_EQ(header(2, "R_Nr").toString(), QStringLiteral("RG-99-0003"));
    const QDate today = QDate::currentDate();
    EXPECT_NEAR(umsatz("KUmsatz.DB", "U_Kunde", 12, today.year(), today.month()), 300.0, 1e-9);
}

// The second workstation of the race below.
TEST(InvoiceBookingPeer, Serve)
{
    // An ordinary run skips this test. The race test names it as text when it sets up its peer, so
    // a rename has to be made in both places.
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the booking race";
    ServeWorkstation(RunInvoiceBookingCommand);
}

// Two workstations reach the same invoice, each list showing it unbooked: the command protocol is
// the barrier between the look and the booking. Whichever books second passes it over.
TEST_F(BookingInvoiceTest, AnInvoiceTwoWorkstationsReachIsNumberedAndCountedOnce)
{
    // The peer must not run the race itself, or it would set up a further peer.
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    // Both invoices have to be stored before the workstations look at them.
    addInvoice(2, d(15, 3, 2006));
    WorkstationPeer peer(home.path(), QStringLiteral("InvoiceBookingPeer.Serve"));
    ASSERT_EQ(peer.answer(), "READY");
    Table& list = *dm().TabRechKopf;

    // Invoice 1: the other workstation books first.
    showRow(&list, QStringLiteral("R_ID"), 1);
    ASSERT_EQ(peer.ask("look 1"), "OK *000001");
    ASSERT_EQ(peer.ask("book"), "OK 1");
    // This list was positioned before the peer booked and still holds the unbooked row, so the
    // booking has to consult the stored row to return false.
    EXPECT_FALSE(BookRechnung(dm(), list));
    EXPECT_EQ(list.fieldByName(QStringLiteral("R_Nr"))->asString(), QStringLiteral("RG-06-0001"))
        << "the list shows the stored row";

    // Invoice 2: this workstation books first.
    showRow(&list, QStringLiteral("R_ID"), 2);
    ASSERT_EQ(peer.ask("look 2"), "OK *000002");
    EXPECT_TRUE(BookRechnung(dm(), list));
    // The peer looked at invoice 2 before it was booked here; its 0 means the invoice was passed
    // over, with no number drawn.
    EXPECT_EQ(peer.ask("book"), "OK 0");

    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("RG-06-0001"));
    EXPECT_EQ(header(2, "R_Nr").toString(), QStringLiteral("RG-06-0002"));
    // Two numbers drawn from 1 leave 3; a third draw by one of the refused bookings would leave 4.
    EXPECT_EQ(counter(), 3);
    EXPECT_NEAR(umsatz("KUmsatz.DB", "U_Kunde", 12, 2006, 3), 600.0, 1e-9);
    // Two gross amounts on top of the opening total: 1000.00 + 2 * 348.00 = 1696.00.
    EXPECT_NEAR(
        valueOf(QStringLiteral("Kunden.DB"), QStringLiteral("K_Nr"), {12}, QStringLiteral("K_UmsGesamt"))
            .toDouble(),
        1696.0, 1e-9);
    EXPECT_NEAR(erloes(2006, 3, 20, 70), 400.0, 1e-9);
    EXPECT_NEAR(umsatz("AUmsatz.DB", "U_ArtikelID", 1, 2006, 3), 200.0, 1e-9);
}

} // namespace
