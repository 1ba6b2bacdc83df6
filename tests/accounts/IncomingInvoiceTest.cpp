/*
 * Tests incoming invoices from entering lines to their transfer into the open payables, and also
 * their list, editor, printing and archive. Posting a line books costs and stock at once, while
 * TransferERToOP later moves header and lines to the payables, writes the journal and raises the
 * supplier's turnover. The main fixture supplies invoice ER-1; tests that need amounts call
 * enterLines first, and without it the invoice totals 0.00. Questions are answered from the queue
 * in boxes, which has to be filled beforehand. The last test runs a second process as another
 * workstation to check that two transfers of one invoice give one payable.
 */
#include "accounts/AccountsMenu.h"
#include "accounts/docframe/RAListeDruck.h"
#include "accounts/incoming/RechEin.h"
#include "accounts/incoming/RechEinTransfer.h"
#include "accounts/incoming/RecheinED.h"
#include "accounts/incoming/RecheinEDRules.h"
#include "accounts/incoming/RecheinView.h"
#include "core/documents/DMFaktura.h"
#include "core/documents/DMFakturaPrint.h"
#include "datamodule/IncomingInvoiceFixture.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DataSource.h"
#include "printforms/frame/ReportEntries.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/DroppedSessions.h"
#include "support/ModalScript.h"
#include "support/TempDir.h"
#include "support/WidgetFind.h"
#include "support/WorkstationPeer.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace
{

// Invoice ER-1 of supplier 501 with a bought-in service for object 7 (2 x, 80.00 net, cost type
// 10) and ten object articles 000002 (100.00 net), its totals summed.
class IncomingInvoiceTest : public IncomingInvoiceFixture
{
protected:
    // The environment variable and the menu actions belong to the whole process, not to the
    // fixture object. The actions are cleared before they are registered, so each test starts from
    // the same set.
    void SetUp() override
    {
        IncomingInvoiceFixture::SetUp();
        qputenv("VERIMO_WINDIR", windir.path().toUtf8());
        ClearMenuActions();
        RegisterAccountsMenuActions();
    }
    // Undoes the process-wide settings before the base fixture goes, so that later tests do not
    // see a folder that has been removed or actions of this one.
    void TearDown() override
    {
        ClearMenuActions();
        qunsetenv("VERIMO_WINDIR");
        IncomingInvoiceFixture::TearDown();
    }

    // VERIMO_WINDIR points here between SetUp and TearDown, so the folder has to live as long as
    // the fixture.
    TempDir windir;

    // Posts both lines, lets the totals be calculated into the header and posts that too. The ids
    // and totals are remembered for the checks. It is not part of SetUp because some tests need
    // the invoice without lines.
    void enterLines()
    {
        serviceLine = postLine({{"S_ObjID", 70}, {"S_KostArt", 10}, {"S_Kurztext", "Glasreinigung extern"},
            {"S_Menge", 2.0}, {"S_Netto", 80.0}});
        stockLine = postLine({{"S_ObjID", 70}, {"S_ArtNo", "000002"}, {"S_Menge", 10.0}, {"S_Netto", 100.0}});
        CalcDocTotalsKeepLines(lines(), header());
        header().post();
        brutto = header().fieldByName(QStringLiteral("R_Brutto"))->asFloat();
        netto = header().fieldByName(QStringLiteral("R_Netto"))->asFloat();
    }

    // Reads one field of supplier 501 from the table by its number, so it shows what is stored and
    // not what a window holds.
    static QVariant supplier(const char* field)
    {
        return valueOf(
            QStringLiteral("Liefrnt.db"), QStringLiteral("K_Nr"), {501}, QString::fromLatin1(field));
    }
    // An invalid QVariant converts to 0.0, so a result of 0.0 does not tell a month without a row
    // from a month without turnover.
    static double supplierMonth(int year, int month)
    {
        return valueOf(QStringLiteral("LUmsatz.db"), QStringLiteral("U_Kunde;U_Jahr;U_Monat"),
            {501, year, month}, QStringLiteral("U_Betrag"))
            .toDouble();
    }
    // What must stay booked whether or not the invoice went over.
    void expectBookingsKept()
    {
        EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 1);
        EXPECT_EQ(rowCount(QStringLiteral("Kosten.db")), 1); // the service's; the article went to stock
        // 80.00 of the service plus 100.00 of the articles. The articles count here although they
        // have no row in Kosten.db; once the service is deleted, 100.00 remains.
        EXPECT_NEAR(allTime(10, 70), 180.0, 1e-9);
        EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 10.0, 1e-9);
        EXPECT_NEAR(artikel(2, "A_Lagerwert").toDouble(), 100.0, 1e-9);
    }
    // Checks both sides of the move: the payables and the journal are empty, and the invoice still
    // has its header and two lines. It needs enterLines to have run and does not suit a test that
    // puts a journal row in itself.
    void expectNothingTransferred()
    {
        EXPECT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 0);
        EXPECT_EQ(rowCount(QStringLiteral("OERsatz.db")), 0);
        EXPECT_EQ(rowCount(QStringLiteral("raliste.db")), 0);
        EXPECT_EQ(rowsWith(QStringLiteral("ERkopf.DB"), QStringLiteral("R_ID"), 1), 1);
        EXPECT_EQ(rowsWith(QStringLiteral("ERsatz.db"), QStringLiteral("S_Ref"), 1), 2);
        EXPECT_NEAR(supplier("K_UmsGesamt").toDouble(), 0.0, 1e-9);
        EXPECT_NEAR(supplierMonth(2006, 3), 0.0, 1e-9);
    }

    // S_ID of the two lines, 0 until enterLines has posted them.
    int serviceLine = 0;
    int stockLine = 0;
    // Totals as stored in the header. The payable and the turnover are compared with these, so the
    // tests need no tax calculation of their own.
    double brutto = 0;
    double netto = 0;
};

