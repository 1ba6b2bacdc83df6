/*
 * Drives the open items window through its controls and handlers and checks what ends up in the
 * tables, the labels and the message boxes. A payment touches three places that the tests follow
 * together: its row in OPZahl.db, the sums and the settled flag of its item in OpKopf.DB, and the
 * customer's K_Rechoffen. An answer must be queued in boxes before the action that asks for it,
 * and boxes is cleared between actions so that a count covers one of them. The tests on a full
 * drive post with F10 and check that a payment and its item's sums are stored together or not at
 * all.
 */
#include "OpostenFixture.h"
#include "accounts/OpostenRules.h"
#include "core/base/Money.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/FaultyDisk.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace
{

class OpostenWindowTest : public OpostenFixture
{
protected:
    // A payment typed into the payment grid's navigator of the window.
    void pay(TF_Oposten& w, double amount)
    {
        auto* nav = w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"));
        ASSERT_NE(nav, nullptr);
        ASSERT_TRUE(nav->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
        // Replaces the proposed open amount; the post that follows also brings the item's sums and
        // the customer's open amount up to date.
        w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->setAsCurrency(amount);
        ASSERT_TRUE(nav->btnClick(DbNavigator::Post)) << boxes->texts().join(u'|').toStdString();
    }
};

} // namespace

TEST_F(OpostenWindowTest, PaymentsRecountItemBalancesAndCustomerOpenAmount)
{
    // An item is settled once nothing is left open, with no tolerance: 118.99 leaves 0.01 and
    // keeps it open, 120.00 leaves -1.00 and settles it. The open column is 119.00 minus the
    // amount.
    const struct {
        const char* name;
        double amount;
        double open;
        bool settled;
    } cases[] = {
        {"full payment", 119.00, 0.00, true},
        {"part payment", 100.00, 19.00, false},
        {"one cent short", 118.99, 0.01, false},
        {"overpayment", 120.00, -1.00, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_Oposten& w = window();
        // A new payment proposes what is open.
        auto* nav = w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"));
        ASSERT_TRUE(nav->btnClick(DbNavigator::Insert));
        EXPECT_NEAR(w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->asFloat(), 119.0, 0.001);
        EXPECT_EQ(w.TabZahlung()->fieldByName(QStringLiteral("OZ_RgNo"))->asString(), QStringLiteral("RG-1"));
        // The trial payment is dropped again, so only the one made by pay() counts below.
        nav->btnClick(DbNavigator::Cancel);
        pay(w, c.amount);
        EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), c.amount, 0.001);
        EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), c.open, 0.001);
        EXPECT_EQ(item("RG-1", "O_Erledigt").toBool(), c.settled);
        // Customer 12 owes RG-2 and what is left of RG-1.
        EXPECT_NEAR(rechOffen(12), 238.0 + c.open, 0.001);
        // Balances carry the opposite sign of what is owed. After the part payment, 19.00 is left:
        // the object stands at -19.00, customer 12 at -257.00 and the firm, with RG-3 of customer
        // 13, at -357.00.
        const TOPSalden s = OPSalden(7, 12);
        EXPECT_NEAR(s.objekt, -c.open, 0.001);
        EXPECT_NEAR(s.kunde, -(238.0 + c.open), 0.001);
        EXPECT_NEAR(s.gesamt, -(238.0 + 100.0 + c.open), 0.001);
        EXPECT_EQ(w.LabelKundeSaldo->text().trimmed(), MoneyToStr(0, s.kunde));
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
        // Back to the unpaid item for the next case.
        w.TabZahlung()->first();
        // Deleting asks first, so the answer has to be waiting before the click.
        boxes->enqueue(MessageAnswer::Ok);
        ASSERT_TRUE(nav->btnClick(DbNavigator::Delete)) << boxes->texts().join(u'|').toStdString();
        window_.reset();
        // Deleting the payment brings the sums back but leaves O_Erledigt set, so the flag is
        // cleared by hand; otherwise the case after a full payment would start on a settled item.
        Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
        t.open();
        t.locate(QStringLiteral("R_Nr"), QStringLiteral("RG-1"));
        t.edit();
        t.fieldByName(QStringLiteral("O_Erledigt"))->setAsBoolean(false);
        t.post();
        // The flag was written through another Table, so the module's own one has to read the row
        // again.
        dm().TabOposten->refresh();
        boxes->clear();
    }
}

