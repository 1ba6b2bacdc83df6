/*
 * Operates the invoice list window through grid keys, buttons and double clicks, then compares
 * header rows, customer turnover, the number counter, message boxes and printed text with what the
 * command should have left. Message answers are queued before the click that raises the questions,
 * since the click returns only when the command is done; modal dialogs are handled by a
 * ModalScript created just before. Where turnover matters, an invoice counts with its gross amount
 * of 357.00, so a doubled or forgotten booking shows up as a different multiple.
 */
#include "RechnungListFixture.h"
#include "core/documents/DataToolRechBooking.h"
#include "core/startup/Hooks.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/dialogs/Kalender.h"
#include "support/ControlRoads.h"
#include "support/ModalScript.h"
#include "support/WidgetFind.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace
{

const QString kNoMarks = QStringLiteral("Es sind keine Sätze markiert!");

} // namespace

// Objects 1 to 3 in list order: an open invoice, a booked one and one passed to the accounting.
TEST_F(RechnungListTest, MarkingKeysFollowTheMarkingRuleAndTheMenuBypassesIt)
{
    addInvoice(1, 1, 10, d(1, 3, 2024));
    addInvoice(2, 2, 10, d(1, 3, 2024), 1);
    addInvoice(3, 3, 10, d(1, 3, 2024), 9);
    TF_Rechnung& w = window();
    DbGrid* grid = w.HeaderGrid;
    const int wahl = grid->columnIndexOfField(QStringLiteral("R_Selected"));
    const int plan = grid->columnIndexOfField(QStringLiteral("R_PlanDatum"));
    // Marking mode swaps two columns: R_Selected appears and R_PlanDatum goes. Closing the window
    // has to swap them back, as the end of the test checks.
    EXPECT_FALSE(grid->column(wahl).visible);
    FindChildNamed<QToolButton>(&w, "sbtnSelect")->click();
    ASSERT_TRUE(w.markingMode());
    EXPECT_TRUE(grid->column(wahl).visible);
    EXPECT_FALSE(grid->column(plan).visible);

    dm().TabRechKopf->first();
    // One answer is enough for the three keys: the open invoice raises no box, the booked one
    // asks, and the passed one only gives notice of the refusal.
    boxes->enqueue(MessageAnswer::Yes); // the booked invoice: mark anyway
    QTest::keyClick(grid, Qt::Key_Space); // 1 marked, on to 2
    QTest::keyClick(grid, Qt::Key_J); // 2 marked after the question, on to 3
    QTest::keyClick(grid, Qt::Key_J); // 3 refused, stays on the last row
    EXPECT_TRUE(header(1, "R_Selected").toBool());
    EXPECT_TRUE(header(2, "R_Selected").toBool());
    EXPECT_FALSE(header(3, "R_Selected").toBool());
    // A refusal on the last row must leave the cursor there, which makes the Up key below land on
    // invoice 2.
    EXPECT_EQ(RowValue::Int(*dm().TabRechKopf, "R_ID"), 3);
    ASSERT_EQ(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().at(0),
        QStringLiteral("Diese Rechnung wurde bereits abgeschlossen!\rTrotzdem markieren?"));
    EXPECT_TRUE(boxes->texts().at(1).startsWith(
        QStringLiteral("Diese Rechnung wurde bereits an die Fibu übergeben!")));

    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_N); // 2 unmarked, on to 3
    EXPECT_FALSE(header(2, "R_Selected").toBool());
    // The N key moved on to row 3, so the cursor is put back on the marked invoice 1. Return
    // unmarks it and steps on to invoice 2, as the other marking keys do.
    dm().TabRechKopf->first();
    QTest::keyClick(grid, Qt::Key_Return); // 1 unmarked again
    EXPECT_FALSE(header(1, "R_Selected").toBool());
    EXPECT_EQ(RowValue::Int(*dm().TabRechKopf, "R_ID"), 2);
    EXPECT_EQ(w.countMarked(), 0);

    // No answer is queued, as this command marks without asking. The count of 3 includes the
    // invoice with R_Buchung 9 that the J key refused.
    w.markAllBy(0, true); // "Alle ein" marks even the passed invoice
    EXPECT_EQ(w.countMarked(), 3);
    EXPECT_TRUE(RowValue::Bool(*dm().TabRechKopf, "R_Selected")) << "the grid's table shows the marks";
    w.markAllBy(0, false);
    EXPECT_EQ(w.countMarked(), 0);

    // The fixture still owns the window after close(), so `w` and `grid` can be used in the checks
    // that follow.
    w.close();
    EXPECT_FALSE(w.markingMode());
    EXPECT_FALSE(grid->column(wahl).visible);
    EXPECT_TRUE(grid->column(plan).visible);
}

