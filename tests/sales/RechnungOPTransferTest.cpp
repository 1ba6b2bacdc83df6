/*
 * Moves marked invoices out of Rechkopf.DB and Rechsatz.db into the open items (OpKopf.DB,
 * OPSatz.db) and the list raliste.db, and checks both what left and what arrived. A test writes
 * rows straight into the tables, calls a marking or transfer function, and then reads the tables
 * again through freshly opened cursors. Message boxes are answered from a queue filled before the
 * call, and their texts are compared afterwards. For the race, a second workstation works on the
 * same home folder, and the interruption hook stops a run at its first invoice, so the order of
 * the two runs does not depend on timing.
 */
#include "sales/transfer/RechnungOPTransfer.h"

#include "accounts/docframe/RAListeDruck.h"
#include "core/base/InterruptionPoint.h"
#include "datamodule/DataModuleFixture.h"
#include "support/WorkstationPeer.h"

#include <QDate>
#include <QScopeGuard>

#include <cstring>
#include <iostream>
#include <string>

namespace
{

// Runs `pause` once, where a transfer has read an invoice and is about to move it.
void PauseTransferAfterItsFirstLook(const std::function<void()>& pause)
{
    // The flag lives inside the lambda, hence `mutable`; each new registration starts again with
    // `done` false.
    SetInterruptionHook([pause, done = false](const char* point) mutable {
        if (done || std::strcmp(point, "rechnung-op-transfer") != 0)
            return;
        // Set before the call, so a point passed while `pause` is still running cannot enter it
        // again. The later invoices of the same run go through without a stop.
        done = true;
        pause();
    });
}

class RechnungOPTransferTest : public DataModuleFixture
{
protected:
    void SetUp() override
    {
        DataModuleFixture::SetUp();
        createModule();
    }

    // A booked (R_Buchung bit 1) or unbooked invoice with two lines.
    static void addInvoice(int id, const QString& nr, int buchung, const QDate& datum, bool marked)
    {
        // Each invoice carries the same amounts, 100.00 net + 19.00 tax = 119.00 gross, which is
        // the open sum expected of the new item.
        QVariantMap header{{"R_ID", id}, {"R_Nr", nr}, {"R_Buchung", buchung}, {"R_Selected", marked},
            {"R_KundenNr", 7}, {"R_Netto", 100.0}, {"R_Mwst", 19.0}, {"R_Brutto", 119.0}};
        // An invalid date leaves the field out of the row, which is how the cut-off test gets its
        // undated invoice.
        if (datum.isValid())
            header.insert(QStringLiteral("R_DatumDruck"), datum);
        addRow(QStringLiteral("Rechkopf.DB"), header);
        // Line ids come from the invoice id: invoice 2 gets 21 and 22, with S_Ref 2 and positions
        // 1000000 and 2000000. Ids stay distinct while an invoice has fewer than ten lines.
        for (int i = 1; i <= 2; ++i)
            addRow(QStringLiteral("Rechsatz.db"),
                {{"S_ID", id * 10 + i}, {"S_Ref", id}, {"S_PosNr", i * 1000000}, {"S_Menge", double(i)}});
    }

    // Without a field name it counts the whole table, otherwise the rows whose field equals
    // `value`. The table is opened anew for each call, so no cursor position carries over from one
    // check to the next.
    static int count(const QString& table, const QString& field = {}, const QVariant& value = {})
    {
        Table t(MandantDataPath, table);
        t.open();
        int n = 0;
        // The whole `||` is the condition of the `?:`, and its short circuit keeps an empty field
        // name from being looked up.
        for (t.first(); !t.eof(); t.next())
            n += field.isEmpty() || t.fieldByName(field)->value() == value ? 1 : 0;
        return n;
    }