TEST_F(OpostenWindowTest, DeletingTheOnlyPaymentKeepsTheItemSettled)
{
    TF_Oposten& w = window();
    pay(w, 119.0);
    auto* nav = w.findChild<DbNavigator*>(QStringLiteral("NavZahlung"));
    boxes->enqueue(MessageAnswer::Ok);
    ASSERT_TRUE(nav->btnClick(DbNavigator::Delete)) << boxes->texts().join(u'|').toStdString();
    // With no payment left the sums are back at 0.00 paid and 119.00 open, yet the settled flag
    // stays. The customer's open amount leaves out settled items, so only the 238.00 of RG-2
    // remain.
    EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), 0.0, 0.001);
    EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), 119.0, 0.001);
    EXPECT_TRUE(item("RG-1", "O_Erledigt").toBool());
    // Settled while short: the remainder counts as waived.
    EXPECT_NEAR(rechOffen(12), 238.0, 0.001);
}

TEST_F(OpostenWindowTest, WaivedRemainderLeavesCustomerObjectAndFirmBalances)
{
    TF_Oposten& w = window();
    pay(w, 100.0);
    EXPECT_NEAR(rechOffen(12), 257.0, 0.001);
    // Ticking the box waives the 19.00 still open: O_OffenSumme keeps them, but the customer's
    // open amount falls from 257.00 to 238.00 and the object's balance to zero.
    w.CheckErledigt->click();
    EXPECT_TRUE(item("RG-1", "O_Erledigt").toBool());
    EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), 19.0, 0.001);
    EXPECT_NEAR(rechOffen(12), 238.0, 0.001);
    const TOPSalden s = OPSalden(7, 12);
    EXPECT_NEAR(s.objekt, 0.0, 0.001);
    EXPECT_NEAR(s.kunde, -238.0, 0.001);
    // What is left for the firm is RG-2 with 238.00 and RG-3 with 100.00.
    EXPECT_NEAR(s.gesamt, -338.0, 0.001);
    EXPECT_EQ(w.LabelObjektSaldo->text().trimmed(), MoneyToStr(0, 0.0));
    EXPECT_EQ(w.LabelGesamtSaldo->text().trimmed(), MoneyToStr(0, -338.0));
    // Opened again through the box, the remainder is owed once more.
    w.CheckErledigt->click();
    EXPECT_FALSE(item("RG-1", "O_Erledigt").toBool());
    EXPECT_NEAR(rechOffen(12), 257.0, 0.001);
}

TEST_F(OpostenWindowTest, KundenRechOffenCountsBookedInvoicesAndCreditNotesLikeTheirBooking)
{
    addRow(QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 40}, {"R_Nr", "RG-40"}, {"R_KundenNr", 12}, {"R_Brutto", 50.0}, {"R_Buchung", 1}});
    addRow(QStringLiteral("Rechkopf.DB"),
        {{"R_ID", 41}, {"R_Nr", "*000041"}, {"R_KundenNr", 12}, {"R_Brutto", 70.0}, {"R_Buchung", 0}});
    addRow(QStringLiteral("GSkopf.DB"),
        {{"R_ID", 42}, {"R_Nr", "GS-1"}, {"R_KundenNr", 12}, {"R_Brutto", 20.0}, {"R_Buchung", 1}});
    // Customer 12 comes to 387.00: 357.00 from the open items, plus 50.00 for RG-40, minus 20.00
    // for the credit note GS-1. The 70.00 of *000041, whose R_Buchung is 0, must not be in it.
    EXPECT_NEAR(KundenRechOffen(12), 119.0 + 238.0 + 50.0 - 20.0, 0.001);
    EXPECT_NEAR(KundenRechOffen(13), 100.0, 0.001);
}