TEST_F(IncomingInvoiceTest, LinesBookCostsAndStockAndTheTransferMakesAnOpenPayable)
{
    enterLines();
    // The lines are 180.00 net, so the gross total has to be higher. Without this check a total
    // that stayed 0 could make the comparisons with brutto below pass for nothing.
    ASSERT_GT(brutto, 180.0);
    expectBookingsKept();
    EXPECT_GT(line(serviceLine, "S_FremdID").toInt(), 0);

    // The 1 is the R_ID of ER-1 in ERkopf.DB.
    ASSERT_TRUE(TransferERToOP(dm(), 1));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(QLatin1Char('|')).toStdString();

    ASSERT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 1);
    // Looks the payable up by invoice number, which stays the same through the transfer; its R_ID
    // is read from the row found.
    const auto payable = [](const char* field) {
        return valueOf(QStringLiteral("OERkopf.DB"), QStringLiteral("R_Nr"), {QStringLiteral("ER-1")},
            QString::fromLatin1(field));
    };
    const int payableId = payable("R_ID").toInt();
    EXPECT_NEAR(payable("O_OffenSumme").toDouble(), brutto, 1e-9);
    EXPECT_NEAR(payable("O_ZahlSumme").toDouble(), 0.0, 1e-9);
    EXPECT_FALSE(payable("O_Erledigt").toBool());
    EXPECT_EQ(payable("R_KundenNr").toInt(), 501);
    // The moved lines have to refer to the R_ID in OERkopf.DB, which need not be the one the
    // invoice had before.
    EXPECT_EQ(rowsWith(QStringLiteral("OERsatz.db"), QStringLiteral("S_Ref"), payableId), 2);
    EXPECT_EQ(valueOf(QStringLiteral("raliste.db"), QStringLiteral("R_Nr"), {QStringLiteral("ER-1")},
                  QStringLiteral("R_Satzart"))
                  .toInt(),
        3);

    // Total turnover, open amount and last turnover each take the gross amount.
    EXPECT_NEAR(supplier("K_UmsGesamt").toDouble(), brutto, 1e-9);
    EXPECT_NEAR(supplier("K_Rechoffen").toDouble(), brutto, 1e-9);
    EXPECT_NEAR(supplier("K_UmsLetzt").toDouble(), brutto, 1e-9);
    EXPECT_EQ(supplier("K_UmsLetztDat").toDate(), d(10, 3, 2006));
    // The month is kept net, unlike the gross figures above. Its key, March 2006, comes from the
    // invoice date 10 March 2006.
    EXPECT_NEAR(supplierMonth(2006, 3), netto, 1e-9);

    // The invoice left the working tables; what its lines booked stays.
    EXPECT_EQ(rowCount(QStringLiteral("ERkopf.DB")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("ERsatz.db")), 0);
    expectBookingsKept();
}