TEST_F(RechnungListTest, BulkCommandsWithoutMarksSayNoneAreMarked)
{
    addInvoice(1, 1, 10, d(1, 3, 2024));
    TF_Rechnung& w = window();
    for (QPushButton* b : {w.btnDrucken, w.btnPrint, w.btnDelete, w.btnRgDatum, w.btnZeitraum}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Clearing the boxes and switching marking mode off gives each button the same start, so
        // the count of one belongs to this click alone.
        boxes->clear();
        w.setMarkingMode(false);
        b->click();
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->texts().at(0), kNoMarks);
    }
    // Counts prints and previews alike, so neither came out of any of the clicks.
    EXPECT_EQ(outputs, 0);
}

// Customer 20's invoice comes first by object (1), customer 10's second; with the list sorted by
// customer name the booking numbers in customer-number order, skips a number already in the
// outgoing-invoice list, prints one copy each and shows the former sort again.
TEST_F(RechnungListTest, DruckenBooksMarkedInvoicesWithFinalNumbersAndPrintsThem)
{
    addInvoice(1, 1, 20, d(10, 4, 2024));
    addInvoice(2, 2, 10, d(12, 4, 2024));
    addInvoice(3, 3, 10, d(12, 4, 2024));
    // Occupies the first number. Customer 10's invoice 2 would get RG-24-0001, finds it taken and
    // becomes RG-24-0002; customer 20's invoice 1 follows with RG-24-0003, and the counter ends at
    // 4.
    addRow(QStringLiteral("raliste.db"), {{"R_ID", 500}, {"R_Nr", "RG-24-0001"}, {"R_Satzart", 0}});
    mark(1);
    mark(2);
    TF_Rechnung& w = window();
    // A sort other than the booking order, so the check of sortField() further down can tell
    // whether it was restored.
    w.sortByField(QStringLiteral("R_KMatch"));
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No}); // print them; no backup
    w.btnDrucken->click();

    EXPECT_EQ(header(2, "R_Nr").toString(), QStringLiteral("RG-24-0002"));
    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("RG-24-0003"));
    // Unmarked, so it keeps its provisional number and uses up none of the range.
    EXPECT_EQ(header(3, "R_Nr").toString(), QStringLiteral("*000003"));
    EXPECT_EQ(counter(), 4);
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(header(id, "R_Buchung").toInt(), 1);
        EXPECT_EQ(header(id, "R_Drucke").toInt(), 1);
        EXPECT_FALSE(header(id, "R_Selected").toBool());
    }
    EXPECT_EQ(header(3, "R_Buchung").toInt(), 0);
    EXPECT_NEAR(kundenUmsatz(20), 357.0, 0.005);
    // Customer 10 also has the unmarked invoice 3; had that been booked too, the turnover would be
    // 714.00.
    EXPECT_NEAR(kundenUmsatz(10), 357.0, 0.005);

    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(previews, 0);
    // Printing follows the order of the new numbers: the first report is invoice 2, not invoice 1.
    EXPECT_TRUE(printed.at(0).contains(QStringLiteral("RG-24-0002"))) << printed.at(0).toStdString();
    EXPECT_TRUE(printed.at(1).contains(QStringLiteral("RG-24-0003")));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 2 Datensätze gedruckt."));
    EXPECT_EQ(w.sortField(), QStringLiteral("R_KMatch"));

    // A second run prints the booked invoice again without a new number or booking.
    mark(1);
    boxes->clear();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    w.btnDrucken->click();
    // Only the print count goes up, from 1 to 2. A repeated booking would show as number
    // RG-24-0004, a counter of 5 or a turnover of 714.00.
    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("RG-24-0003"));
    EXPECT_EQ(header(1, "R_Drucke").toInt(), 2);
    EXPECT_EQ(counter(), 4);
    EXPECT_NEAR(kundenUmsatz(20), 357.0, 0.005);
    EXPECT_EQ(printed.size(), 3);
}