TEST_F(OpostenWindowTest, DeleteOfAnItemWithPaymentsNeedsTheDeleteRight)
{
    TF_Oposten& w = window();
    // Two payments, so that the delete has to remove more than one row along with the item.
    pay(w, 50.0);
    pay(w, 10.0);
    ASSERT_EQ(paymentCount("RG-1"), 2);
    auto* nav = w.findChild<DbNavigator*>(QStringLiteral("Navigator"));
    ASSERT_NE(nav, nullptr);

    // Takes away the delete right alone. The single box expected below is the refusal, and both
    // the item and its payments must still be there.
    CurrentUser.rights[26] = 63 & ~RightDelete;
    boxes->clear();
    nav->btnClick(DbNavigator::Delete);
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(paymentCount("RG-1"), 2);
    EXPECT_TRUE(item("RG-1", "R_ID").isValid());

    CurrentUser.rights[26] = 63;
    boxes->clear();
    // With the right back, the user is asked, and No must leave the item in place.
    boxes->enqueue(MessageAnswer::No);
    nav->btnClick(DbNavigator::Delete);
    EXPECT_TRUE(item("RG-1", "R_ID").isValid());

    boxes->enqueue(MessageAnswer::Yes);
    nav->btnClick(DbNavigator::Delete);
    // item() returns an invalid QVariant once the row is gone. The payments must go with it, and
    // the customer's open amount falls to the 238.00 of RG-2.
    EXPECT_FALSE(item("RG-1", "R_ID").isValid());
    EXPECT_EQ(paymentCount("RG-1"), 0);
    EXPECT_NEAR(rechOffen(12), 238.0, 0.001);
}

TEST_F(OpostenWindowTest, ChangingCommandsNeedTheChangeRight)
{
    // Set before window(), because the read-only payments, the disabled box and the hidden button
    // are checked as soon as the window is open.
    CurrentUser.rights[26] = RightView | RightPrint;
    TF_Oposten& w = window();
    EXPECT_TRUE(w.TabZahlung()->isReadOnly());
    EXPECT_FALSE(w.CheckErledigt->isEnabled());
    EXPECT_FALSE(w.BitBtnRecalc->isVisibleTo(&w));
    // The handlers are called directly, past any disabled or hidden button, so what is tested is
    // the check inside the handler.
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"Ändern", [&] { w.Button1Click(); }},
        {"Mahnen", [&] { w.btnMahnungClick(); }},
        {"Mahnstatus erhöhen", [&] { w.MahnstatusSetzenClick(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        c.run();
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, QStringLiteral("Sie haben keine Berechtigung für diese Funktion."));
        EXPECT_EQ(item("RG-1", "O_Mahnungen").toInt(), 0);
    }
}

TEST_F(OpostenWindowTest, MenuHandlerChecksTheViewRight)
{
    CurrentUser.rights[26] = 0;
    ASSERT_TRUE(HasMenuAction(QStringLiteral("OffenePostenClick")));
    MenuAction(QStringLiteral("OffenePostenClick"))();
    ASSERT_EQ(boxes->count(), 1);
    // The action is registered whatever the rights are; the refusal comes when it runs, and no
    // window may be left behind by it.
    EXPECT_EQ(CurrentOposten(), nullptr);
}

