/*
 * Takes credit notes through numbering, booking with printing, deletion and the move to the
 * archive, and checks what is stored afterwards. Most tests open the list, mark a note, queue the
 * answers to the message boxes and call a button's handler, then read turnover, open item and
 * payments through separate tables. The usual amounts come from GS-1, net 50.00 and gross 59.50,
 * against invoice RG-1 of 119.00. The race test starts CreditNotePeer.Serve as a second
 * workstation and steers it with text commands.
 */
#include "CreditNoteFixture.h"
#include "accounts/OpostenRules.h"
#include "core/data/RowValues.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DMFakturaRAListe.h"
#include "core/documents/DocumentGone.h"
#include "core/documents/Nummern.h"
#include "platform/db/values/Errors.h"
#include "platform/report/ReportDesign.h"
#include "support/TwoSessions.h"
#include "support/WorkstationPeer.h"

#include <QPushButton>

namespace
{

using CreditNoteTest = CreditNoteFixture;

// Books and prints the marked notes through "Druc&ken": yes to printing, no to the backup.
void DruckenMarked(TF_Gutschrift& w, ScopedMessageScript& boxes)
{
    // Covers just the two questions of a normal run. When a booking is refused, the error appears
    // as a further box after these.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    w.btnDruckenClick();
}

} // namespace

TEST_F(CreditNoteTest, NewHeaderTakesTheNextCreditNoteNumber)
{
    // The zeros of the format are the places for the digits, so number 500 becomes GS00500.
    setCompany({{"F_NextNr06", 500}, {"F_FormatNr06", "GS00000"}});
    OpenGsTables(dm());
    Table& h = *dm().TabGsKopf;
    h.append();
    h.fieldByName(QStringLiteral("R_ID"))->setAsInteger(77);
    // Taking the number already moves the company's counter to 501, before anyone knows whether
    // the note will be kept. ReturnGutschriftNr() exists to undo that step.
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
    // Paid and open sums are equal here only because the note credits exactly half of the invoice:
    // 119.00 - 59.50 = 59.50.
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 59.50, 0.001);
    EXPECT_FALSE(openItem("O_Erledigt").toBool());
    // ... and the customer's open amount counts the credit once, as the recount does.
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 59.50, 0.001);
    EXPECT_NEAR(KundenRechOffen(4711), 59.50, 0.001);

    // Printed again, it is not booked twice.
    mark("GS-1");
    // The first run cleared the mark, so the note had to be marked again. Only the print count may
    // rise; a second booking would take the turnover to -119.00 and the open sum to 0.00.
    DruckenMarked(w, boxes);
    EXPECT_EQ(note("GS-1", "R_Drucke").toInt(), 2);
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), -59.50, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 59.50, 0.001);
}

// Without a printer "Druc&ken" says so before the note is booked: no turnover, the open item as it
// was, the note still marked.
TEST_F(CreditNoteTest, DruckenWithoutAPrinterSaysSoBeforeBooking)
{
    // An empty text means a printer can be reached, and then the message under test would not
    // appear.
    if (UnreachablePrinterText().isEmpty())
        GTEST_SKIP() << "Hier ist ein Drucker eingerichtet.";
    TF_Gutschrift& w = list();
    mark("GS-1");
    // Replaces the fixture's handler, which accepts any form without printing. TearDown puts the
    // earlier handler back.
    SetReportOutputHandler({}); // the printer itself
    DruckenMarked(w, boxes);

    EXPECT_EQ(boxes->last().text, QStringLiteral("Es ist kein Drucker eingerichtet."));
    EXPECT_EQ(note("GS-1", "R_Buchung").toInt(), 0);
    // The mark stays because the run stops before the booking starts. A note refused during the
    // booking itself loses its mark, as the tests below expect.
    EXPECT_TRUE(note("GS-1", "R_Selected").toBool());
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), 0.0, 0.001);
    EXPECT_NEAR(openItem("O_ZahlSumme").toDouble(), 0.0, 0.001);
}

