/*
 * Checks how AddToRAListe copies an invoice header into raliste.db and what it adds: gross sums, a
 * numeric form of the number, and the customer's cost centres and payment kind. An entry is
 * identified by number and kind together, so entry() looks it up by both. The function works on
 * the header's current row, which each test must select first. For a booked invoice BookRechnung
 * has to run before it, because the entry takes over the number the header then holds.
 */
#include "BookingFixture.h"
#include "core/documents/DMFakturaRAListe.h"
#include "core/documents/DataToolRechBooking.h"

namespace
{

class RAListeEntryTest : public BookingFixture
{
protected:
    void SetUp() override
    {
        BookingFixture::SetUp();
        // K_ID and K_Nr differ on purpose: headers refer to the customer by number 12, so a lookup
        // by id would not find this row.
        addRow(QStringLiteral("Kunden.DB"),
            {{"K_ID", 1}, {"K_Nr", 12}, {"K_KostenStelle1", 401.0}, {"K_Kostenstelle2", 402.0},
                {"K_Zahlart", 3}});
    }

    static QVariant entry(const QString& nr, int satzart, const char* field)
    {
        return valueOf(QStringLiteral("raliste.db"), QStringLiteral("R_Nr;R_Satzart"), {nr, satzart},
            QString::fromLatin1(field));
    }
};

TEST_F(RAListeEntryTest, EntryCopiesTheHeaderAndAddsItsOwnFields)
{
    // R_Selected is set here to show that the entry does not take it over. The sums have no part
    // 1, which must come out as zero.
    addRow(QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 815}, {"R_Nr", "*000815"}, {"R_KundenNr", 12}, {"R_KMatch", "Meier"}, {"R_ObjektNr", 7},
            {"R_DatumDruck", d(15, 3, 2006)}, {"R_Netto", 150.0}, {"R_Mwst", 20.0}, {"R_Netto0", 100.0},
            {"R_Mwst0", 16.0}, {"R_Netto2", 50.0}, {"R_Mwst2", 4.0}, {"R_Selected", true},
            {"R_ZahlBedNettoTage", 14}});
    addRow(QStringLiteral("ERkopf.DB"),
        {{"R_ID", 3}, {"R_Nr", "ER-2006/0042"}, {"R_KundenNr", 12}, {"R_Netto", 10.0}, {"R_Mwst", 1.6}});
    // Gross is net plus tax, in total and per part: 150 + 20 = 170, 100 + 16 = 116 and 50 + 4 =
    // 54. The incoming invoice has only totals, 10 + 1.6 = 11.6, so its parts are zero. The
    // numeric number keeps just the digits: *000815 gives 815, and ER-2006/0042 gives 20060042.
    const struct {
        const char* table;
        int id;
        int satzart;
        const char* nr;
        double brutto, brutto0, brutto1, brutto2;
        int nrNum;
    } cases[] = {
        {"Rechkopf.DB", 815, RAListeRechnung, "*000815", 170.0, 116.0, 0.0, 54.0, 815},
        {"ERkopf.DB", 3, RAListeEingangsRechnung, "ER-2006/0042", 11.6, 0.0, 0.0, 0.0, 20060042},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Table header(MandantDataPath, QString::fromLatin1(c.table));
        header.open();
        ASSERT_TRUE(header.locate(QStringLiteral("R_ID"), c.id));
        EXPECT_TRUE(AddToRAListe(dm(), header, c.satzart));
        const QString nr = QString::fromLatin1(c.nr);
        EXPECT_NEAR(entry(nr, c.satzart, "R_Brutto").toDouble(), c.brutto, 1e-9);
        EXPECT_NEAR(entry(nr, c.satzart, "R_Brutto0").toDouble(), c.brutto0, 1e-9);
        EXPECT_NEAR(entry(nr, c.satzart, "R_Brutto1").toDouble(), c.brutto1, 1e-9);
        EXPECT_NEAR(entry(nr, c.satzart, "R_Brutto2").toDouble(), c.brutto2, 1e-9);
        EXPECT_EQ(entry(nr, c.satzart, "R_NrNum").toInt(), c.nrNum);
        EXPECT_EQ(entry(nr, c.satzart, "R_Selected").toBool(), false);
        EXPECT_EQ(entry(nr, c.satzart, "R_Exported").toBool(), false);
        // Every kind takes the cost centres of the customer with that number.
        EXPECT_EQ(entry(nr, c.satzart, "R_KKostenstelle1").toInt(), 401);
        EXPECT_EQ(entry(nr, c.satzart, "R_KKostenstelle2").toInt(), 402);
        EXPECT_EQ(entry(nr, c.satzart, "R_Zahlart").toInt(), 3);
        // The entry gets an id of its own; the header's id is the one field that must not be
        // copied as it stands.
        EXPECT_NE(entry(nr, c.satzart, "R_ID").toInt(), c.id);
    }
    // Kind 0 finds the entry written above as RAListeRechnung.
    EXPECT_EQ(entry(QStringLiteral("*000815"), 0, "R_KMatch").toString(), QStringLiteral("Meier"));
    EXPECT_EQ(entry(QStringLiteral("*000815"), 0, "R_DatumDruck").toDate(), d(15, 3, 2006));
    // The field is asked for with a small b but was filled in the header with a capital one, so
    // the check holds only if field names match regardless of case.
    EXPECT_EQ(entry(QStringLiteral("*000815"), 0, "R_ZahlbedNettoTage").toInt(), 14);
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(RAListeEntryTest, SecondEntryOfTheSameNumberAndKindIsRefusedWithoutTrace)
{
    // No customer has number 99. The entry is made all the same, and its cost centre reads as 0.
    addRow(QStringLiteral("Gskopf.DB"), {{"R_ID", 1}, {"R_Nr", "GS-1"}, {"R_KundenNr", 99}});
    Table header(MandantDataPath, QStringLiteral("Gskopf.DB"));
    header.open();
    header.first();
    ASSERT_TRUE(AddToRAListe(dm(), header, RAListeGutschrift));
    EXPECT_EQ(entry(QStringLiteral("GS-1"), RAListeGutschrift, "R_KKostenstelle1").toInt(), 0);

    EXPECT_FALSE(dm().TabRAListe->isActive()); // opened for the call only
    // Opened beforehand so that its state can be checked after the refusal.
    dm().TabRAListe->open();
    EXPECT_FALSE(AddToRAListe(dm(), header, RAListeGutschrift));
    EXPECT_EQ(boxes->texts(), QStringList({QStringLiteral("Fehler beim Eintrag in die RA-Liste!")}));
    EXPECT_EQ(rowCount(QStringLiteral("raliste.db")), 1);
    // The refused row is given up as well, so the table is not left in an insert that a later move
    // or close would meet.
    EXPECT_EQ(dm().TabRAListe->state(), dsBrowse);

    // The same number under another kind is another entry.
    EXPECT_TRUE(AddToRAListe(dm(), header, RAListeRechnung));
    EXPECT_EQ(rowCount(QStringLiteral("raliste.db")), 2);
}