TEST_F(OpostenWindowTest, ErledigenSettlesOnlyStrictlyOlderItems)
{
    // The date of the item the list is on is the cut-off. RG-2 is of 10 February, so RG-1 of 10
    // January is settled, while RG-2 itself and the later RG-3 stay open.
    TF_Oposten& w = window("RG-2");
    boxes->enqueue(MessageAnswer::Yes);
    w.btnErledigenClick();
    EXPECT_TRUE(
        boxes->last().text.startsWith(QStringLiteral("Alle Rechnungen mit Rechnungsdatum vor \r10.02.2026")));
    EXPECT_TRUE(item("RG-1", "O_Erledigt").toBool());
    // Settling this way also counts the item as paid in full, unlike the check box, which leaves
    // the remainder in O_OffenSumme.
    EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), 119.0, 0.001);
    EXPECT_FALSE(item("RG-2", "O_Erledigt").toBool());
    EXPECT_FALSE(item("RG-3", "O_Erledigt").toBool());
    EXPECT_NEAR(rechOffen(12), 238.0, 0.001);
}

TEST_F(OpostenWindowTest, FiltersShowTheirRowsAndCaption)
{
    TF_Oposten& w = window("RG-2");
    // The quote in no'rd must be taken as plain text: the search runs, finds nothing and shows up
    // unchanged in the caption.
    const struct {
        int kind;
        const char* search;
        int rows;
        const char* caption;
    } cases[] = {
        {OPFilterKunde, "", 2, "[Kunde 12]"},
        {OPFilterObjekt, "", 1, "[Objekt 8]"},
        {OPFilterMonth, "", 1, "[Monat 2/2026]"},
        {OPFilterOpen, "", 3, "[Offene]"},
        {OPFilterSearch, "no'rd", 0, "[Suche: no'rd]"},
        {OPFilterAll, "", 3, "[Alle]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Customer, object and month are taken from the row the list is on, so it is put back on
        // RG-2 before the next filter. That works while the filter before still shows RG-2; the
        // search with no rows therefore comes next to last, followed by the filter for all items,
        // which needs no current row.
        dm().TabOposten->locate(QStringLiteral("R_Nr"), QStringLiteral("RG-2"));
        w.ApplyFilter(c.kind, QString::fromLatin1(c.search));
        EXPECT_EQ(dm().TabOposten->recordCount(), c.rows);
        EXPECT_EQ(w.reportCaption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w.GroupKtoAusz->isVisibleTo(&w), c.kind == OPFilterObjekt || c.kind == OPFilterKunde);
    }
}

TEST_F(OpostenWindowTest, DetailPanelShowsDueDateAndTermsOfTheRowTheListIsOn)
{
    const struct {
        const char* nr;
        QVariant due;
        double skonto;
        // Differs from netDays in all three rows, so a label showing the net days in place of the
        // discount days would fail.
        int days; // of the discount
        int netDays;
        const char* dueText;
        const char* skontoText;
    } rows[] = {
        {"RG-1", QDate(2026, 1, 24), 2.0, 10, 30, "24.01.2026", "2"},
        {"RG-2", QVariant(), 0.0, 0, 14, "", "0"},
        {"RG-3", QDate(2026, 4, 30), 3.5, 7, 60, "30.04.2026", "3,5"},
    };
    {
        // The terms are written before the window opens, and the block ends this Table's life
        // first.
        Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
        t.open();
        for (const auto& r : rows) {
            ASSERT_TRUE(t.locate(QStringLiteral("R_Nr"), QString::fromLatin1(r.nr)));
            t.edit();
            t.fieldByName(QStringLiteral("R_FaelligDatum"))->setValue(r.due);
            t.fieldByName(QStringLiteral("R_ZahlBedSkonto"))->setAsFloat(r.skonto);
            t.fieldByName(QStringLiteral("R_ZahlBedTage"))->setAsInteger(r.days);
            t.fieldByName(QStringLiteral("R_ZahlBedNettoTage"))->setAsInteger(r.netDays);
            t.post();
        }
    }
    TF_Oposten& w = window();
    QApplication::setActiveWindow(&w);
    w.GridOposten->setFocus();
    // window() leaves the list on RG-1; one Down key per further row then leads to RG-2 and RG-3,
    // so the order of rows must match that of the list.
    for (int i = 0; i < 3; ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.nr);
        if (i > 0)
            QTest::keyClick(w.GridOposten, Qt::Key_Down);
        ASSERT_EQ(dm().TabOposten->fieldByName(QStringLiteral("R_Nr"))->asString(), QLatin1String(r.nr));
        // A hidden label yields a text that no row expects. Without that, a hidden due date would
        // pass for RG-2, whose due date is empty.
        const auto shown = [&w](const char* name) {
            auto* label = w.findChild<QLabel*>(QLatin1String(name));
            EXPECT_NE(label, nullptr) << name;
            return label && label->isVisibleTo(&w) ? label->text().trimmed() : QStringLiteral("<hidden>");
        };
        EXPECT_EQ(shown("DBTextFaelligDatum"), QLatin1String(r.dueText));
        EXPECT_EQ(shown("DBTextSkonto"), QLatin1String(r.skontoText));
        EXPECT_EQ(shown("DBTextSkontoTage"), QString::number(r.days));
    }
    // Each under its caption.
    for (const char* caption : {"Fällig am", "Skonto %", "Skonto Tage"}) {
        const QList<QLabel*> labels = w.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [caption](QLabel* l) {
            return l->text() == QString::fromUtf8(caption) && l->isVisible();
        })) << caption;
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// "+" of the payments proposes the open amount and leaves the keyboard in it: the amount typed
// over it is what is stored.
TEST_F(OpostenWindowTest, NewPaymentTakesTheTypedAmount)
{
    TF_Oposten& w = window();
    clickNewPayment(w);
    // An ASSERT in a helper ends only the helper, so the test has to stop by itself.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(w.GridZahlung->selectedFieldName(), QStringLiteral("OZ_Betrag"));
    // The focus may be on the grid or on a child of it, such as an editor inside the cell; both
    // count as being in the grid.
    ASSERT_TRUE(Focused() == w.GridZahlung || w.GridZahlung->isAncestorOf(Focused()));
    // The digits must replace the proposed 119.00 and not be added to it, which the stored 50.00
    // and the remaining 69.00 show.
    TypeFocused(QStringLiteral("50"));
    PressFocused(Qt::Key_Return);
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(paymentCount("RG-1"), 1);
    EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), 50.0, 0.001);
    EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), 69.0, 0.001);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

