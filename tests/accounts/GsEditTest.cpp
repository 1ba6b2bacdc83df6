/*
 * Checks the credit-note editor and the bookings that hang on a note. Most tests open it through
 * EditGutschrift, with an empty number for a new note, and work inside the modal window by way of
 * inEditor; what was stored is read from the tables afterwards. One test changes the data module's
 * GS tables directly, without the window. Tests on a booked note open those tables, locate GS-1
 * and book it before they change a line, and close the tables at the end.
 */
#include "accounts/credit/GsEdit.h"

#include "CreditNoteFixture.h"
#include "core/documents/BuchungFlags.h"
#include "core/documents/DsTools.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbRichEdit.h"
#include "support/CurrentCellTyping.h"
#include "support/ModalScript.h"

#include <QAction>
#include <QMenu>
#include <QPalette>
#include <QTest>

#include <functional>

namespace
{

class GsEditTest : public CreditNoteFixture
{
protected:
    // Runs the work in the editor's own event loop.
    static ModalScript::Step inEditor(std::function<void(TF_GsEdit*)> work)
    {
        // The step keeps its own copy of the work, because it runs only when the modal window
        // appears.
        return [work](QWidget* modal) {
            auto* ed = qobject_cast<TF_GsEdit*>(modal);
            ASSERT_NE(ed, nullptr);
            // Queued, so the step is over before the work starts. The work may then open a further
            // modal window and have it served by the next step of the script. With the editor as
            // context, the call is dropped if the editor is gone by then.
            QMetaObject::invokeMethod(
                ed, [ed, work] { work(ed); }, Qt::QueuedConnection);
        };
    }
};

} // namespace

TEST_F(GsEditTest, NewNoteClosedWithoutLinesLeavesNothingAndReturnsItsNumber)
{
    // Counter 500 in the format GS00000 gives the number GS00500.
    setCompany({{"F_NextNr06", 500}, {"F_FormatNr06", "GS00000"}});
    QString nr;
    ModalScript script{inEditor([&](TF_GsEdit* ed) {
        EXPECT_EQ(ed->windowTitle(), QStringLiteral("Gutschrift erfassen"));
        ed->activate(); // a later activation makes no second header
        nr = ed->header()->fieldByName(QStringLiteral("R_Nr"))->asString();
        // The note that was there before and the new header. A second header from the repeated
        // activation would make it three.
        EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("GSkopf.DB")), 2);
        ed->close();
    })};
    ASSERT_TRUE(EditGutschrift(QString()));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(nr, QStringLiteral("GS00500"));
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("GSkopf.DB")), 1);
    // The counter stands at 500 again, so the number of the abandoned note goes to the next one
    // and leaves no gap.
    EXPECT_EQ(companyValue(QStringLiteral("F_NextNr06")).toInt(), 500);
}

TEST_F(GsEditTest, TakingOverAnInvoiceCopiesHeaderAndPricedLines)
{
    addRow(QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 5}, {"R_Nr", "RG-5"}, {"R_KundenNr", 4712}, {"R_KMatch", "ANDERER"}, {"R_ObjektNr", 7},
            {"R_OName1", "Haus am See"}, {"R_DatumDruck", QDate(2026, 3, 3)},
            {"R_PlanDatum", QDate(2026, 3, 1)}, {"R_Buchung", 1}});
    const struct {
        int id, posArt;
        double menge;
    } source[] = {{51, 0, 2.0}, {52, 0, 0.0}, {53, 3, 0.0}, {54, 1, 1.0}};
    int pos = 1000000;
    for (const auto& l : source)
        addRow(QStringLiteral("Rechsatz.db"),
            {{"S_ID", l.id}, {"S_Ref", 5}, {"S_PosNr", pos += 1000000}, {"S_PosArt", l.posArt},
                {"S_PosTyp", 4}, {"S_Menge", l.menge}, {"S_EPreis", 10.0}, {"S_Netto", l.menge * 10.0},
                {"S_MwstKz", 1}, {"S_Mwst", 19.0}});
    int id = 0;
    // Starts as true so that the check below fails if the script never got to read the menu.
    bool invoiceItemAfter = true;
    ModalScript script{inEditor([&](TF_GsEdit* ed) {
        // Kept for later: once the editor has closed, the stored header and its lines are found by
        // this id.
        id = ed->header()->fieldByName(QStringLiteral("R_ID"))->asInteger();
        EXPECT_EQ(ed->takeOverDocument(DocKindRechnung, QStringLiteral("RG-5")), 2);
        // The menu is never really opened here, so its signal is sent by hand to bring the actions
        // up to date. With an invoice taken over, the invoice entry has to be disabled.
        emit ed->VorlageMenu->aboutToShow();
        invoiceItemAfter = ed->ActionRechnung->isEnabled();
        ed->close();
    })};
    ASSERT_TRUE(EditGutschrift(QString()));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_FALSE(invoiceItemAfter);
    const auto field = [id](const char* name) {
        return stored(MandantDataPath, QStringLiteral("GSkopf.DB"), "R_ID", id, name);
    };
    EXPECT_EQ(field("R_ANr").toString(), QStringLiteral("RG-5"));
    EXPECT_EQ(field("R_KundenNr").toInt(), 4712);
    EXPECT_EQ(field("R_OName1").toString(), QStringLiteral("Haus am See"));
    // The note's R_PlanDatum comes from the invoice's R_DatumDruck, 3 March, and not from its
    // R_PlanDatum of 1 March.
    EXPECT_EQ(field("R_PlanDatum").toDate(), QDate(2026, 3, 3));
    // Of the lines taken over only the first has an amount: 2 at 10.00.
    EXPECT_NEAR(field("R_Netto").toDouble(), 20.0, 0.001);
    Table lines(MandantDataPath, QStringLiteral("GSSatz.DB"));
    lines.open();
    QList<int> refs;
    // The table also holds lines of other notes, so only those whose S_Ref is the new header
    // count. S_RefID leads back to the invoice line each one came from.
    for (lines.first(); !lines.eof(); lines.next())
        if (lines.fieldByName(QStringLiteral("S_Ref"))->asInteger() == id) {
            refs << lines.fieldByName(QStringLiteral("S_RefID"))->asInteger();
            EXPECT_EQ(lines.fieldByName(QStringLiteral("S_QuellNr"))->asString(), QStringLiteral("RG-5"));
            EXPECT_EQ(lines.fieldByName(QStringLiteral("S_Quelle"))->asInteger(), 3);
        }
    EXPECT_EQ(refs, QList<int>({51, 53}));
}