// Without a printer "Druc&ken" says so once the print is confirmed, before anything is booked: the
// invoice keeps its provisional number and its mark, unbooked, and no turnover is counted.
TEST_F(RechnungListTest, DruckenWithoutAPrinterSaysSoBeforeBooking)
{
    // An empty text means that a printer can be reached, and then the refusal cannot be brought
    // about.
    if (UnreachablePrinterText().isEmpty())
        GTEST_SKIP() << "Hier ist ein Drucker eingerichtet.";
    addInvoice(1, 1, 10, d(10, 4, 2024));
    mark(1);
    TF_Rechnung& w = window();
    // Takes away the PDF handler from SetUp, so the command meets the machine's real printer
    // state. TearDown puts the earlier handler back in any case.
    SetReportOutputHandler({}); // the printer itself
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No}); // print them; no backup
    w.btnDrucken->click();

    // The full comparison also shows that the backup question is not reached: the command stops
    // after the printer message.
    EXPECT_EQ(boxes->texts(),
        (QStringList{
            QStringLiteral("Sie haben 1 Rechnungen gewählt.\rMöchten Sie diese Rechnung(en) wirklich "
                           "drucken?"),
            QStringLiteral("Es ist kein Drucker eingerichtet.")}));
    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("*000001"));
    EXPECT_EQ(header(1, "R_Buchung").toInt(), 0);
    EXPECT_TRUE(header(1, "R_Selected").toBool());
    EXPECT_EQ(counter(), 1);
    EXPECT_NEAR(kundenUmsatz(10), 0.0, 0.005);
}

// On a small screen the button column is narrow: while invoices print, the panel with their
// counts and "Druck abbrechen" shows every text whole, inside the window.
TEST_F(RechnungListTest, ThePrintPanelShowsItsCountsWholeOnASmallWindow)
{
    addInvoice(1, 1, 10, d(10, 4, 2024));
    mark(1);
    TF_Rechnung& w = window();
    w.resize(760, 560);
    QStringList cut;
    bool seen = false;
    // The panel is visible only while invoices print, so it is measured from inside the output
    // handler. This handler replaces the one that writes PDFs, so nothing gathers in `printed`
    // here.
    SetReportOutputHandler([&](Report&, bool) {
        seen = w.PanelPrint->isVisible();
        // The panel's corner is mapped into window coordinates first, as its own position is
        // relative to its parent.
        if (!w.rect().contains(QRect(w.PanelPrint->mapTo(&w, QPoint(0, 0)), w.PanelPrint->size())))
            cut << QStringLiteral("panel outside the window");
        // A label counts as cut when its text, measured in its own font, is wider than the label.
        // Hidden labels are passed over.
        for (QLabel* label : w.PanelPrint->findChildren<QLabel*>())
            if (label->isVisibleTo(w.PanelPrint)
                && label->width() < label->fontMetrics().horizontalAdvance(label->text()))
                cut << label->text();
        // Measured against the size hint, because a button needs room for its frame as well as its
        // text.
        if (w.btnCancelPrint->width() < w.btnCancelPrint->sizeHint().width())
            cut << w.btnCancelPrint->text();
    });
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No}); // print; no backup
    w.btnDrucken->click();
    // Without this check an output handler that was never called would leave `cut` empty and the
    // test would pass.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'|').toStdString();
    EXPECT_FALSE(w.PanelPrint->isVisible());
}

TEST_F(RechnungListTest, AFailedBookingReportsAndLeavesTheInvoiceUnbookedAndUnprinted)
{
    // A range of one digit, already used up.
    setCompany({{"F_NextNrRg", 10}, {"F_FormatNrRg", "RG-0"}});
    // The next number is 10, which needs two digits where "RG-0" offers one, so no final number
    // can be formed.
    addInvoice(1, 1, 10, d(10, 4, 2024));
    mark(1);
    TF_Rechnung& w = window();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    w.btnDrucken->click();

    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("*000001"));
    EXPECT_EQ(header(1, "R_Buchung").toInt(), 0);
    // The mark is cleared although the booking failed, unlike the case without a printer, where
    // the command stops earlier and the mark stays.
    EXPECT_FALSE(header(1, "R_Selected").toBool());
    EXPECT_EQ(counter(), 10);
    EXPECT_NEAR(kundenUmsatz(10), 0.0, 0.005);
    EXPECT_EQ(printed.size(), 0);
    // Looks through all boxes, since the failure is reported between the opening question and
    // whatever the run says at its end.
    EXPECT_TRUE(boxes->texts().contains(
        QStringLiteral("Beim Drucken der Rechnung *000001 ist ein Fehler aufgetreten!")))
        << boxes->texts().join(u'|').toStdString();
}