// Alt+W on "Lieferant" picks another supplier: its number, search key and account stay with the
// invoice and go over to the open payable and the journal, where the lists show the name.
TEST_F(IncomingInvoiceTest, APickedSupplierKeepsItsNameUpToTheOpenPayable)
{
    addRow(QStringLiteral("Liefrnt.db"),
        {{"K_ID", 4}, {"K_Nr", 502}, {"K_Match", "PUTZMITTEL"}, {"K_Name1", "Putzmittel GmbH"},
            {"K_Fibukonto", 70502.0}});
    enterLines();
    {
        // False opens the existing invoice, true starts a new one. The block ends the editor's
        // life before the tables are read.
        TF_EREdit editor(false);
        editor.show();
        auto* supplierField = FindChildNamed<DbEdit>(&editor, "EditLieferant");
        supplierField->setFocus();
        // The script has to exist before the key is pressed: the selection dialog is modal, so
        // keyClick returns only after the dialog has been closed from in here.
        ModalScript script{[](QWidget* dlg) {
            Table* t = FindChildNamed<DataSource>(dlg, "DsSelect")->dataSet();
            EXPECT_TRUE(t->locate(QStringLiteral("K_Nr"), 502));
            FindChildNamed<QPushButton>(dlg, "btnOK")->click();
        }};
        QTest::keyClick(supplierField, Qt::Key_W, Qt::AltModifier);
        // Zero steps left proves that the dialog really opened; otherwise the checks inside the
        // script would never have run.
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(FindChildNamed<DbEdit>(&editor, "EditKMatch")->text(), QStringLiteral("PUTZMITTEL"));
        editor.close();
    }
    // One lookup serves the invoice, the payable and the journal, because the three tables share
    // these field names and the number ER-1.
    const auto stored = [](const char* table, const char* field) {
        return valueOf(QString::fromLatin1(table), QStringLiteral("R_Nr"), {QStringLiteral("ER-1")},
            QString::fromLatin1(field));
    };
    // Read from the table after the editor has closed, so the pick must have been posted and not
    // just shown in the fields.
    EXPECT_EQ(stored("ERkopf.DB", "R_KundenNr").toInt(), 502);
    EXPECT_EQ(stored("ERkopf.DB", "R_KMatch").toString(), QStringLiteral("PUTZMITTEL"));
    EXPECT_EQ(stored("ERkopf.DB", "R_FKontoNr").toInt(), 70502);

    // The transfer must carry over what the invoice itself holds, down to the journal row.
    ASSERT_TRUE(TransferERToOP(dm(), 1));
    EXPECT_EQ(stored("OERkopf.DB", "R_KundenNr").toInt(), 502);
    EXPECT_EQ(stored("OERkopf.DB", "R_KMatch").toString(), QStringLiteral("PUTZMITTEL"));
    EXPECT_EQ(stored("OERkopf.DB", "R_FKontoNr").toInt(), 70502);
    EXPECT_EQ(stored("raliste.db", "R_KMatch").toString(), QStringLiteral("PUTZMITTEL"));
    EXPECT_EQ(stored("raliste.db", "R_FKontoNr").toInt(), 70502);
}

TEST_F(IncomingInvoiceTest, AFailureMidTransferLeavesNothingHalfDone)
{
    enterLines();
    {
        // Another workstation holds the supplier's turnover: the payable and the journal entry are
        // written before the turnover is refused.
        OtherSession other;
        // The lock is taken on the whole table and not on a row, so it also stops the transfer
        // from adding a new month for the supplier.
        other.locks.lockTable(MandantDataPath, QStringLiteral("LUmsatz.db"), true);
        EXPECT_FALSE(TransferERToOP(dm(), 1));
        EXPECT_EQ(boxes->count(), 1);
        other.locks.unlockTable(MandantDataPath, QStringLiteral("LUmsatz.db"), true);
    }
    // The payable and the journal row written before the refusal must be gone again, and the
    // invoice must be back with both lines.
    expectNothingTransferred();
    expectBookingsKept();
    // Once it is free the same invoice goes over whole.
    boxes->clear();
    // This also shows that the failed attempt left no journal entry, since a number found there is
    // refused as already transferred.
    ASSERT_TRUE(TransferERToOP(dm(), 1));
    EXPECT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("raliste.db")), 1);
    EXPECT_NEAR(supplier("K_UmsGesamt").toDouble(), brutto, 1e-9);
}

TEST_F(IncomingInvoiceTest, ALineHeldByAnotherWorkstationKeepsTheWholeInvoice)
{
    enterLines();
    OtherSession other;
    // Locks go by the row's internal id, so the S_ID of the stock line is translated first. One
    // held line out of two has to stop the whole transfer, header included.
    other.locks.lockRecord(MandantDataPath, QStringLiteral("ERsatz.db"),
        rowIdWhere(QStringLiteral("ERsatz.db"), QStringLiteral("S_ID"), {stockLine}));
    EXPECT_FALSE(TransferERToOP(dm(), 1));
    // How many boxes appear is left open; what matters is that the user is told.
    EXPECT_GE(boxes->count(), 1);
    expectNothingTransferred();
}

