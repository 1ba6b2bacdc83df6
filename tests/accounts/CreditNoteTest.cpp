#include "CreditNoteFixture.h"
#include "accounts/OpostenRules.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaRAListe.h"
#include "core/documents/Nummern.h"
#include "platform/db/Errors.h"
#include "support/TwoSessions.h"

#include <QPushButton>

namespace
{

using CreditNoteTest = CreditNoteFixture;

// Books and prints the marked notes through "Druc&ken": yes to printing, no to the backup.
void DruckenMarked(TF_Gutschrift& w, ScopedMessageScript& boxes)
{
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    w.btnDruckenClick();
}

} // namespace

TEST_F(CreditNoteTest, NewHeaderTakesTheNextCreditNoteNumber)
{
    setCompany({{"F_NextNr06", 500}, {"F_FormatNr06", "GS00000"}});
    OpenGsTables(dm());
    Table& h = *dm().TabGsKopf;
    h.append();
    h.fieldByName(QStringLiteral("R_ID"))->setAsInteger(77);
    InitGutschriftHeader(h, 14001);
    h.post();
    EXPECT_EQ(note("GS00500", "R_ID").toInt(), 77);
    EXPECT_EQ(note("GS00500", "R_RgState").toInt(), 3);
    EXPECT_EQ(note("GS00500", "R_IVname").toString(), QStringLiteral("Manuelle Gutschrift"));
    EXPECT_EQ(companyValue(QStringLiteral("F_NextNr06")).toInt(), 501);
    // A note given up returns its number.
    ReturnGutschriftNr();
    EXPECT_EQ(companyValue(QStringLiteral("F_NextNr06")).toInt(), 500);
    CloseGsTables(dm());
}

TEST_F(CreditNoteTest, BookingPartOfAnInvoiceLowersTurnoverAndSettlesItsOpenItem)
{
    TF_Gutschrift& w = list();
    mark("GS-1");
    DruckenMarked(w, boxes);

    EXPECT_EQ(note("GS-1", "R_Buchung").toInt(), int(BuchungGebucht));
    EXPECT_EQ(note("GS-1", "R_Drucke").toInt(), 1);
    EXPECT_FALSE(note("GS-1", "R_Selected").toBool());
    EXPECT_EQ(printed, QList<int>({10}));
    // The customer's turnover goes down by the gross amount.
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), -59.50, 0.001);
    // The invoice's open item is settled by the credit note's gross amount ...
    EXPECT_NEAR(openItem("O_ZahlSumme").toDouble(), 59.50, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 59.50, 0.001);
    EXPECT_FALSE(openItem("O_Erledigt").toBool());
    // ... and the customer's open amount counts the credit once, as the recount does.
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 59.50, 0.001);
    EXPECT_NEAR(KundenRechOffen(4711), 59.50, 0.001);

    // Printed again, it is not booked twice.
    mark("GS-1");
    DruckenMarked(w, boxes);
    EXPECT_EQ(note("GS-1", "R_Drucke").toInt(), 2);
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), -59.50, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 59.50, 0.001);
}

TEST_F(CreditNoteTest, CreditNoteWithoutOpenItemCountsAgainstTheOpenAmount)
{
    addCreditNote(MandantDataPath, 11, "GS-2", "", 10.0);
    TF_Gutschrift& w = list("GS-2");
    mark("GS-2");
    DruckenMarked(w, boxes);
    EXPECT_EQ(note("GS-2", "R_Buchung").toInt(), int(BuchungGebucht));
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 119.0, 0.001);
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 119.0 - 11.90, 0.001);
    EXPECT_NEAR(KundenRechOffen(4711), 119.0 - 11.90, 0.001);
}