TEST_F(RechnungListTest, TestPrintMasksTheNumberAndBooksNothing)
{
    addInvoice(1, 1, 10, d(10, 4, 2024));
    mark(1);
    TF_Rechnung& w = window();
    boxes->enqueue(MessageAnswer::Yes);
    w.btnPrint->click();

    EXPECT_TRUE(
        boxes->texts().at(0).startsWith(QStringLiteral("Probeausdruck:\r\rSie haben 1 Rechnungen gewählt.")));
    ASSERT_EQ(printed.size(), 1);
    // Both checks are needed: the mask must be there, and the provisional digits must not appear
    // anywhere else on the page.
    EXPECT_TRUE(printed.at(0).contains(QStringLiteral("*****")));
    EXPECT_FALSE(printed.at(0).contains(QStringLiteral("000001")));
    EXPECT_EQ(header(1, "R_Nr").toString(), QStringLiteral("*000001"));
    EXPECT_EQ(header(1, "R_Buchung").toInt(), 0);
    // The test print does not count as a print, yet it clears the mark like a real one.
    EXPECT_EQ(header(1, "R_Drucke").toInt(), 0);
    EXPECT_FALSE(header(1, "R_Selected").toBool());
    EXPECT_EQ(counter(), 1);
    EXPECT_NEAR(kundenUmsatz(10), 0.0, 0.005);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 1 Datensätze gedruckt."));

    // The preview of an unbooked invoice masks its number too; it is ignored in marking mode.
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    // In marking mode a double click must not open the preview; the same click after leaving the
    // mode must.
    w.setMarkingMode(true);
    DoubleClickColumn(w.HeaderGrid, 0);
    EXPECT_EQ(previews, 0);
    w.setMarkingMode(false);
    DoubleClickColumn(w.HeaderGrid, 0);
    ASSERT_EQ(previews, 1);
    // The fixture's handler appends previews to `printed` too, so the last entry is the preview
    // just opened.
    EXPECT_TRUE(printed.last().contains(QStringLiteral("*****")));
}

TEST_F(RechnungListTest, DeletionTakesTurnoverAndDeliveryNoteLinksBack)
{
    addInvoice(1, 1, 10, d(10, 4, 2024));
    addInvoice(2, 2, 10, d(10, 4, 2024));
    // This delivery note shares object 2 with invoice 2. Deleting that invoice has to bring its
    // R_Buchung from 2 back to 0 and leave R_RechNr null, not merely empty.
    addRow(QStringLiteral("LSkopf.DB"),
        {{"R_ID", 9}, {"R_Nr", "LS9"}, {"R_ObjektNr", 2}, {"R_Buchung", 2}, {"R_RechNr", "x"}});
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    // Only invoice 1 is booked. Its 357.00 must be taken back, while the unbooked invoice 2 must
    // take back nothing; otherwise the turnover would end at -357.00.
    BookRechnung(dm(), *dm().TabRechKopf);
    // Stops the test if the booking added nothing, because the final check for 0.0 would then
    // prove nothing.
    ASSERT_NEAR(kundenUmsatz(10), 357.0, 0.005);
    mark(1);
    mark(2);
    TF_Rechnung& w = window();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No}); // delete; no backup
    w.btnDelete->click();

    EXPECT_FALSE(header(1, "R_ID").isValid());
    EXPECT_FALSE(header(2, "R_ID").isValid());
    // The lines must go together with their headers.
    EXPECT_EQ(rowCount(QStringLiteral("Rechsatz.db")), 0);
    EXPECT_NEAR(kundenUmsatz(10), 0.0, 0.005);
    EXPECT_EQ(valueOf(QStringLiteral("LSkopf.DB"), QStringLiteral("R_ID"), {9}, QStringLiteral("R_Buchung"))
                  .toInt(),
        0);
    EXPECT_TRUE(valueOf(QStringLiteral("LSkopf.DB"), QStringLiteral("R_ID"), {9}, QStringLiteral("R_RechNr"))
                    .isNull());
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 2 Datensätze gelöscht."));
}