// The booked note (50.00 net on RG-1) stays booked while its editor is open; a quantity of 2 typed
// into its line moves the customer's turnover and the payment on the open item with it, once.
TEST_F(GsEditTest, EditingABookedNoteMovesItsTurnoverWithEachStoredChange)
{
    OpenGsTables(dm());
    ASSERT_TRUE(dm().TabGsKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
    ASSERT_TRUE(BookGutschrift(dm(), *dm().TabGsKopf));
    ModalScript script{inEditor([&](TF_GsEdit* ed) {
        EXPECT_EQ(ed->windowTitle(), QStringLiteral("Gutschrift bearbeiten"));
        // A credit note lowers the turnover by its gross: 50.00 net with 19 % is 59.50, which also
        // leaves 59.50 of the invoice's 119.00 open.
        EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), -59.50, 0.001);
        EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 59.50, 0.001);
        TypeOverCurrentFirstRowCell(ed, ed->Grid, QStringLiteral("S_Menge"), QStringLiteral("2"));
        // These figures are read while the editor is still open, so the booking has to move with
        // the stored line and not wait for the close. Quantity 2 makes 100.00 net and 119.00
        // gross, and the invoice is paid off.
        EXPECT_NEAR(note("GS-1", "R_Brutto").toDouble(), 119.0, 0.001);
        EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), -119.0, 0.001);
        EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 0.0, 0.001);
        ed->close();
    })};
    ASSERT_TRUE(EditGutschrift(QStringLiteral("GS-1")));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(note("GS-1", "R_Buchung").toInt(), int(BuchungGebucht));
    // The same figures as before the close: closing must not book the change a second time.
    EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), -119.0, 0.001);
    EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 0.0, 0.001);
    // The existing payment is changed to the new amount; a second row would mean the difference
    // was booked beside it.
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("OPZahl.db")), 1);
    EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 0.0, 0.001);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    CloseGsTables(dm());
}