TEST_F(CreditNoteTest, CreditNoteWithoutOpenItemCountsAgainstTheOpenAmount)
{
    addCreditNote(MandantDataPath, 11, "GS-2", "", 10.0);
    TF_Gutschrift& w = list("GS-2");
    mark("GS-2");
    DruckenMarked(w, boxes);
    // GS-2 is 11.90 gross. The item of RG-1 keeps its 119.00 while the customer's open amount
    // falls to 107.10, and the stored amount must agree with the recount.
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
        // The earlier credit is 60.00 net, or 71.40 gross. With the 59.50 of GS-1 that makes
        // 130.90, more than the 119.00 of the invoice, so GS-1 must be refused wherever the
        // earlier note lies.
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
        // The window goes first because it works on the tables that are closed next.
        window_.reset();
        CloseGsTables(dm());
        Table rest(c.archived ? MandantAblgPath : MandantDataPath, QStringLiteral("GSkopf.DB"));
        rest.open();
        ASSERT_TRUE(rest.locate(QStringLiteral("R_ID"), 20));
        // Without this deletion the working note would still be there in the archive round and
        // cause the refusal by itself, so that round would no longer show that archived notes
        // count.
        rest.deleteRecord();
    }
    // Exactly the invoice amount is still allowed.
    OpenGsTables(dm());
    addCreditNote(MandantDataPath, 21, "GS-3", "RG-1", 60.0, BuchungGebucht);
    Table& h = *dm().TabGsKopf;
    // The note was added through another table object, so the module's table has to be read again
    // before it can be located.
    h.refresh();
    ASSERT_TRUE(h.locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
    EXPECT_THROW(CheckCreditWithinInvoice(h), EDatabaseError);
    ASSERT_TRUE(h.locate(QStringLiteral("R_ID"), 21));
    h.edit();
    // Lowers the earlier credit so that both notes together come to 59.50 + 59.50 = 119.00. The
    // limit itself is allowed; only going over it throws.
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
            // The second session holds the lock just for the length of the click. It is released
            // before the checks, so they read the tables unhindered.
            TwoSessions sessions(NetdirPath);
            sessions.otherLocks.lockTable(MandantDataPath, QString::fromLatin1(held), false);
            DruckenMarked(w, boxes);
            sessions.otherLocks.unlockTable(MandantDataPath, QString::fromLatin1(held), false);
        }
        EXPECT_EQ(note("GS-1", "R_Buchung").toInt(), 0);
        EXPECT_FALSE(note("GS-1", "R_Selected").toBool());
        EXPECT_TRUE(printed.isEmpty());
        const QStringList texts = boxes->texts();
        // Two questions and then the error. The test stops on any other count because the error is
        // read by its position.
        ASSERT_EQ(texts.size(), 3);
        const QString& error = texts.at(2);
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("Beim Drucken der Rechnung GS-1 ist ein Fehler aufgetreten!\r")))
            << error.toStdString();
        // The hold is told as what it is, without the table's name.
        EXPECT_TRUE(error.contains(QStringLiteral("gesperrt"))
            && !error.contains(
                QString::fromLatin1(held).section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive))
            << error.toStdString();
        // The customer row is written before either of the locked tables, so an unchanged value
        // shows that the earlier writes were taken back too. The row counts below check the same
        // for the tables that gain rows.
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
    // The refusal cleared the mark, so it has to be set again before the retry.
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
    // Deleting an unbooked note would also leave all sums at their starting values, so the test
    // goes on only if the booking took place.
    ASSERT_EQ(note("GS-1", "R_Buchung").toInt(), int(BuchungGebucht));

    mark("GS-1");
    boxes->clear();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    w.btnDeleteClick();
    // The lookup returns an invalid value when no row has this number, so this means the header is
    // gone. The next check does the same for its two lines.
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
    // Replaces the full rights given by the fixture with a set that leaves out deletion. It has to
    // be set before the list is created, since the button's visibility is checked right after.
    CurrentUser.rights[kGutschriftRight] = RightView | RightPrint | RightChange;
    TF_Gutschrift& w = list();
    EXPECT_FALSE(w.btnDelete->isVisibleTo(&w));
    mark("GS-1");
    // Calls the handler directly, past the hidden button: it must refuse by itself, and without
    // showing a box.
    w.btnDeleteClick();
    EXPECT_TRUE(note("GS-1", "R_ID").isValid());
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(CreditNoteTest, ArchiveMoveEntersTheListAndLeavesTheWorkingData)
{
    // The list starts the move through this hook. Here it leads straight to RunAuslagerung with
    // the four table names, in the order source headers, source lines, target headers, target
    // lines used by AuslagTableNames.
    AppHooks().accounts.StartAuslagerung
        = [](const QString& a, const QString& b, const QString& c, const QString& d) {
              RunAuslagerung({a, b, c, d});
          };
    TF_Gutschrift& w = list();
    mark("GS-1");
    // GS-1 must be printed first, since the move refuses a note that has not been.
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
    // The move keeps the booked flag and adds the one for the entry in the list, so both bits are
    // expected in the archive.
    EXPECT_EQ(note("GS-1", "R_Buchung", MandantAblgPath).toInt(), BuchungGebucht | BuchungRAListe);
    EXPECT_EQ(
        stored(MandantDataPath, QStringLiteral("RAListe.db"), "R_Nr", QStringLiteral("GS-1"), "R_Satzart")
            .toInt(),
        int(RAListeGutschrift));
    // The text line has to move along with the normal line, although it carries no amount.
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
    // GS-1 is the note's own number and passes, as does the unused GS-9. GS-A is taken in the
    // archive and GS-B in the working data, and a number of blanks is refused.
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
        // The typed number is checked before it is posted. Cancelling drops it and ends the edit,
        // so each case starts from GS-1 again.
        h.cancel();
    }
    CloseGsTables(dm());
}