namespace
{

class OpostenFullDriveTest : public OpostenFixture
{
protected:
    void SetUp() override
    {
        // Installed before the tables are set up and opened, so that the faulty disk is already in
        // place for them.
        InstallFaultyDisk();
        OpostenFixture::SetUp();
    }

    // "+" on the payments of RG-1 and the amount typed over the proposal.
    void typePayment(TF_Oposten& w, const char* amount)
    {
        clickNewPayment(w);
        if (HasFatalFailure())
            return;
        TypeFocused(QString::fromLatin1(amount));
        PressFocused(Qt::Key_Return);
    }

    // The refused F10 left the payment as typed and stored nothing of it.
    void expectKeptAndNothingStored(TF_Oposten& w, long long room)
    {
        // One box per F10: a second message about the same refusal would fail here.
        ASSERT_EQ(boxes->count(), 1) << room << ": " << boxes->texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes->texts().first().contains(QStringLiteral("kein Platz")))
            << room << ": " << boxes->texts().first().toStdString();
        ASSERT_EQ(w.TabZahlung()->state(), dsInsert) << room;
        // The field is read from the window's own table, still in insert state, while the checks
        // after it open the tables anew and so see what was stored.
        EXPECT_NEAR(w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->asCurrency(), 50.0, 0.001);
        EXPECT_EQ(paymentCount("RG-1"), 0) << room;
        EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), 119.0, 0.001) << room;
    }

    // F10 on a drive with 512 bytes more room each time, each refusal checked, until the payment
    // is stored; the most room a refusal had (-1 for none), or the last one checked on a failure.
    long long retryUntilStored(TF_Oposten& w)
    {
        long long refusedAt = -1;
        // Starts with no room at all and gives up after 1 MiB, at most 2049 tries. If the payment
        // is still refused then, the callers notice it by the missing row.
        for (long long room = 0; room <= 1 << 20; room += 512) {
            boxes->clear();
            {
                // The limit covers the key press alone; the checks after this block read the
                // tables without it.
                const ScopedDriveRoom drive(room);
                PressFocused(Qt::Key_F10);
            }
            // No box is taken as success here; whether the payment is really stored is for the
            // caller to check.
            if (boxes->count() == 0)
                break;
            expectKeptAndNothingStored(w, room);
            refusedAt = room;
            // Stops at the first failed check, since the same failure could otherwise be reported
            // for every further step of room.
            if (HasFailure())
                break;
        }
        boxes->clear();
        return refusedAt;
    }
};

} // namespace