TEST_F(RAListeEntryTest, OneEntryPerBookedInvoice)
{
    {
        // The firm's record supplies the next number and its format: 7 with AR0000 gives AR0007.
        // The block ends this table's life before the booking uses the same record.
        Table firmen(MandantDataPath, QStringLiteral("Firmen"));
        firmen.open();
        firmen.first();
        firmen.edit();
        firmen.fieldByName(QStringLiteral("F_NextNrRg"))->setAsInteger(7);
        firmen.fieldByName(QStringLiteral("F_FormatNrRg"))->setAsString(QStringLiteral("AR0000"));
        firmen.post();
    }
    // The invoices start with provisional numbers, *000001 to *000003, which the booking replaces.
    for (int id = 1; id <= 3; ++id)
        addRow(QStringLiteral("Rechkopf.DB"),
            {{"R_ID", id}, {"R_Nr", QStringLiteral("*00000%1").arg(id)}, {"R_KundenNr", 12},
                {"R_DatumDruck", d(id, 4, 2006)}, {"R_Netto", 100.0 * id}, {"R_Mwst", 16.0 * id}});
    Table* head = dm().TabRechKopf;
    head->open();
    for (int id = 1; id <= 3; ++id) {
        showRow(head, QStringLiteral("R_ID"), id);
        // Booking comes first: it puts the final number into the current header row, and the entry
        // copies it from there. In the other order the list would keep the provisional number.
        ASSERT_TRUE(BookRechnung(dm(), *head));
        ASSERT_TRUE(AddToRAListe(dm(), *head, RAListeRechnung));
    }
    EXPECT_EQ(rowCount(QStringLiteral("raliste.db")), 3);
    const struct {
        const char* nr;
        int nrNum;
        // Net 100 plus tax 16 gives 116 for the first invoice; the second and third have two and
        // three times that. Each booking also moves the firm's counter on by one.
        double brutto;
    } expected[] = {{"AR0007", 7, 116.0}, {"AR0008", 8, 232.0}, {"AR0009", 9, 348.0}};
    for (const auto& e : expected) {
        EXPECT_EQ(entry(QString::fromLatin1(e.nr), 0, "R_NrNum").toInt(), e.nrNum);
        EXPECT_NEAR(entry(QString::fromLatin1(e.nr), 0, "R_Brutto").toDouble(), e.brutto, 1e-9);
    }
}

} // namespace