// The other workstation: "look <nr>" moves its credit-note list to the note and answers its
// R_Buchung; "book" and "delete" act on the note the list shows ("book" answers 1, or 0 when it
// was passed over).
TEST(CreditNotePeer, Serve)
{
    // In a normal run this test is skipped; it does its work only in the process started by the
    // race test.
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the credit-note races";
    // The text returned here follows the "OK" of the reply, which is why the numbers begin with a
    // space: "look" on an unbooked note is answered with "OK 0".
    ServeWorkstation([](TDataModule1& dm, const QStringList& args) {
        OpenGsTables(dm);
        Table& list = *dm.TabGsKopf;
        const QString cmd = args.value(0);
        if (cmd == QLatin1String("look")) {
            // Only "look" reads the table again. "book" and "delete" start from the row as it was
            // last shown, which is the situation the race needs.
            list.refresh();
            if (!list.locate(QStringLiteral("R_Nr"), args.value(1)))
                throw EDatabaseError(QStringLiteral("nicht gefunden"));
            return QStringLiteral(" %1").arg(RowValue::Int(list, "R_Buchung"));
        }
        if (cmd == QLatin1String("book"))
            return QStringLiteral(" %1").arg(BookGutschrift(dm, list) ? 1 : 0);
        if (cmd == QLatin1String("delete"))
            DeleteGutschrift(dm, list);
        return QString();
    });
}

// Both workstations' lists show GS-1 as it is; the other one acts first, then this one: the
// command protocol is the barrier between the look and the change. Whatever the order, the note's
// turnover and its payment on the open item are booked at most once.
TEST_F(CreditNoteTest, TwoWorkstationsActingOnOneNoteBookItsTurnoverOnce)
{
    // Keeps a peer process from starting peers of its own.
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    // If both book, the second is passed over without an error. If both delete, the second is told
    // that the note is gone. In the last case this list still shows the note as unbooked, so a
    // deletion that trusted the list would leave the turnover at -59.50 instead of 0.00.
    const struct {
        const char* name;
        bool bookedBefore;
        const char* other;
        const char* mine;
        QString refusal; // this workstation's error; empty when it went through
        bool existsAfter;
        double umsatz; // K_UmsGesamt afterwards
    } cases[] = {
        {"both book", false, "book", "book", {}, true, -59.50},
        {"both delete", true, "delete", "delete", GutschriftGoneText(QStringLiteral("GS-1")), false, 0.0},
        {"booked there, deleted here", false, "book", "delete", {}, false, 0.0},
    };
    OpenGsTables(dm());
    Table& mine = *dm().TabGsKopf;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mine.refresh();
        ASSERT_TRUE(mine.locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
        if (c.bookedBefore) {
            ASSERT_TRUE(BookGutschrift(dm(), mine));
        }
        WorkstationPeer peer(home.path(), QStringLiteral("CreditNotePeer.Serve"));
        ASSERT_EQ(peer.answer(), "READY");
        // Waiting for this answer makes sure that the other list has loaded the note before
        // anything changes. It also confirms that both sides start from the same booking state.
        ASSERT_EQ(peer.ask("look GS-1"), QStringLiteral("OK %1").arg(c.bookedBefore ? 1 : 0));
        ASSERT_EQ(peer.ask(QString::fromLatin1(c.other)).left(2), "OK");
        QString refusal;
        try {
            // Booking a note that the other side has already booked is reported by the return
            // value false and not by an exception, so refusal stays empty.
            if (QLatin1String(c.mine) == QLatin1String("book"))
                EXPECT_FALSE(BookGutschrift(dm(), mine));
            else
                DeleteGutschrift(dm(), mine);
        } catch (const EDatabaseError& e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(note("GS-1", "R_ID").isValid(), c.existsAfter);
        EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), c.umsatz, 0.001);
        EXPECT_NEAR(openItem("O_ZahlSumme").toDouble(), c.existsAfter ? 59.50 : 0.0, 0.001);
        // One payment row at most: two would mean that both workstations had booked the note.
        EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("OPZahl.db")), c.existsAfter ? 1 : 0);

        // The next case starts from the unbooked note again.
        mine.refresh();
        // A note that is still there is deleted by the program's own function, so its turnover and
        // payment go back as well. If the case already removed it, it only has to be added again,
        // with the same id and amounts.
        if (mine.locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")))
            DeleteGutschrift(dm(), mine);
        addCreditNote(MandantDataPath, 10, "GS-1", "RG-1", 50.0);
    }
    CloseGsTables(dm());
}