    // Also answers false when the invoice is gone, so a false result proves a cleared mark only
    // together with a check that the row still exists.
    static bool marked(int id)
    {
        Table t(MandantDataPath, QStringLiteral("Rechkopf.DB"));
        t.open();
        return t.locate(QStringLiteral("R_ID"), id)
            && t.fieldByName(QStringLiteral("R_Selected"))->asBoolean();
    }
};

TEST_F(RechnungOPTransferTest, BookedInvoicesBecomeOpenItemsAndListEntries)
{
    addInvoice(1, QStringLiteral("1001"), 1, QDate(2006, 3, 1), true);
    addInvoice(2, QStringLiteral("*000002"), 0, QDate(2006, 3, 1), false);
    // S_Gebucht holds the id of the invoice that billed the row. The row with 1 has to leave with
    // invoice 1, while those with 0 and 2 stay, so two of three remain.
    addRow(QStringLiteral("Fremdlst.DB"), {{"S_ID", 1}, {"S_Gebucht", 1}}); // billed by invoice 1
    addRow(QStringLiteral("Fremdlst.DB"), {{"S_ID", 2}, {"S_Gebucht", 0}}); // unbilled
    addRow(QStringLiteral("Fremdlst.DB"), {{"S_ID", 3}, {"S_Gebucht", 2}});
    // Occupies id 40 among the open items, so that a transfer keeping the invoice's own id 1 would
    // show up: the new item must get a higher one.
    addRow(QStringLiteral("OpKopf.DB"), {{"R_ID", 40}, {"R_Nr", "900"}});

    const RechnungOPTransferResult result = TransferMarkedRechnungen(dm());
    EXPECT_EQ(result.transferred, 1);
    EXPECT_EQ(result.refused, 0);
    EXPECT_TRUE(result.error.isEmpty());

    Table item(MandantDataPath, QStringLiteral("OpKopf.DB"));
    item.open();
    ASSERT_TRUE(item.locate(QStringLiteral("R_Nr"), QStringLiteral("1001")));
    // The lines are looked up under this new id below, which shows that their S_Ref was moved
    // along with the header's id.
    const int itemId = item.fieldByName(QStringLiteral("R_ID"))->asInteger();
    EXPECT_GT(itemId, 40);
    // A fresh item is open for its full gross amount, with nothing paid, not settled and no
    // reminders. The tolerance is half a cent.
    EXPECT_NEAR(item.fieldByName(QStringLiteral("O_OffenSumme"))->asFloat(), 119.0, 0.005);
    EXPECT_NEAR(item.fieldByName(QStringLiteral("O_ZahlSumme"))->asFloat(), 0.0, 0.005);
    EXPECT_FALSE(item.fieldByName(QStringLiteral("O_Erledigt"))->asBoolean());
    EXPECT_EQ(item.fieldByName(QStringLiteral("O_Mahnungen"))->asInteger(), 0);
    EXPECT_FALSE(item.fieldByName(QStringLiteral("R_Selected"))->asBoolean());
    EXPECT_EQ(item.fieldByName(QStringLiteral("R_Buchung"))->asInteger(), 1);
    EXPECT_EQ(count(QStringLiteral("OPSatz.db"), QStringLiteral("S_Ref"), itemId), 2);

    EXPECT_EQ(count(QStringLiteral("raliste.db"), QStringLiteral("R_Nr"), QStringLiteral("1001")), 1);
    EXPECT_EQ(count(QStringLiteral("Rechkopf.DB")), 1); // the unbooked one
    EXPECT_EQ(count(QStringLiteral("Rechsatz.db"), QStringLiteral("S_Ref"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("Rechsatz.db"), QStringLiteral("S_Ref"), 2), 2);
    EXPECT_EQ(count(QStringLiteral("Fremdlst.DB"), QStringLiteral("S_Gebucht"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("Fremdlst.DB")), 2);
    // A plain transfer shows no box at this level; the question and the closing report belong to
    // TransferRechnungToOP.
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(RechnungOPTransferTest, ANumberAlreadyListedStaysUnmarked)
{
    addInvoice(1, QStringLiteral("1001"), 1, QDate(2006, 3, 1), true);
    addInvoice(2, QStringLiteral("1002"), 1, QDate(2006, 3, 2), true);
    // The list entry has id 5 and the invoice id 1, so only the shared number 1001 can cause the
    // refusal.
    addRow(QStringLiteral("raliste.db"), {{"R_ID", 5}, {"R_Nr", "1001"}, {"R_Satzart", 0}});

    const RechnungOPTransferResult result = TransferMarkedRechnungen(dm());
    EXPECT_EQ(result.transferred, 1);
    EXPECT_EQ(result.refused, 1);
    EXPECT_EQ(boxes->texts(), QStringList{"Rechnung 1001 wurde bereits an OP übergeben!"});
    // One refusal does not stop the run: 1002 has gone, and 1001 stays behind with its two lines
    // but without its mark, and without an open item.
    EXPECT_EQ(count(QStringLiteral("Rechkopf.DB")), 1);
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(count(QStringLiteral("Rechsatz.db"), QStringLiteral("S_Ref"), 1), 2);
    EXPECT_EQ(count(QStringLiteral("OpKopf.DB"), QStringLiteral("R_Nr"), QStringLiteral("1001")), 0);
}

TEST_F(RechnungOPTransferTest, TheCutOffMarksBookedInvoicesOnly)
{
    const QDate today(2006, 5, 10);
    addInvoice(1, QStringLiteral("1001"), 1, QDate(2006, 3, 1), false);
    addInvoice(2, QStringLiteral("*000002"), 0, QDate(2006, 3, 1), true); // unbooked: never
    // 1 | 16 is 17: the booked bit is still set, so a further bit beside it must not keep the
    // invoice from being marked.
    addInvoice(3, QStringLiteral("1003"), 1 | 16, QDate(2006, 4, 30), false);
    // Starts out marked although the first cut-off lies before it, so the call has to clear old
    // marks as well as set new ones.
    addInvoice(4, QStringLiteral("1004"), 1, QDate(2006, 5, 1), true);
    addInvoice(5, QStringLiteral("1005"), 1, QDate(), false); // counts as dated today
    const struct {
        QDate cutoff;
        int count;
        std::vector<int> markedIds;
    } cases[] = {
        {QDate(2006, 2, 1), 0, {}},
        {QDate(2006, 4, 30), 2, {1, 3}},
        {QDate(2006, 5, 9), 3, {1, 3, 4}},
        {QDate(2006, 5, 10), 4, {1, 3, 4, 5}},
    };
    // The cases share the same rows, so each starts from the marks the previous one left. The
    // cut-off day itself is included: 30 April takes invoice 3 of that date, and the undated
    // invoice 5 joins on 10 May, not on 9 May.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutoff.toString().toStdString());
        EXPECT_EQ(MarkBookedRechnungenUntil(c.cutoff, today), c.count);
        for (int id = 1; id <= 5; ++id)
            EXPECT_EQ(marked(id), std::count(c.markedIds.begin(), c.markedIds.end(), id) == 1) << id;
    }
}

TEST_F(RechnungOPTransferTest, TheTransferAsksAndReports)
{
    addInvoice(1, QStringLiteral("1001"), 1, QDate(2006, 3, 1), true);
    addInvoice(2, QStringLiteral("1002"), 1, QDate(2006, 3, 1), true);
    // No: the marks go, nothing moves.
    boxes->enqueue(MessageAnswer::No);
    // The number passed in is the one the question quotes. After No there is no further box, and
    // both marks are cleared.
    TransferRechnungToOP(2);
    EXPECT_EQ(boxes->texts(),
        QStringList{"Es wurden 2 Datensätze gefunden.\rMöchten Sie diese Rechnung(en) in die OP-Verwaltung "
                    "übergeben?"});
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(count(QStringLiteral("Rechkopf.DB")), 2);

    boxes->clear();
    // With F_AutoSichernOP off, the transfer is expected to ask about a backup. The value is
    // written to the current company row between edit() and post().
    ASSERT_TRUE(dm().TabFirmen->isActive());
    dm().TabFirmen->first();
    dm().TabFirmen->edit();
    dm().TabFirmen->fieldByName(QStringLiteral("F_AutoSichernOP"))->setAsBoolean(false);
    dm().TabFirmen->post();
    // The earlier No removed both marks, so one has to be set again; 1001 stays unmarked and must
    // still be there at the end.
    MarkOnlyRechnung(2);
    // Answers are used in order: Yes to the transfer, No to the backup. The closing report needs
    // none.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
    TransferRechnungToOP(1);
    EXPECT_EQ(boxes->texts(),
        (QStringList{"Es wurden 1 Datensätze gefunden.\rMöchten Sie diese Rechnung(en) in die OP-Verwaltung "
                     "übergeben?",
            "Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\rMöchten Sie jetzt die "
            "Daten "
            "sichern?",
            "Es wurden 1 Rechnungen\rin die OP-Verwaltung überstellt."}));
    EXPECT_EQ(count(QStringLiteral("Rechkopf.DB")), 1);
    EXPECT_EQ(count(QStringLiteral("OpKopf.DB"), QStringLiteral("R_Nr"), QStringLiteral("1002")), 1);
}

TEST_F(RechnungOPTransferTest, AnUnbookedCurrentInvoiceIsRefused)
{
    addInvoice(2, QStringLiteral("*000002"), 0, QDate(2006, 3, 1), false);
    Table header(MandantDataPath, QStringLiteral("Rechkopf.DB"));
    header.open();
    // Works on the row the passed table stands on; the single invoice is that row once the table
    // is open.
    RechnungOPUebergabeAktuell(header);
    EXPECT_EQ(boxes->texts(), QStringList{"Die gewählte Rechnung wurde noch nicht gedruckt!"});
    EXPECT_EQ(count(QStringLiteral("OpKopf.DB")), 0);
    EXPECT_EQ(count(QStringLiteral("Rechkopf.DB")), 1);
}

TEST_F(RechnungOPTransferTest, TheListPeriodMarksEveryKind)
{
    addRow(QStringLiteral("raliste.db"),
        {{"R_ID", 1}, {"R_Nr", "1"}, {"R_Satzart", 0}, {"R_DatumDruck", QDate(2006, 3, 1)}});
    addRow(QStringLiteral("raliste.db"),
        {{"R_ID", 2}, {"R_Nr", "2"}, {"R_Satzart", 2}, {"R_DatumDruck", QDate(2006, 3, 31)}});
    addRow(QStringLiteral("raliste.db"),
        {{"R_ID", 3}, {"R_Nr", "3"}, {"R_Satzart", 3}, {"R_DatumDruck", QDate(2006, 4, 1)},
            {"R_Selected", true}});
    addRow(QStringLiteral("raliste.db"), {{"R_ID", 4}, {"R_Nr", "4"}, {"R_Satzart", 0}});
    // Both ends of the period count, so 1 and 31 March are marked. Row 4 has no date and is taken
    // as 15 March, the third argument, while row 3 of 1 April loses the mark it had: three marked
    // in all.
    MarkRAListePeriod(QDate(2006, 3, 1), QDate(2006, 3, 31), QDate(2006, 3, 15));
    EXPECT_EQ(count(QStringLiteral("raliste.db"), QStringLiteral("R_Selected"), true), 3);
    Table t(MandantDataPath, QStringLiteral("raliste.db"));
    t.open();
    ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), 3));
    EXPECT_FALSE(t.fieldByName(QStringLiteral("R_Selected"))->asBoolean());
}