TEST_F(IncomingInvoiceTest, ANumberAlreadyInTheJournalIsRefused)
{
    enterLines();
    // The row has another R_ID and there is no payable to go with it: the invoice number in the
    // journal alone is enough for the refusal.
    addRow(QStringLiteral("raliste.db"), {{"R_ID", 9}, {"R_Nr", "ER-1"}, {"R_Satzart", 3}});
    EXPECT_FALSE(TransferERToOP(dm(), 1));
    EXPECT_EQ(
        boxes->texts(), QStringList({QStringLiteral("Rechnungs-Nr ER-1 wurde bereits an OP übergeben!")}));
    EXPECT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("ERkopf.DB")), 1);
}

// enterLines is not called, so the total is 0.00 and the transfer asks first. With R_DatumDruck
// empty it has to take the creation date instead, 10 March 2006 here.
TEST_F(IncomingInvoiceTest, AZeroInvoiceWithoutDateGoesOverOnItsCreationDateAfterYes)
{
    header().edit();
    header().fieldByName(QStringLiteral("R_DatumDruck"))->clear();
    header().post();
    const QString question
        = QStringLiteral("Die Rechnungssumme beträgt 0.00 EUR.\rMöchten Sie dennoch fortfahren?");

    // No must leave everything as it was, so that the same call can be repeated below with Yes.
    boxes->enqueue(MessageAnswer::No);
    EXPECT_FALSE(TransferERToOP(dm(), 1));
    EXPECT_EQ(boxes->texts(), QStringList({question}));
    EXPECT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 0);

    boxes->enqueue(MessageAnswer::Yes);
    ASSERT_TRUE(TransferERToOP(dm(), 1));
    EXPECT_EQ(valueOf(QStringLiteral("OERkopf.DB"), QStringLiteral("R_Nr"), {QStringLiteral("ER-1")},
                  QStringLiteral("R_DatumDruck"))
                  .toDate(),
        d(10, 3, 2006));
    // A payable is created even though nothing is open on it.
    EXPECT_NEAR(valueOf(QStringLiteral("OERkopf.DB"), QStringLiteral("R_Nr"), {QStringLiteral("ER-1")},
                    QStringLiteral("O_OffenSumme"))
                    .toDouble(),
        0.0, 1e-9);
    EXPECT_NEAR(supplier("K_UmsGesamt").toDouble(), 0.0, 1e-9);
}

// Each pair gives an index of the invoice list and the journal index that stands in for it.
// R_IKundenNr becomes R_IKundeObj, and R_IJahrMon, R_IDatumNr and the empty name fall back to
// R_INr.
TEST_F(IncomingInvoiceTest, TheJournalPrintSortsByAnIndexOfTheJournal)
{
    const struct {
        const char* header;
        const char* journal;
    } cases[] = {{"R_INr", "R_INr"}, {"R_IDatumDruck", "R_IDatumDruck"}, {"R_IKMatch", "R_IKMatch"},
        {"R_IKundenNr", "R_IKundeObj"}, {"R_IJahrMon", "R_INr"}, {"R_IDatumNr", "R_INr"}, {"", "R_INr"}};
    // The names come from the table itself, so a mapping to an index the journal does not have
    // fails even if it matches the list above.
    Table journal(MandantDataPath, QStringLiteral("raliste.db"));
    journal.open();
    QStringList names;
    for (const TIndexDef& def : journal.indexDefs())
        names << def.name;
    for (const auto& c : cases) {
        const QString index = RAListeIndexFor(QString::fromLatin1(c.header));
        EXPECT_EQ(index, QString::fromLatin1(c.journal)) << c.header;
        EXPECT_TRUE(names.contains(index)) << c.header;
    }
}