TEST_F(CreditNoteTest, CreditingBeyondTheInvoiceAmountIsRefused)
{
    // What was credited before: a booked note of the working data, or an archived one.
    const struct {
        const char* name;
        bool archived;
    } cases[] = {{"working", false}, {"archive", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addCreditNote(
            c.archived ? MandantAblgPath : MandantDataPath, 20, "GS-0", "RG-1", 60.0, BuchungGebucht);
        TF_Gutschrift& w = list();
        mark("GS-1");
        boxes->clear();
        DruckenMarked(w, boxes);
        EXPECT_EQ(note("GS-1", "R_Buchung").toInt(), 0);
        EXPECT_FALSE(note("GS-1", "R_Selected").toBool());
        EXPECT_TRUE(printed.isEmpty());
        ASSERT_GE(boxes->count(), 3);
        EXPECT_TRUE(
            boxes->texts()
                .join(QStringLiteral("|"))
                .contains(QStringLiteral("Beim Drucken der Rechnung GS-1 ist ein Fehler aufgetreten!")));
        EXPECT_TRUE(boxes->texts().join(QStringLiteral("|")).contains(QStringLiteral("übersteigt")));
        EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 119.0, 0.001);
        EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), 0.0, 0.001);
        window_.reset();
        CloseGsTables(dm());
        Table rest(c.archived ? MandantAblgPath : MandantDataPath, QStringLiteral("GSkopf.DB"));
        rest.open();
        ASSERT_TRUE(rest.locate(QStringLiteral("R_ID"), 20));
        rest.deleteRecord();
    }
    // Exactly the invoice amount is still allowed.
    OpenGsTables(dm());
    addCreditNote(MandantDataPath, 21, "GS-3", "RG-1", 60.0, BuchungGebucht);
    Table& h = *dm().TabGsKopf;
    h.refresh();
    ASSERT_TRUE(h.locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
    EXPECT_THROW(CheckCreditWithinInvoice(h), EDatabaseError);
    ASSERT_TRUE(h.locate(QStringLiteral("R_ID"), 21));
    h.edit();
    RowValue::SetMoney(h, "R_Brutto", 59.50);
    h.post();
    ASSERT_TRUE(h.locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
    EXPECT_NO_THROW(CheckCreditWithinInvoice(h));
    CloseGsTables(dm());
}

TEST_F(CreditNoteTest, ABookingRefusedMidwayLeavesNothingBookedAndSaysWhy)
{
    // Another workstation holds a table the booking writes late: the customer's monthly
    // turnover (after the customer row), or the payments (after the cost summary as well).
    for (const char* held : {"KUmsatz.DB", "OPZahl.db"}) {
        SCOPED_TRACE(held);
        TF_Gutschrift& w = list();
        mark("GS-1");
        boxes->clear();
        {
            TwoSessions sessions(NetdirPath);
            sessions.otherLocks.lockTable(MandantDataPath, QString::fromLatin1(held), false);
            DruckenMarked(w, boxes);
            sessions.otherLocks.unlockTable(MandantDataPath, QString::fromLatin1(held), false);
        }
        EXPECT_EQ(note("GS-1", "R_Buchung").toInt(), 0);
        EXPECT_FALSE(note("GS-1", "R_Selected").toBool());
        EXPECT_TRUE(printed.isEmpty());
        const QStringList texts = boxes->texts();
        ASSERT_EQ(texts.size(), 3);
        const QString& error = texts.at(2);
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("Beim Drucken der Rechnung GS-1 ist ein Fehler aufgetreten!\r")))
            << error.toStdString();
        EXPECT_TRUE(
            error.contains(QString::fromLatin1(held).section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive)
            && error.contains(QStringLiteral("gesperrt")))
            << error.toStdString();
        EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), 0.0, 0.001);
        EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 119.0, 0.001);
        EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("KUmsatz.DB")), 0);
        EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("KostSumH.db")), 0);
        EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("OPZahl.db")), 0);
        EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 119.0, 0.001);
        EXPECT_NEAR(openItem("O_ZahlSumme").toDouble(), 0.0, 0.001);
        window_.reset();
        CloseGsTables(dm());
    }
    // Once the table is free the same note books whole.
    TF_Gutschrift& w = list();
    mark("GS-1");
    DruckenMarked(w, boxes);
    EXPECT_EQ(note("GS-1", "R_Buchung").toInt(), int(BuchungGebucht));
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 59.50, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 59.50, 0.001);
    EXPECT_GT(rowsOf(MandantDataPath, QStringLiteral("KUmsatz.DB")), 0);
    EXPECT_GT(rowsOf(MandantDataPath, QStringLiteral("KostSumH.db")), 0);
}