// Beschreibung typed into the booked note's header and not posted: the line's change stores the
// header's totals beside the window's row, and moves every figure with it at once: the customer's
// turnover, the payment on the invoice's open item, the open amount and the revenue.
TEST_F(GsEditTest, ALineStoredWhileTheHeaderHasUnpostedEditsMovesEveryFigure)
{
    OpenGsTables(dm());
    Table& header = *dm().TabGsKopf;
    Table& lines = *dm().TabGsSatz;
    ASSERT_TRUE(header.locate(QStringLiteral("R_Nr"), QStringLiteral("GS-1")));
    ASSERT_TRUE(BookGutschrift(dm(), header));
    // Opens its own table on each call, so the sum comes from stored rows and not from a row being
    // edited in the data module. Adding up the matching rows makes the result independent of how
    // many rows a booking writes.
    const auto sumOf = [](const char* table, const char* field, const std::function<bool(Table&)>& counts) {
        Table t(MandantDataPath, QString::fromLatin1(table));
        t.open();
        double sum = 0;
        for (t.first(); !t.eof(); t.next())
            sum += counts(t) ? t.fieldByName(QString::fromLatin1(field))->asFloat() : 0;
        return sum;
    };
    const auto month = [&] {
        return sumOf("KUmsatz.DB", "U_Betrag",
            [](Table& r) { return r.fieldByName(QStringLiteral("U_Kunde"))->asInteger() == 4711; });
    };
    const auto revenue = [&] {
        return sumOf("KostSumD.db", "K_Erloes", [](Table& r) {
            return r.fieldByName(QStringLiteral("K_Periode"))->asInteger() == 0
                && r.fieldByName(QStringLiteral("K_Kostart"))->asInteger() == 8400;
        });
    };
    // Monthly turnover and revenue move by the net amount, the customer's total and the open item
    // by the gross. For 50 and 59.5 that is -50, -59.5 and 59.5 still open of 119.
    const auto expectEveryFigure = [&](double net, double gross) {
        EXPECT_NEAR(note("GS-1", "R_Brutto").toDouble(), gross, 0.001);
        EXPECT_NEAR(month(), -net, 0.001);
        EXPECT_NEAR(kunde("K_UmsGesamt").toDouble(), -gross, 0.001);
        EXPECT_NEAR(kunde("K_Rechoffen").toDouble(), 119.0 - gross, 0.001);
        EXPECT_NEAR(openItem("O_ZahlSumme").toDouble(), gross, 0.001);
        EXPECT_NEAR(openItem("O_OffenSumme").toDouble(), 119.0 - gross, 0.001);
        EXPECT_NEAR(revenue(), -net, 0.001);
    };
    expectEveryFigure(50, 59.5);

    header.edit();
    header.fieldByName(QStringLiteral("R_Beschreibung"))->setAsString(QStringLiteral("Nachlass"));
    ASSERT_TRUE(lines.locate(QStringLiteral("S_ID"), 101));
    lines.edit();
    lines.fieldByName(QStringLiteral("S_Menge"))->setAsFloat(2);
    lines.post();
    // Storing the line must neither post nor cancel what the user has typed into the header.
    EXPECT_EQ(header.state(), dsEdit);
    expectEveryFigure(100, 119);
    // The header row was read before the totals changed. Posting it must not put the old totals
    // back or book the difference again, and the typed text has to arrive as well.
    header.post();
    expectEveryFigure(100, 119);
    EXPECT_EQ(note("GS-1", "R_Beschreibung").toString(), QStringLiteral("Nachlass"));
    EXPECT_EQ(rowsOf(MandantDataPath, QStringLiteral("OPZahl.db")), 1);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    CloseGsTables(dm());
}

TEST_F(GsEditTest, PressOnTheLineTextOpensItsEditor)
{
    addRow(QStringLiteral("Rechkopf.DB"), {{"R_ID", 6}, {"R_Nr", "RG-6"}, {"R_KundenNr", 4712}});
    addRow(QStringLiteral("Rechsatz.db"),
        {{"S_ID", 61}, {"S_Ref", 6}, {"S_PosNr", 1000000}, {"S_PosArt", 0}, {"S_PosTyp", 4}, {"S_Menge", 1.0},
            {"S_EPreis", 10.0}, {"S_Netto", 10.0}, {"S_MwstKz", 1}, {"S_Mwst", 19.0}});
    QStringList seen;
    const auto closeModal = [&seen](QWidget* modal) {
        seen << modal->objectName();
        modal->close();
    };
    // The click on the text returns only when the text editor has closed, which is the job of the
    // second step; only then does ed->close() run. The line taken over beforehand gives the note a
    // text to click on.
    ModalScript script{inEditor([](TF_GsEdit* ed) {
                           ASSERT_EQ(ed->takeOverDocument(DocKindRechnung, QStringLiteral("RG-6")), 1);
                           ASSERT_NE(ed->MemoText, nullptr);
                           // A Qt text control receives its mouse events on the viewport, so the
                           // press goes there.
                           QTest::mouseClick(ed->MemoText->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                           ed->close();
                       }),
        closeModal};
    ASSERT_TRUE(EditGutschrift(QString()));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(seen, QStringList{QStringLiteral("F_DbRtf")});
}

// The object is chosen in its picker, never typed: its field and the object's name look read-only
// beside the fields that take keys, and keys typed into it change nothing.
TEST_F(GsEditTest, TheObjectFieldLooksAsReadOnlyAsItIs)
{
    QColor objectBase;
    QColor nameBase;
    QColor typedBase;
    QColor windowColour;
    // The -1 cannot be mistaken for the expected 0 if the script never ran.
    int objectAfterKeys = -1;
    ModalScript script{inEditor([&](TF_GsEdit* ed) {
        auto* name = ed->findChild<DbEdit*>(QStringLiteral("EditOMatch"));
        ASSERT_NE(name, nullptr);
        // Base is the fill colour of an input field, Window the colour of the surface around it.
        // Fields that take no keys have to show the second as their fill, and the description
        // field a different one.
        objectBase = ed->EditObjektNr->palette().color(QPalette::Base);
        nameBase = name->palette().color(QPalette::Base);
        typedBase = ed->EditBeschreibung->palette().color(QPalette::Base);
        windowColour = ed->EditObjektNr->palette().color(QPalette::Window);
        ed->EditObjektNr->setFocus();
        QTest::keyClicks(ed->EditObjektNr, QStringLiteral("47"));
        objectAfterKeys = ed->header()->fieldByName(QStringLiteral("R_ObjektNr"))->asInteger();
        ed->close();
    })};
    ASSERT_TRUE(EditGutschrift(QString()));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(objectAfterKeys, 0);
    EXPECT_NE(objectBase, typedBase);
    EXPECT_EQ(objectBase, windowColour);
    EXPECT_EQ(nameBase, windowColour);
}