TEST_F(IncomingInvoiceTest, DeletingFromTheListNeedsTheDeleteRight)
{
    enterLines();
    // Every right except deleting, so that the missing delete right is the one possible cause of
    // the refusal.
    CurrentUser.rights[kRechEinRight] = AllRightBits & ~RightDelete;
    TF_RechEin list;
    EXPECT_FALSE(list.btnDelete->isVisibleTo(&list));
    list.btnDeleteClick();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(rowCount(QStringLiteral("ERkopf.DB")), 1);

    // The right comes back while the same list object is alive, and the next click deletes: the
    // handler goes by the right at the time of the click.
    CurrentUser.rights[kRechEinRight] = AllRightBits;
    boxes->enqueue(MessageAnswer::Yes);
    list.btnDeleteClick();
    EXPECT_EQ(boxes->texts(), QStringList({QStringLiteral("Möchten Sie den Datensatz löschen?")}));
    // The lines went through their bookings: the service and its cost are gone, the stock back.
    EXPECT_EQ(rowCount(QStringLiteral("ERkopf.DB")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("ERsatz.db")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 0);
    // The ten pieces that the stock line had added are taken off again, 10 - 10 = 0.
    EXPECT_NEAR(artikel(2, "A_Lagermenge").toDouble(), 0.0, 1e-9);
}

// The shared list frame shows "W&ählen" by the bulk rights only where a list asks for it; the
// incoming invoices and their archive have no marking mode whatever the rights.
TEST_F(IncomingInvoiceTest, NoMarkingModeInTheListOrTheArchiveWithEveryRight)
{
    CurrentUser.rights[kRechEinRight] = AllRightBits;
    CurrentUser.rights[kRechEinViewRight] = AllRightBits;
    TF_RechEin list;
    EXPECT_FALSE(list.sbtnSelect->isVisibleTo(&list));
    TF_RechEinView view;
    EXPECT_FALSE(view.sbtnSelect->isVisibleTo(&view));
}

TEST_F(IncomingInvoiceTest, ObjectAndOverheadExcludeEachOther)
{
    // Cost type 40 is the overhead type in this test; type 10, used at the end, is a plain one and
    // may go together with an object.
    addKostart(40, 3, true);
    const int overhead = postLine({{"S_KostArt", 40}, {"S_Kurztext", "Büromaterial"}, {"S_Netto", 10.0}});
    // The setters work on the current row of lines(), so the row has to be selected first.
    showRow(&lines(), QStringLiteral("S_ID"), overhead);
    // The 7 is the object's number, while the lines store its id, which is 70.
    EXPECT_FALSE(SetERLineObject(lines(), 7));
    EXPECT_EQ(boxes->texts().value(0),
        QStringLiteral("Sie haben die Position als Gemeinkosten deklariert und\rkönnen ihr daher kein Objekt "
                       "zuordnen!"));
    EXPECT_EQ(line(overhead, "S_ObjID").toInt(), 0);

    const int service = postLine({{"S_ObjID", 70}, {"S_Kurztext", "Fenster"}, {"S_Netto", 10.0}});
    showRow(&lines(), QStringLiteral("S_ID"), service);
    EXPECT_FALSE(SetERLineKostart(lines(), 40));
    // The boxes are not cleared in between, so the first message has index 0 and this one index 1.
    EXPECT_EQ(boxes->texts().value(1),
        QStringLiteral("Sie haben der Position bereits ein Objekt zugeordnet und\rkönnen es daher nicht mehr "
                       "als Gemeinkosten deklarieren!"));
    EXPECT_EQ(line(service, "S_KostArt").toInt(), 0);
    // Refusing overhead must not block the line: a plain cost type is still accepted on the same
    // row.
    EXPECT_TRUE(SetERLineKostart(lines(), 10));
    EXPECT_EQ(line(service, "S_KostArt").toInt(), 10);
}

TEST_F(IncomingInvoiceTest, APurchaseOrderGivesItsOpenQuantities)
{
    addRow(QStringLiteral("Bestkopf.DB"),
        {{"R_ID", 4}, {"R_Nr", "B-4"}, {"R_LiefNr", 501}, {"R_FibuKonto2", 3400}});
    addRow(QStringLiteral("BestSatz.DB"),
        {{"S_ID", 41}, {"S_Ref", 4}, {"S_Menge", 10.0}, {"S_LieferMenge", 4.0}, {"S_EPreis", 5.0},
            {"S_KostenKonto", 10}, {"S_Kurztext", "Sand"}, {"S_LArtNr", "L-1"}});
    addRow(QStringLiteral("BestSatz.DB"),
        {{"S_ID", 42}, {"S_Ref", 4}, {"S_Menge", 3.0}, {"S_LieferMenge", 3.0}, {"S_EPreis", 2.0}});

    // The result is the number of lines taken over, 1 of the 2 in the order.
    EXPECT_EQ(TakeOverBestellung(header(), lines(), 4), 1);
    ASSERT_EQ(rowCount(QStringLiteral("ERsatz.db")), 1);
    // The new line is found through S_BestSatzID, its link back to the order line.
    const int id
        = valueOf(QStringLiteral("ERsatz.db"), QStringLiteral("S_BestSatzID"), {41}, QStringLiteral("S_ID"))
              .toInt();
    EXPECT_NEAR(line(id, "S_Menge").toDouble(), 6.0, 1e-9);
    EXPECT_NEAR(line(id, "S_Netto").toDouble(), 30.0, 1e-9);
    EXPECT_EQ(line(id, "S_Origin").toInt(), 14);
    EXPECT_EQ(line(id, "S_KostArt").toInt(), 10);
    EXPECT_EQ(line(id, "S_LiefArtNr").toString(), QStringLiteral("L-1"));
    // The account also goes from the order's header to the header of the invoice.
    EXPECT_EQ(
        valueOf(QStringLiteral("ERkopf.DB"), QStringLiteral("R_ID"), {1}, QStringLiteral("R_FibuKonto2"))
            .toInt(),
        3400);
    // Posting the line delivered the rest of the order line.
    EXPECT_NEAR(
        valueOf(QStringLiteral("BestSatz.DB"), QStringLiteral("S_ID"), {41}, QStringLiteral("S_LieferMenge"))
            .toDouble(),
        10.0, 1e-9);

    // An unknown order gives -1 and a message, which keeps it apart from an order with no open
    // lines.
    EXPECT_EQ(TakeOverBestellung(header(), lines(), 99), -1);
    EXPECT_EQ(boxes->texts(), QStringList({QStringLiteral("Datenbank-Eintrag nicht gefunden!")}));
}

TEST_F(IncomingInvoiceTest, ANewInvoiceClosedWithoutLinesLeavesNothingAndGivesItsNumberBack)
{
    QStringList numbers;
    // Two rounds are needed: the second new invoice must get the number that the first one gave
    // back.
    for (int round = 0; round < 2; ++round) {
        TF_EREdit editor(true);
        // runModal blocks until the editor closes, so the step is queued beforehand and runs in
        // the editor's own event loop.
        QTimer::singleShot(0, &editor, [&] {
            numbers << header().fieldByName(QStringLiteral("R_Nr"))->asString();
            editor.reject();
        });
        editor.runModal();
        // ER-1 is the one row left; the unfinished invoice has been removed from the table.
        EXPECT_EQ(rowCount(QStringLiteral("ERkopf.DB")), 1) << round;
    }
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_FALSE(numbers[0].isEmpty());
    EXPECT_NE(numbers[0], QStringLiteral("ER-1"));
    EXPECT_EQ(numbers[0], numbers[1]);
}

TEST_F(IncomingInvoiceTest, ALostSessionNamesANewInvoiceWithoutNumberByItsWindowAlone)
{
    // A session has to be registered first, otherwise there would be none to lose further down.
    ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
    TF_EREdit editor(true);
    QTimer::singleShot(0, &editor, [&] {
        Table& h = header();
        h.edit();
        // With the number blanked, the message has nothing but the window to name the invoice by.
        h.fieldByName(QStringLiteral("R_Nr"))->setAsString(QString());
        Field* typed = h.fieldByName(QStringLiteral("E_LiefRgNr"));
        typed->setAsString(QStringLiteral("L-7"));
        // The value is set from code, so it is reported separately as entered. The box then has
        // L-7 to name as not saved.
        h.noteEntered(typed);
        // The session must be lost before the close, so that closing meets unsaved input it can no
        // longer store.
        DropAllSessions(NetdirPath);
        editor.close();
    });
    editor.runModal();
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
    const QString box = boxes->texts()[0];
    // The colon follows the window's name directly, which shows that no empty number was put in
    // between.
    EXPECT_TRUE(box.contains(QStringLiteral("\rEingangsrechnung erfassen: "))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("„L-7“ wurde nicht gespeichert."))) << box.toStdString();
}