TEST_F(CreditNoteTest, DeletingABookedNoteTakesItsTurnoverBack)
{
    TF_Gutschrift& w = list();
    mark("GS-1");
    DruckenMarked(w, boxes);
    ASSERT_EQ(note("GS-1", "R_Buchung").toInt(), int(BuchungGebucht));

    mark("GS-1");
    boxes->clear();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    w.btnDeleteClick();
    EXPECT_FALSE(note("GS-1", "R_ID").isValid());
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("GSSatz.DB")), 0);
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), 0.0, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 119.0, 0.001);
    EXPECT_NEAR(openItem("O_ZahlSumme").toDouble(), 0.0, 0.001);
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("OPZahl.db")), 0);
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 119.0, 0.001);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 1 Datensätze gelöscht."));
}

TEST_F(CreditNoteTest, DeletionNeedsTheDeleteRight)
{
    CurrentUser.rights[kGutschriftRight] = RightView | RightPrint | RightChange;
    TF_Gutschrift& w = list();
    EXPECT_FALSE(w.btnDelete->isVisibleTo(&w));
    mark("GS-1");
    w.btnDeleteClick();
    EXPECT_TRUE(note("GS-1", "R_ID").isValid());
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(CreditNoteTest, ArchiveMoveEntersTheListAndLeavesTheWorkingData)
{
    AppHooks().accounts.StartAuslagerung
        = [](const QString& a, const QString& b, const QString& c, const QString& d) {
              RunAuslagerung({a, b, c, d});
          };
    TF_Gutschrift& w = list();
    mark("GS-1");
    DruckenMarked(w, boxes);

    // An unprinted note is refused.
    addCreditNote(MandantDataPath, 12, "GS-4", "", 5.0);
    dm().TabGsKopf->refresh();
    ASSERT_TRUE(dm().TabGsKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("GS-4")));
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    w.btnAblageClick();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Die gewählte Gutschrift wurde noch nicht gedruckt!"));
    EXPECT_TRUE(note("GS-4", "R_ID").isValid());

    ASSERT_TRUE(dm().TabGsKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    w.btnAblageClick();
    EXPECT_FALSE(note("GS-1", "R_ID").isValid());
    EXPECT_EQ(note("GS-1", "R_Buchung", MandantAblgPath).toInt(), BuchungGebucht | BuchungRAListe);
    EXPECT_EQ(
        stored(MandantDataPath, QStringLiteral("RAListe.db"), "R_Nr", QStringLiteral("GS-1"), "R_Satzart")
            .toInt(),
        int(RAListeGutschrift));
    EXPECT_EQ(rowsOf(MandantAblgPath, QStringLiteral("GSSatz.DB")), 2);
    // The payment on the open item stays: the open amount does not change with the move.
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 59.50, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 59.50, 0.001);
}

TEST_F(CreditNoteTest, TypedNumbersPassTheNumberChecks)
{
    addCreditNote(MandantAblgPath, 30, "GS-A", "", 1.0, BuchungGebucht);
    addCreditNote(MandantDataPath, 31, "GS-B", "", 1.0);
    OpenGsTables(dm());
    Table& h = *dm().TabGsKopf;
    h.refresh();
    ASSERT_TRUE(h.locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
    const struct {
        const char* typed;
        bool accepted;
    } cases[] = {{"GS-1", true}, {"GS-9", true}, {"GS-A", false}, {"GS-B", false}, {"  ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        h.edit();
        h.fieldByName(QStringLiteral("R_Nr"))->setAsString(QString::fromLatin1(c.typed));
        if (c.accepted)
            EXPECT_NO_THROW(CheckTypedGutschriftNr(h));
        else
            EXPECT_THROW(CheckTypedGutschriftNr(h), EDatabaseError);
        h.cancel();
    }
    CloseGsTables(dm());
}