TEST_F(RechnungListTest, RedatingAndPeriodTextChangeOnlyMarkedInvoices)
{
    // Ids and objects run in opposite directions for the first two invoices, so the order by
    // object is not the order by id.
    addInvoice(1, 2, 10, d(10, 4, 2024));
    addInvoice(2, 1, 10, d(10, 4, 2024));
    addInvoice(3, 3, 10, d(10, 4, 2024));
    mark(1);
    mark(2);
    // The button's dialog is reached through the global F_Kalender, which must exist before the
    // click and is freed at the end of the test.
    CreateKalenderForm();
    TF_Rechnung& w = window();
    // Sets a different sort beforehand, so the change to R_ObjektNr checked below is visible.
    // Redating leaves the list sorted by object, whereas printing restores the former sort.
    w.sortByField(QStringLiteral("R_KMatch"));
    {
        ModalScript script({[](QWidget*) {
            F_Kalender->SetDate(DateValueFromDate(QDate(2024, 5, 31)));
            F_Kalender->BitBtn1->click();
        }});
        w.btnRgDatum->click();
    }
    EXPECT_EQ(header(1, "R_DatumDruck").toDate(), QDate(2024, 5, 31));
    EXPECT_EQ(header(2, "R_DatumDruck").toDate(), QDate(2024, 5, 31));
    EXPECT_EQ(header(3, "R_DatumDruck").toDate(), QDate(2024, 4, 10));
    EXPECT_FALSE(header(1, "R_Selected").toBool());
    EXPECT_EQ(w.sortField(), QStringLiteral("R_ObjektNr"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 2 Datensätze bearbeitet."));

    // Redating cleared the marks of invoices 1 and 2, so the period text reaches invoice 3 alone
    // and the closing message counts 1.
    mark(3);
    {
        ModalScript script({[](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            // A different dialog would make the cast null; the ASSERT then leaves the script
            // before the pointer is used.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Zeitraumtext eingeben"));
            dialog->setTextValue(QStringLiteral("Mai 2024"));
            dialog->accept();
        }});
        w.btnZeitraum->click();
    }
    EXPECT_EQ(header(3, "R_ZeitraumTxt").toString(), QStringLiteral("Mai 2024"));
    EXPECT_TRUE(header(1, "R_ZeitraumTxt").toString().isEmpty());
    EXPECT_FALSE(header(3, "R_Selected").toBool());
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 1 Datensätze bearbeitet."));
    FreeKalenderForm();
}

TEST_F(RechnungListTest, EditorOfABookedInvoiceLeavesItsTurnoverToTheEditor)
{
    addInvoice(1, 1, 10, d(10, 4, 2024));
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    BookRechnung(dm(), *dm().TabRechKopf);
    {
        // No EditRechnung hook is set at this point, so the window disables both buttons. The
        // block keeps the reference from being used after closeWindow() destroys the window.
        TF_Rechnung& unset = window();
        EXPECT_FALSE(unset.btnEditor->isEnabled());
        EXPECT_FALSE(unset.btnNeu->isEnabled());
    }
    closeWindow();
    QString opened;
    double duringEdit = -1;
    // Plays the editor: it notes the turnover on entry, then stores 476.00 gross instead of 357.00
    // through the same header table the list uses.
    AppHooks().sales.EditRechnung = [&](const QString& nr) {
        opened = nr;
        duringEdit = kundenUmsatz(10);
        Table& h = *dm().TabRechKopf;
        h.edit();
        h.fieldByName(QStringLiteral("R_Netto"))->setAsCurrency(400.0);
        h.fieldByName(QStringLiteral("R_Brutto"))->setAsCurrency(476.0);
        h.post();
        return true;
    };
    // Built after the hook was set, so this window enables the editor button.
    TF_Rechnung& w = window();
    ASSERT_TRUE(w.btnEditor->isEnabled());
    showRow(dm().TabRechKopf, QStringLiteral("R_ID"), 1);
    boxes->enqueue(MessageAnswer::Yes); // booked: go on anyway
    w.btnEditor->click();
    // The hook receives the final number given by the booking, not the provisional "*000001".
    EXPECT_EQ(opened, QStringLiteral("RG-24-0001"));
    // The turnover stays booked while the editor is open and follows what it stores, once.
    EXPECT_NEAR(duringEdit, 357.0, 0.005);
    // The difference of 119.00 is added to the 357.00 already booked. Adding the whole new amount
    // on top would give 833.00.
    EXPECT_NEAR(kundenUmsatz(10), 476.0, 0.005);
}

// The picture beside the buttons opens the recurring-invoice templates, as "RGV" does.
TEST_F(RechnungListTest, ThePictureOpensTheTemplatesAsRgvDoes)
{
    int shown = 0;
    // Counts the calls; the total runs on across both clicks, so the picture must bring it to 1
    // and the button to 2.
    AppHooks().accounts.ShowRgvListForm = [&shown] { ++shown; };
    TF_Rechnung& w = window();
    EXPECT_EQ(w.ImageRGV->toolTip(), QStringLiteral("Click: Rechnungsvorlagen einblenden"));
    QTest::mouseClick(w.ImageRGV, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    QTest::mouseClick(w.btnRGV, Qt::LeftButton);
    EXPECT_EQ(shown, 2);
}