TEST_F(IncomingInvoiceTest, CtrlDelAsksBeforeALineAndItsBookingsGo)
{
    enterLines();
    showRow(&lines(), QStringLiteral("S_ID"), serviceLine);
    TF_EREdit editor(false);
    const QString question = QStringLiteral("Möchten Sie den Datensatz löschen?");
    // No comes first and must keep the line, because the second round needs it still there.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        boxes->enqueue(answer);
        int key = Qt::Key_Delete;
        editor.Grid->onKeyDown(key, Qt::ControlModifier);
        // The handler gets the key by reference and sets it to 0 to mark it as used up, after No
        // as well as after Yes. That is why key is set anew in each round.
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(boxes->texts(), QStringList({question, question}));
    EXPECT_EQ(rowsWith(QStringLiteral("ERsatz.db"), QStringLiteral("S_ID"), serviceLine), 0);
    EXPECT_EQ(rowCount(QStringLiteral("FremdLst.db")), 0);
    // Of 180.00 the service's 80.00 are gone and the article's 100.00 stay.
    EXPECT_NEAR(allTime(10, 70), 100.0, 1e-9);
}

TEST_F(IncomingInvoiceTest, TheListTransfersTheCurrentInvoiceAfterItsQuestion)
{
    enterLines();
    TF_RechEin list;
    list.ShowRecordCount();
    EXPECT_EQ(list.LabelRecordCount->text(), QStringLiteral("1 Datensätze"));
    const QString question = QStringLiteral(
        "Möchten Sie die markierte Eingangsrechnung in die Zahlungsüberwachung überstellen?");
    boxes->enqueue(MessageAnswer::No);
    list.btnOPUebergClick();
    EXPECT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 0);
    boxes->enqueue(MessageAnswer::Yes);
    list.btnOPUebergClick();
    EXPECT_EQ(boxes->texts(), QStringList({question, question}));
    EXPECT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 1);
    // The list works on the same header table as the data module, and its count follows the
    // transfer without another call of ShowRecordCount.
    EXPECT_TRUE(header().isEmpty());
    EXPECT_EQ(list.LabelRecordCount->text(), QStringLiteral("0 Datensätze"));

    // With no invoice left the editor has nothing to open.
    list.btnEditorClick();
    // Index 2 is the third box, after the two transfer questions.
    EXPECT_EQ(boxes->texts().value(2),
        QStringLiteral("Es ist kein Datensatz angewählt! Verwenden Sie bitte\rzur Neuerstellung den Button "
                       "\"Neuanlage\"."));
}