// A payment and its item's new sums are one write. Whichever step of it the drive fills up at, F10
// is refused in one box, nothing is stored and the payment stays as typed: F10 with a little more
// room tries it again, until it is stored once.
TEST_F(OpostenFullDriveTest, ARefusedPaymentStaysTypedForTheNextF10)
{
    TF_Oposten& w = window();
    typePayment(w, "50");
    const long long refusedAt = retryUntilStored(w);
    if (HasFailure())
        return;
    EXPECT_GE(refusedAt, 512); // refused more than once
    EXPECT_EQ(w.TabZahlung()->state(), dsBrowse);
    // However often F10 was refused before, the payment must exist once and count once in the
    // sums: 50.00 paid, 69.00 open.
    EXPECT_EQ(paymentCount("RG-1"), 1);
    EXPECT_NEAR(item("RG-1", "O_ZahlSumme").toDouble(), 50.0, 0.001);
    EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), 69.0, 0.001);
}

// X on the window with a payment the drive refused closes it in one box that names what was not
// stored; nothing of the payment is stored.
TEST_F(OpostenFullDriveTest, XLeavesAWindowWithARefusedPayment)
{
    // The most room a refused payment found: the payment written, its item's sums not.
    long long room = 0;
    {
        // A first run finds the room at which the payment is only just refused, then removes the
        // stored payment so that both cases below start with RG-1 unpaid.
        TF_Oposten& w = window();
        typePayment(w, "50");
        room = retryUntilStored(w);
        if (HasFailure())
            return;
        // Still -1 if F10 was not refused even once, which would leave nothing to test below.
        ASSERT_GE(room, 0);
        ASSERT_EQ(paymentCount("RG-1"), 1);
        w.TabZahlung()->first();
        w.TabZahlung()->deleteRecord();
        ASSERT_EQ(paymentCount("RG-1"), 0);
        window_.reset();
    }
    for (const bool refusedFirst : {true, false}) {
        SCOPED_TRACE(refusedFirst ? "F10 refused, then X" : "X at once");
        TF_Oposten& w = window();
        // Becomes null if closing destroys the window, so the visibility check below does not
        // touch a dead object.
        QPointer<TF_Oposten> alive = &w;
        typePayment(w, "50");
        boxes->clear();
        // Unlike in retryUntilStored(), the limit lasts to the end of the loop body, so closing
        // the window meets the full drive too.
        const ScopedDriveRoom drive(room);
        if (refusedFirst) {
            PressFocused(Qt::Key_F10);
            expectKeptAndNothingStored(w, room);
            // Drops the box of the refused F10, so that the count below covers closing alone.
            boxes->clear();
        }
        w.close();
        QApplication::processEvents();
        EXPECT_FALSE(alive && alive->isVisible());
        ASSERT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
        EXPECT_TRUE(boxes->texts().first().contains(QStringLiteral("nicht gespeichert")))
            << boxes->texts().first().toStdString();
        EXPECT_EQ(paymentCount("RG-1"), 0);
        EXPECT_NEAR(item("RG-1", "O_OffenSumme").toDouble(), 119.0, 0.001);
        window_.reset();
        boxes->clear();
    }
}