// The other workstation: "transfer" runs the transfer of the marked invoices; it answers
// "looked" once it has read the first one and goes on when told "go", then answers the moved,
// refused, taken and held counts.
TEST(RechnungOPTransferPeer, Serve)
{
    if (!WorkstationPeer::isPeer())
        GTEST_SKIP() << "runs only as the second workstation of the transfer race";
    ServeWorkstation([](TDataModule1& dm, const QStringList& args) {
        if (args.value(0) != QLatin1String("transfer"))
            return QString();
        // The handler has not returned at this point, so it writes its interim answer itself.
        // std::endl flushes it, as the other side is waiting for that line, and getline then
        // blocks until "go" arrives.
        PauseTransferAfterItsFirstLook([] {
            std::cout << "PEER OK looked" << std::endl;
            std::string go;
            std::getline(std::cin, go);
        });
        const RechnungOPTransferResult r = TransferMarkedRechnungen(dm);
        SetInterruptionHook({});
        // The leading space separates the counts from the OK in front of them: the other side
        // reads "OK 2 0 0 0".
        return QStringLiteral(" %1 %2 %3 %4")
            .arg(r.transferred)
            .arg(r.refused)
            .arg(r.takenElsewhere)
            .arg(r.heldElsewhere.size());
    });
}

// Two transfers at once over the same marked invoices: each has read the first invoice before the
// other moves it. Every invoice becomes one open item and one list entry; the run that comes
// second passes over what the other holds or has moved, and says so.
TEST_F(RechnungOPTransferTest, TwoTransfersAtOnceMoveEachInvoiceOnceAndTellTheSecond)
{
    if (WorkstationPeer::isPeer())
        GTEST_SKIP();
    // A failing ASSERT leaves the test early, and the hook refers to locals of the loop; it must
    // not outlive them.
    auto unhook = qScopeGuard([] { SetInterruptionHook({}); });
    dm().TabFirmen->first();
    dm().TabFirmen->edit();
    dm().TabFirmen->fieldByName(QStringLiteral("F_AutoSichernOP"))->setAsBoolean(false);
    dm().TabFirmen->post();
    const QStringList asked{
        "Es wurden 2 Datensätze gefunden.\rMöchten Sie diese Rechnung(en) in die OP-Verwaltung übergeben?",
        "Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\rMöchten Sie jetzt die Daten "
        "sichern?"};
    const struct {
        const char* name;
        bool otherGoesOnFirst; // the other run finishes while this one stands at its first invoice
        QStringList told;
    } cases[] = {
        {"the other run holds them", false,
            {"Es wurden 0 Rechnungen\rin die OP-Verwaltung überstellt.",
                "Diese Rechnungen sind an einem anderen Arbeitsplatz gesperrt und wurden nicht "
                "überstellt:\r1001, 1002"}},
        {"the other run has moved them", true,
            {"Es wurden 0 Rechnungen\rin die OP-Verwaltung überstellt.",
                "2 der gewählten Rechnungen wurden inzwischen an einem anderen Arbeitsplatz überstellt "
                "oder gelöscht."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int id : {1, 2})
            addInvoice(id, QStringLiteral("100%1").arg(id), 1, QDate(2006, 3, id), true);
        WorkstationPeer peer(home.path(), QStringLiteral("RechnungOPTransferPeer.Serve"));
        ASSERT_EQ(peer.answer(), "READY");
        // From here on the peer stands at its first invoice, read but not yet moved, until it is
        // told "go".
        ASSERT_EQ(peer.ask("transfer"), "OK looked");
        QString otherDone;
        // Here this run's own hook releases the peer. ask() returns with the peer's final counts,
        // so both invoices are gone before this run goes on. In the other case the peer stays
        // paused during the whole call below and is released afterwards.
        if (c.otherGoesOnFirst)
            PauseTransferAfterItsFirstLook([&] { otherDone = peer.ask("go"); });
        boxes->clear();
        boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No});
        TransferRechnungToOP(2);
        SetInterruptionHook({});
        if (!c.otherGoesOnFirst)
            otherDone = peer.ask("go");
        // The peer moves both invoices in either case; only what this run reports differs.
        EXPECT_EQ(otherDone, "OK 2 0 0 0");
        EXPECT_EQ(boxes->texts(), asked + c.told);

        EXPECT_EQ(count(QStringLiteral("Rechkopf.DB")), 0);
        EXPECT_EQ(count(QStringLiteral("Rechsatz.db")), 0);
        EXPECT_EQ(count(QStringLiteral("OpKopf.DB")), 2);
        EXPECT_EQ(count(QStringLiteral("OPSatz.db")), 4);
        for (const char* nr : {"1001", "1002"}) {
            EXPECT_EQ(
                count(QStringLiteral("raliste.db"), QStringLiteral("R_Nr"), QString::fromLatin1(nr)), 1);
            EXPECT_EQ(count(QStringLiteral("OpKopf.DB"), QStringLiteral("R_Nr"), QString::fromLatin1(nr)), 1);
        }
        // The next case uses the numbers 1001 and 1002 again, and entries left in raliste.db would
        // have them refused as already transferred. The two invoice tables are empty by now.
        for (const char* table : {"OpKopf.DB", "OPSatz.db", "raliste.db"}) {
            Table t(MandantDataPath, QString::fromLatin1(table));
            t.open();
            t.emptyTable();
        }
    }
}

} // namespace