TEST_F(IncomingInvoiceTest, PrintingUsesTheInvoicesVariantAndKeepsAChosenOne)
{
    const ReportEntryHooks saved = ReportEntries();
    // The report hooks are global. The guard puts them back even when an ASSERT leaves the test
    // early.
    auto back = qScopeGuard([&saved] { ReportEntries() = saved; });
    struct Printed {
        int id;
        bool preview;
        QString layout;
    };
    QList<Printed> printed;
    // Takes the place of the real report and just records each call, so nothing is printed.
    ReportEntries().PrintEinrech01Report = [&printed](int id, bool preview, const QString& layout) {
        printed.append({id, preview, layout});
    };
    int asked = 0;
    // Stands in for the dialog that offers the variants. It answers 57002 for type 57000 and 0 for
    // other types, and counts how often it is asked.
    PrintChoiceUi().ExecuteSelFormDialog = [&asked](int type, int, int, int) {
        ++asked;
        return type == 57000 ? 57002 : 0;
    };
    TF_RechEin list;
    list.show();
    // The double click gives the preview, the button after it the real print; the two entries in
    // printed come in that order.
    DoubleClickColumn(list.HeaderGrid, 0);
    list.btnDruckClick();
    // Two outputs but one question: the chosen variant is stored in R_PrintFormNo of the invoice,
    // as the last check shows, so it need not be asked for again.
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].id, 1);
    EXPECT_TRUE(printed[0].preview);
    EXPECT_FALSE(printed[1].preview);
    EXPECT_TRUE(printed[1].layout.endsWith(QStringLiteral("ORM57002.QFD")))
        << printed[1].layout.toStdString();
    EXPECT_EQ(
        valueOf(QStringLiteral("ERkopf.DB"), QStringLiteral("R_ID"), {1}, QStringLiteral("R_PrintFormNo"))
            .toInt(),
        57002);
}

// Archived incoming invoice AR-1 with two lines; a working invoice stays as it is.
class IncomingArchiveTest : public IncomingInvoiceTest
{
protected:
    // The archive tables have the same file names as the working ones and differ by folder. The
    // archived invoice has R_ID 5, so it cannot be mixed up with the working invoice 1.
    void SetUp() override
    {
        IncomingInvoiceTest::SetUp();
        addArchived(QStringLiteral("ERkopf.DB"), {{"R_ID", 5}, {"R_Nr", "AR-1"}, {"R_Brutto", 119.0}});
        addArchived(QStringLiteral("ERsatz.db"), {{"S_ID", 1}, {"S_Ref", 5}, {"S_Kurztext", "a"}});
        addArchived(QStringLiteral("ERsatz.db"), {{"S_ID", 2}, {"S_Ref", 5}, {"S_Kurztext", "b"}});
    }
    // Writes one row straight into the archive. A QVariantMap is sorted by key, so the fields are
    // set in the order of their names and not as listed by the caller.
    static void addArchived(const QString& table, const QVariantMap& values)
    {
        Table t(MandantAblgPath, table);
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key())->setValue(it.value());
        t.post();
    }
    // Opens the table anew for each count, so the result does not depend on the current row or
    // filter of a window.
    static int archived(const QString& table)
    {
        Table t(MandantAblgPath, table);
        t.open();
        return t.recordCount();
    }
};

TEST_F(IncomingArchiveTest, WithoutTheRightsTheArchiveIsReadOnly)
{
    CurrentUser.rights[kRechEinViewRight] = RightView;
    TF_RechEinView view;
    view.openTables();
    Table& h = *view.archiveHeaders();
    ASSERT_FALSE(h.isEmpty());
    EXPECT_FALSE(view.btnDruck->isVisibleTo(&view));
    // The refusal comes from the table itself through EAbort, so it holds for grid and keyboard
    // and not just for the buttons.
    EXPECT_THROW(h.deleteRecord(), EAbort);
    EXPECT_THROW(h.edit(), EAbort);
    EXPECT_EQ(archived(QStringLiteral("ERkopf.DB")), 1);
    EXPECT_EQ(archived(QStringLiteral("ERsatz.db")), 2);
}

TEST_F(IncomingArchiveTest, DeletingAnArchivedInvoiceTakesItsLinesOnly)
{
    CurrentUser.rights[kRechEinViewRight] = AllRightBits;
    TF_RechEinView view;
    view.openTables();
    EXPECT_TRUE(view.SidePanel->isEnabled());
    // Deleting the header row alone has to take both archived lines with it; the working invoice
    // in the other folder stays.
    view.archiveHeaders()->deleteRecord();
    EXPECT_EQ(archived(QStringLiteral("ERkopf.DB")), 0);
    EXPECT_EQ(archived(QStringLiteral("ERsatz.db")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("ERkopf.DB")), 1);
}

TEST_F(IncomingArchiveTest, TheMenuChecksTheRightsBeforeAnythingOpens)
{
    CurrentUser.rights[kRechEinViewRight] = 0;
    CurrentUser.rights[kRechEinRight] = 0;
    for (const char* handler : {"WareneingangClick", "Eingangsrechnungen1Click"}) {
        // Cleared in each round, so the count of 1 below belongs to this handler alone.
        boxes->clear();
        const std::function<void()> action = MenuAction(QString::fromLatin1(handler));
        // An empty std::function would throw when called, so a handler that was not registered is
        // reported by name here.
        ASSERT_TRUE(action) << handler;
        action();
        EXPECT_EQ(boxes->count(), 1) << handler;
    }
}

} // namespace

// The other workstation: "transfer <R_ID>" moves the incoming invoice into the payables, saying yes
// to every question, and answers 1 when it went over.
TEST(IncomingInvoicePeer, Serve)
{
    // An ordinary test run passes through here too and must not start serving.
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the transfer race";
    ServeWorkstation([](TDataModule1& dm, const QStringList& args) {
        // Held in a named variable so that the script stays in place during the whole transfer;
        // the question about 0.00 is answered by it.
        ScopedMessageScript yes({MessageAnswer::Yes});
        // args holds the command word at 0 and the R_ID at 1. The caller sees this text behind OK,
        // so a transfer that worked reads "OK 1".
        return QStringLiteral(" %1").arg(TransferERToOP(dm, args.value(1).toInt()) ? 1 : 0);
    });
}

namespace
{

// Scripted boxes that run a step of the test before the next box is answered.
class BoxesWithAStep : public ScriptedMessageBackend
{
public:
    std::function<void()> beforeNext;
    MessageAnswer show(const MessageRequest& request) override
    {
        // The step is taken out before it runs, so it runs once, and a box shown during the step
        // cannot start it again.
        if (auto step = std::exchange(beforeNext, {}))
            step();
        return ScriptedMessageBackend::show(request);
    }
};

} // namespace

// The invoice of 0.00 asks before it goes over; while this workstation asks, another one transfers
// it. This one is refused with the message of an invoice already transferred, and the payable,
// the journal entry and the supplier's turnover exist once.
TEST_F(IncomingInvoiceTest, AnInvoiceAnotherWorkstationTransferredMeanwhileIsRefused)
{
    // The second process contains this test as well; without the skip it could start a further
    // workstation of its own.
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    WorkstationPeer peer(home.path(), QStringLiteral("IncomingInvoicePeer.Serve"));
    // Waits until the other process is ready, so that its start does not fall into the race.
    ASSERT_EQ(peer.answer(), "READY");
    auto boxesHere = std::make_shared<BoxesWithAStep>();
    // Installing returns the backend used so far, and the guard below puts it back before
    // boxesHere goes out of use.
    const auto previous = InstallMessageBackend(boxesHere);
    auto restore = qScopeGuard([&previous] { InstallMessageBackend(previous); });
    QString other;
    // Runs while the question about 0.00 is open here. The journal was still free of ER-1 when
    // this transfer began, so it has to be looked at again after the answer.
    boxesHere->beforeNext = [&] { other = peer.ask("transfer 1"); };
    boxesHere->enqueue(MessageAnswer::Yes);

    EXPECT_FALSE(TransferERToOP(dm(), 1));
    EXPECT_EQ(other, "OK 1");
    EXPECT_EQ(boxesHere->texts(),
        (QStringList{"Die Rechnungssumme beträgt 0.00 EUR.\rMöchten Sie dennoch fortfahren?",
            "Rechnungs-Nr ER-1 wurde bereits an OP übergeben!"}));
    // One payable and one journal row, both from the other workstation; the invoice has left the
    // working table through its transfer.
    EXPECT_EQ(rowCount(QStringLiteral("OERkopf.DB")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("raliste.db")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("ERkopf.DB")), 0);
}
