/*
 * Drives the open payables window through its controls and checks what reaches the tables:
 * payments and their booking into payable and supplier, filters, rights, printing, the archive
 * move and record locks. The window tests change data through the data module's shared tables and
 * read it back through separate ones. Where printing or the move would leave the window, a test
 * puts a lambda into the global hook and records the call. Message boxes are collected in boxes,
 * so a count of 0 means an action ran without complaint, and an answer has to be queued before the
 * action that asks for it.
 */
#include "OpERFixture.h"
#include "accounts/Auslag.h"
#include "accounts/AuslagMove.h"
#include "accounts/OpenItemArchivePayments.h"
#include "accounts/payables/OpERRules.h"
#include "core/base/DateValue.h"
#include "core/base/Money.h"
#include "core/documents/ReportSource.h"
#include "core/startup/Hooks.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/source/DbAction.h"
#include "printforms/frame/ReportEntries.h"
#include "printforms/registry/SelForm.h"
#include "shell/dialogs/Kalender.h"
#include "support/ControlRoads.h"
#include "support/HookRestore.h"
#include "support/ModalScript.h"
#include "support/TwoSessions.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace
{

// The constant is there for its initializer, which registers the restore before the tests run. The
// invoice copy test stores a lambda that captures its own locals, and that must not stay in
// ReportEntries() after the test ends.
const bool kOpERReportHooksRestored = RestoreAfterEachTest(ReportEntries());

class OpERTest : public OpERFixture
{
protected:
    DbNavigator* payNav(TF_OpER& w) { return w.findChild<DbNavigator*>(QStringLiteral("NavZahlung")); }

    // A payment typed into the payment grid's navigator of the window.
    void pay(TF_OpER& w, double amount)
    {
        DbNavigator* nav = payNav(w);
        ASSERT_NE(nav, nullptr);
        // An ASSERT in a helper leaves the helper alone; the calling test runs on, and its own
        // expectations then fail as well.
        ASSERT_TRUE(nav->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
        w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->setAsCurrency(amount);
        ASSERT_TRUE(nav->btnClick(DbNavigator::Post)) << boxes->texts().join(u'|').toStdString();
    }

    // The stored amount of the current payment changed and posted.
    void change(TF_OpER& w, double amount)
    {
        // Works on the payment that is current in the table, which after pay() is the one just
        // posted.
        w.TabZahlung()->edit();
        w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->setAsCurrency(amount);
        ASSERT_TRUE(payNav(w)->btnClick(DbNavigator::Post)) << boxes->texts().join(u'|').toStdString();
    }

    // "+" of the payments clicked with the list holding the keyboard, the amount typed, not saved.
    void beginPayment(TF_OpER& w, const QString& amount)
    {
        // setFocus takes effect at once only in the active window, so the window is activated
        // first.
        QApplication::setActiveWindow(&w);
        w.GridOpER->setFocus();
        QTest::mouseClick(payNav(w)->button(DbNavigator::Insert), Qt::LeftButton);
        ASSERT_EQ(w.TabZahlung()->state(), dsInsert) << boxes->texts().join(u'|').toStdString();
        // The keys go to whatever holds the focus. Had "+" left it in the list, the amount would
        // be typed there and not into the payment.
        TypeFocused(amount);
        PressFocused(Qt::Key_Return);
    }

    static qint64 payableRow(const char* nr)
    {
        Table t(MandantDataPath, QStringLiteral("OERkopf.DB"));
        t.open();
        // The row id is what the lock manager takes to lock a single record; -1 stands for a
        // payable that is not in the table.
        return t.locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)) ? t.rowId() : -1;
    }

    void deletePayment(TF_OpER& w)
    {
        // The delete asks first, so its answer has to be waiting before the click.
        boxes->enqueue(MessageAnswer::Ok);
        ASSERT_TRUE(payNav(w)->btnClick(DbNavigator::Delete)) << boxes->texts().join(u'|').toStdString();
    }
};

} // namespace

TEST_F(OpERTest, PaymentsBookPaidAndOpenAmountsAndSettleBelowOneCent)
{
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
        TF_OpER& w = window();
        // A new payment proposes what is open and has booked nothing yet.
        DbNavigator* nav = payNav(w);
        ASSERT_TRUE(nav->btnClick(DbNavigator::Insert));
        // From the second case on, the proposal of 119.00 also shows that the case before was
        // fully taken back.
        EXPECT_NEAR(w.TabZahlung()->fieldByName(QStringLiteral("OZ_Betrag"))->asFloat(), 119.0, 0.001);
        EXPECT_NEAR(w.TabZahlung()->fieldByName(QStringLiteral("OZ_OldBetrag"))->asFloat(), 0.0, 0.001);
        EXPECT_EQ(w.TabZahlung()->fieldByName(QStringLiteral("OZ_RgNo"))->asString(), QStringLiteral("ER-1"));
        nav->btnClick(DbNavigator::Cancel);
        pay(w, c.amount);
        EXPECT_NEAR(payable("ER-1", "O_ZahlSumme").toDouble(), c.amount, 0.001);
        EXPECT_NEAR(payable("ER-1", "O_OffenSumme").toDouble(), c.open, 0.001);
        EXPECT_EQ(payable("ER-1", "O_Erledigt").toBool(), c.settled);
        EXPECT_EQ(w.CheckErledigt->isChecked(), c.settled);
        // Supplier 70 is owed ER-2 and what is left of ER-1.
        EXPECT_NEAR(rechOffen(70), 238.0 + c.open, 0.001);
        EXPECT_NEAR(rechOffen(80), 0.0, 0.001); // untouched: no payment of supplier 80 was booked
        // The balances are negative for money owed, the reverse of K_Rechoffen. After the part
        // payment of 100.00 supplier 70 stands at -(238 + 19) = -257.00 and the total at -357.00.
        // The total contains the 100.00 of ER-3 although K_Rechoffen of supplier 80 still reads
        // 0.0.
        const TERSalden s = ERSalden(70);
        EXPECT_NEAR(s.lieferant, -(238.0 + c.open), 0.001);
        EXPECT_NEAR(s.gesamt, -(238.0 + 100.0 + c.open), 0.001);
        // This label pads its amount to 17 characters on the left, so the padding is part of the
        // comparison.
        EXPECT_EQ(w.LabelLieferantSaldo->text(), MoneyToStr(0, s.lieferant).rightJustified(17));
        EXPECT_EQ(w.LabelGesamtSaldo->text().trimmed(), MoneyToStr(0, s.gesamt));
        EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
        // Back to the unpaid payable for the next case.
        deletePayment(w);
        window_.reset();
        // Deleting the payment gives the amounts back but leaves O_Erledigt set, so the flag is
        // cleared by hand; otherwise the next case would begin with a settled payable.
        Table t(MandantDataPath, QStringLiteral("OERkopf.DB"));
        t.open();
        t.locate(QStringLiteral("R_Nr"), QStringLiteral("ER-1"));
        t.edit();
        t.fieldByName(QStringLiteral("O_Erledigt"))->setAsBoolean(false);
        t.post();
        // The flag was changed through a separate table, so the shared one has to read the row
        // again.
        dm().TabOErKopf->refresh();
        boxes->clear();
    }
}

// OZ_OldBetrag holds what a payment has already booked, and a post books the amount less that.
// Changing 100.00 to 80.00 books -20.00, which gives 80.00 paid and 39.00 open; booking the full
// 80.00 again would give 180.00. The second payment of 39.00 then completes 119.00.
TEST_F(OpERTest, ChangedAndDeletedPaymentsBookOnlyTheirDifference)
{
    TF_OpER& w = window();
    pay(w, 100.0);
    EXPECT_NEAR(w.TabZahlung()->fieldByName(QStringLiteral("OZ_OldBetrag"))->asFloat(), 100.0, 0.001);
    change(w, 80.0);
    EXPECT_NEAR(payable("ER-1", "O_ZahlSumme").toDouble(), 80.0, 0.001);
    EXPECT_NEAR(payable("ER-1", "O_OffenSumme").toDouble(), 39.0, 0.001);
    EXPECT_NEAR(w.TabZahlung()->fieldByName(QStringLiteral("OZ_OldBetrag"))->asFloat(), 80.0, 0.001);
    pay(w, 39.0);
    EXPECT_TRUE(payable("ER-1", "O_Erledigt").toBool());
    EXPECT_NEAR(rechOffen(70), 238.0, 0.001);

    // Deleting every payment takes their amounts back; the payable stays settled.
    w.TabZahlung()->first();
    deletePayment(w);
    w.TabZahlung()->first();
    deletePayment(w);
    EXPECT_EQ(paymentCount("ER-1"), 0);
    EXPECT_NEAR(payable("ER-1", "O_ZahlSumme").toDouble(), 0.0, 0.001);
    EXPECT_NEAR(payable("ER-1", "O_OffenSumme").toDouble(), 119.0, 0.001);
    EXPECT_TRUE(payable("ER-1", "O_Erledigt").toBool());
    // With both payments gone supplier 70 is owed 119.00 + 238.00 = 357.00 again, although ER-1 is
    // still flagged as settled.
    EXPECT_NEAR(rechOffen(70), 357.0, 0.001);
    EXPECT_NEAR(ERSalden(70).lieferant, -357.0, 0.001);
}

TEST_F(OpERTest, RechnenRepairsTheHeadersButLeavesTheBookedAmountsOfPayments)
{
    // A payment whose header booking was lost, with a booked amount that disagrees.
    addRow(QStringLiteral("ERZahl.db"),
        {{"OZ_ID", 1}, {"OZ_RgNo", "ER-2"}, {"OZ_Datum", QDate(2026, 4, 10)}, {"OZ_Betrag", 238.0},
            {"OZ_OldBetrag", 200.0}});
    // This number differs from ER-2 in case alone and must stay out of its sum: 238.00 is
    // expected, not 243.00.
    addRow(QStringLiteral("ERZahl.db"),
        {{"OZ_ID", 2}, {"OZ_RgNo", "er-2"}, {"OZ_Datum", QDate(2026, 4, 10)}, {"OZ_Betrag", 5.0},
            {"OZ_OldBetrag", 5.0}});
    EXPECT_NEAR(SumERZahlungen(QStringLiteral("ER-2")), 238.0, 0.001);
    TF_OpER& w = window("ER-2");
    // Under "Offene Rechnungen" the repaired ER-2 leaves the view; ER-3 after it is still recounted.
    w.ApplyFilter(OpERFilterOpen);
    w.BitBtnRecalc->click();
    EXPECT_NEAR(payable("ER-2", "O_ZahlSumme").toDouble(), 238.0, 0.001);
    EXPECT_NEAR(payable("ER-2", "O_OffenSumme").toDouble(), 0.0, 0.001);
    EXPECT_TRUE(payable("ER-2", "O_Erledigt").toBool());
    EXPECT_NEAR(payable("ER-1", "O_OffenSumme").toDouble(), 119.0, 0.001);
    EXPECT_FALSE(payable("ER-1", "O_Erledigt").toBool());
    // The recount adds up OZ_Betrag and leaves OZ_OldBetrag as it finds it, so the payable gets
    // 238.00 while the payment keeps its 200.00.
    EXPECT_NEAR(stored(MandantDataPath, QStringLiteral("ERZahl.db"), "OZ_ID", 1, "OZ_OldBetrag").toDouble(),
        200.0, 0.001);
    EXPECT_NEAR(rechOffen(70), 119.0, 0.001);
    // The fixture writes no K_Rechoffen for supplier 80, so 100.00 here can come from the recount
    // alone and shows that it got as far as ER-3.
    EXPECT_NEAR(rechOffen(80), 100.0, 0.001);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

TEST_F(OpERTest, FiltersShowTheirRowsAndCaption)
{
    TF_OpER& w = window("ER-1");
    // Supplier 70 has ER-1 and ER-2, March 2026 has ER-1 and ER-3, and nothing is settled yet. The
    // kind 7 matches none of the named filters tested here and falls back to the full list.
    const struct {
        int kind;
        int rows;
        const char* caption;
    } cases[] = {
        {OpERFilterLieferant, 2, "[Kunde 70]"},
        {OpERFilterMonth, 2, "[Monat 3/2026]"},
        {OpERFilterOpen, 3, "[Offene]"},
        {OpERFilterSettled, 0, "[Erledigte]"},
        {7, 3, "[Alle]"},
        {OpERFilterAll, 3, "[Alle]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // The supplier and month filters take their value from the current row, so ER-1 has to be
        // current before ApplyFilter. The locate still runs under the filter of the previous case.
        // It finds nothing in the empty settled view, but the two cases after that one need no
        // current row.
        dm().TabOErKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("ER-1"));
        w.ApplyFilter(c.kind);
        EXPECT_EQ(dm().TabOErKopf->recordCount(), c.rows);
        EXPECT_EQ(w.filter().caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(w.GroupKtoAusz->isVisibleTo(&w), c.kind == OpERFilterLieferant);
        EXPECT_EQ(w.sbtnAuslag->isEnabled(), c.kind == OpERFilterSettled);
    }
}

TEST_F(OpERTest, RightsOfTheWindowAndTheMenuHandler)
{
    // Without the view right the handler refuses before anything opens.
    CurrentUser.rights[28] = 0;
    // The action is called straight from the registry in the next line, so the test stops here if
    // it is not registered.
    ASSERT_TRUE(HasMenuAction(QStringLiteral("OPERClick")));
    MenuAction(QStringLiteral("OPERClick"))();
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(CurrentOpER(), nullptr);
    boxes->clear();

    // Viewing only: payments read-only, no settling, no recount, no printing, no move.
    CurrentUser.rights[28] = RightView;
    TF_OpER& w = window();
    EXPECT_TRUE(w.TabZahlung()->isReadOnly());
    EXPECT_FALSE(w.CheckErledigt->isEnabled());
    // isVisibleTo asks whether the control itself was hidden, independent of whether the window is
    // on screen.
    EXPECT_FALSE(w.BitBtnRecalc->isVisibleTo(&w));
    for (QPushButton* b : {w.sbtnOPListPrint, w.sbtnZahlPrint, w.sbtnKtoPrint, w.sbtnRechPrint})
        EXPECT_FALSE(b->isVisibleTo(&w)) << b->objectName().toStdString();
    EXPECT_TRUE(w.sbtnOPListPreview->isVisibleTo(&w));
    w.ApplyFilter(OpERFilterSettled);
    // The settled filter would enable this button for a user with full rights, so here it is the
    // missing right that keeps it off.
    EXPECT_FALSE(w.sbtnAuslag->isEnabled());
    // ER-1 is not settled and so not in the settled view; the full list is needed to make it
    // current for the calls below.
    w.ApplyFilter(OpERFilterAll);
    dm().TabOErKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("ER-1"));
    // A change the controls would not offer is refused all the same.
    EXPECT_THROW(SetPayableSettled(*dm().TabOErKopf, true), EDatabaseError);
    EXPECT_THROW(RecountOpenPayables(dm(), *dm().TabOErKopf), EDatabaseError);
    EXPECT_FALSE(payable("ER-1", "O_Erledigt").toBool());
    // The hidden button cannot be clicked, so its handler is called directly. Unlike
    // RecountOpenPayables, which throws, it has to return without an exception or a message.
    w.BitBtnRecalcClick();
    EXPECT_EQ(boxes->count(), 0);
}

// Settling by hand changes the flag and not the amounts: ER-3 keeps its 100.00 open while it is
// ticked.
TEST_F(OpERTest, ErledigtTicksAndUnticksTheCurrentPayable)
{
    TF_OpER& w = window("ER-3");
    w.CheckErledigt->click();
    EXPECT_TRUE(payable("ER-3", "O_Erledigt").toBool());
    EXPECT_NEAR(payable("ER-3", "O_OffenSumme").toDouble(), 100.0, 0.001);
    w.CheckErledigt->click();
    EXPECT_FALSE(payable("ER-3", "O_Erledigt").toBool());
}

TEST_F(OpERTest, StatementPrintsOnlyUnderTheSupplierFilter)
{
    TF_OpER& w = window();
    bool chooserShown = false;
    // A chooser that comes up is noted and closed, so the test never waits on it.
    QTimer guard;
    // The chooser runs its own event loop inside PrintList, and the timer fires in that loop. The
    // timer is declared after chooserShown, so it is gone before the variable its lambda refers
    // to.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* chooser = qobject_cast<TF_SelForm*>(top); chooser && chooser->isVisible()) {
                chooserShown = true;
                chooser->reject();
            }
    });
    guard.start(20);
    w.PrintList(44000, true);
    // The same call under the full list must bring up no chooser, which ties the later success to
    // the supplier filter.
    EXPECT_FALSE(chooserShown);
    w.ApplyFilter(OpERFilterLieferant);
    w.PrintList(44000, true);
    EXPECT_TRUE(chooserShown);
}

// ER-1 is paid in full and so settled, ER-3 has 40.00 of its 100.00 paid and stays open. The move
// under the settled filter has to take ER-1 to the archive folder, delete its payment and leave
// ER-3 as it was.
TEST_F(OpERTest, AuslagernMovesTheSettledPayablesAndDeletesTheirPayments)
{
    TF_OpER& w = window("ER-1");
    pay(w, 119.0);
    dm().TabOErKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("ER-3"));
    pay(w, 40.0);
    ASSERT_TRUE(payable("ER-1", "O_Erledigt").toBool());
    QStringList moved;
    // The hook has to be set before the click. The window hands over just the four table names,
    // and the lambda runs the real move with the marking that belongs to it.
    AppHooks().accounts.StartAuslagerung
        = [&](const QString& sh, const QString& sl, const QString& th, const QString& tl) {
              moved << sh << sl << th << tl;
              const AuslagRunResult r = RunAuslagerung({sh, sl, th, tl}, {}, AuslagPrepared::marking());
              EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
              EXPECT_EQ(r.moved, 1);
          };
    w.ApplyFilter(OpERFilterSettled);
    ASSERT_TRUE(w.sbtnAuslag->isEnabled());
    w.sbtnAuslag->click();
    // The names come as source header, source lines, target header, target lines. A second call of
    // the hook would add four more and fail here too.
    EXPECT_EQ(moved,
        (QStringList{QStringLiteral("OERkopf.DB"), QStringLiteral("OERsatz.db"), QStringLiteral("ERkopf.DB"),
            QStringLiteral("ERsatz.db")}));
    EXPECT_FALSE(payable("ER-1", "R_ID").isValid());
    EXPECT_EQ(paymentCount("ER-1"), 0);
    EXPECT_TRUE(stored(MandantAblgPath, QStringLiteral("ERkopf.DB"), "R_Nr", QStringLiteral("ER-1"), "R_ID")
                    .isValid());
    // The open payable stays with its payment, unmarked.
    EXPECT_EQ(paymentCount("ER-3"), 1);
    EXPECT_FALSE(payable("ER-3", "R_Selected").toBool());
    EXPECT_FALSE(
        stored(MandantDataPath, QStringLiteral("ERZahl.db"), "OZ_RgNo", QStringLiteral("ER-3"), "OZ_Selected")
            .toBool());
    // The settled filter is still on, and with ER-1 gone nothing is left in its view.
    EXPECT_EQ(dm().TabOErKopf->recordCount(), 0);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// The move itself checks each marked payable as stored, also where it is called without the window:
// one paid since the marking stays with its payments, told why; the others go.
TEST_F(OpERTest, AMovePaidSinceTheMarkingKeepsThePayable)
{
    TF_OpER& w = window("ER-1");
    pay(w, 119.0);
    dm().TabOErKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("ER-3"));
    pay(w, 40.0);
    ASSERT_TRUE(dm().TabOErKopf->locate(QStringLiteral("R_Nr"), QStringLiteral("ER-3")));
    // ER-3 is settled by hand with 60.00 still open. The flag decides what is moved, so there are
    // two candidates: ER-1, which will be paid again, and ER-3, which will not.
    SetPayableSettled(*dm().TabOErKopf, true);
    AuslagRunResult r;
    AppHooks().accounts.StartAuslagerung
        = [&](const QString& sh, const QString& sl, const QString& th, const QString& tl) {
              // Marked apart from the move, then another workstation pays ER-1 once more.
              const AuslagMarking marking = AuslagPrepared::marking();
              marking.mark({});
              addRow(QStringLiteral("ERZahl.db"),
                  {{"OZ_ID", 900}, {"OZ_RgNo", "ER-1"}, {"OZ_Datum", QDate(2026, 4, 2)}, {"OZ_Betrag", 1.0}});
              // The marking has already been done above, so the move gets an empty mark step and
              // just the finish step. Marking again here would happen after the late payment, and
              // there would be no change left to notice.
              r = RunAuslagerung({sh, sl, th, tl}, {}, {{}, marking.finish});
          };
    w.ApplyFilter(OpERFilterSettled);
    w.sbtnAuslag->click();
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.moved, 1);
    // A payable left behind is reported by number and reason in left, not as an error of the run,
    // and the other one is still moved.
    EXPECT_EQ(r.left, QStringList{QStringLiteral("ER-1: ") + PaymentsChangedSinceMarkingText()});
    EXPECT_TRUE(payable("ER-1", "R_ID").isValid());
    // Both the 119.00 from the window and the late 1.00 must still be there.
    EXPECT_EQ(paymentCount("ER-1"), 2);
    EXPECT_FALSE(payable("ER-3", "R_ID").isValid());
    EXPECT_EQ(paymentCount("ER-3"), 0);
}

TEST_F(OpERTest, AnErrorOfTheMoveStillRemovesTheMarks)
{
    TF_OpER& w = window("ER-1");
    pay(w, 119.0);
    // The hook fails in place of the move, so the window's own handling of the error is what is
    // tested.
    AppHooks().accounts.StartAuslagerung
        = [](const QString&, const QString&, const QString&, const QString&) {
              throw EDatabaseError(QStringLiteral("kaputt"));
          };
    w.ApplyFilter(OpERFilterSettled);
    w.sbtnAuslag->click();
    // The exception must end in a single message box and not escape from the click; payable and
    // payment stay where they are, unmarked.
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("kaputt")));
    EXPECT_TRUE(payable("ER-1", "R_ID").isValid());
    EXPECT_FALSE(payable("ER-1", "R_Selected").toBool());
    EXPECT_EQ(paymentCount("ER-1"), 1);
}

// A settled row is green even when its date is long past. Otherwise only the open amount cell is
// coloured, by days overdue: none on the due date itself, the first colour for 1 to 13 days, the
// second for 14 to 27, red from 28. With 31 May as today, a date of 17 May gets the second colour
// and 3 May gets red. A missing due date counts as red, and an invalid QColor means no colour.
TEST(OpERColors, SettledRowsAndOverdueOpenAmounts)
{
    const QDate today(2026, 5, 31);
    const struct {
        bool settled;
        QDate due;
        bool openCell;
        QColor color;
    } cases[] = {
        {true, today.addDays(-40), false, QColor(0x66, 0xEE, 0x66)},
        {false, today, true, QColor()},
        {false, today.addDays(5), true, QColor()},
        {false, today.addDays(-1), true, QColor(0xFF, 0xA7, 0x4F)},
        {false, today.addDays(-13), true, QColor(0xFF, 0xA7, 0x4F)},
        {false, today.addDays(-14), true, QColor(0xFF, 0x77, 0xAA)},
        {false, today.addDays(-27), true, QColor(0xFF, 0x77, 0xAA)},
        {false, today.addDays(-28), true, QColor(0xFF, 0x00, 0x00)},
        {false, QDate(), true, QColor(0xFF, 0x00, 0x00)},
        {false, today.addDays(-40), false, QColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.due.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(PayableCellColor(c.settled, c.due, today, c.openCell), c.color);
    }
}

// The form number stored in the payable picks the layout: 57003 has to lead to a file ending in
// ORM57003.QFD.
TEST_F(OpERTest, InvoiceCopyPrintsFromTheOpenPayablesWithTheStoredVariant)
{
    Table row(MandantDataPath, QStringLiteral("OERkopf.DB"));
    row.open();
    ASSERT_TRUE(row.locate(QStringLiteral("R_Nr"), QStringLiteral("ER-2")));
    row.edit();
    row.fieldByName(QStringLiteral("R_PrintFormNo"))->setAsInteger(57003);
    row.post();
    TF_OpER& w = window("ER-2");
    // The form number was written through a separate table, so the shared row the window stands on
    // is read again before printing.
    dm().TabOErKopf->refresh();
    // The starting values differ from what is expected below, so a hook that is never called fails
    // the test.
    struct Call {
        int rId = 0;
        bool preview = false;
        int sourceKind = -1;
        QString layout;
    } call;
    // ReportSourceKind is a global that is switched to the open payables just for the print call,
    // so it has to be captured inside the hook. Afterwards it must be back at its earlier value.
    ReportEntries().PrintEinrech01Report = [&](int rId, bool preview, const QString& layout) {
        call = {rId, preview, ReportSourceKind, layout};
    };
    const unsigned char before = ReportSourceKind;
    w.PrintRechnung(true);
    EXPECT_EQ(call.rId, 2);
    EXPECT_TRUE(call.preview);
    EXPECT_EQ(call.sourceKind, int(ReportSourceOpenItems));
    EXPECT_TRUE(call.layout.endsWith(QStringLiteral("ORM57003.QFD"))) << call.layout.toStdString();
    EXPECT_EQ(ReportSourceKind, before);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

TEST_F(OpERTest, ClosingKeepsTheListColumnsAndLeavesTheListUnfiltered)
{
    TF_OpER& w = window();
    w.ApplyFilter(OpERFilterLieferant);
    ASSERT_EQ(dm().TabOErKopf->recordCount(), 2);
    w.GridOpER->setColumnWidthAt(5, 211);
    w.accept();
    // The payables table is shared and outlives the window, so a filter left on it would hide ER-3
    // from whoever uses it next.
    EXPECT_EQ(dm().TabOErKopf->recordCount(), 3);
    // The first window is destroyed before the second is built, so the width of 211 must have been
    // saved and loaded, not carried over in the object.
    window_.reset();
    TF_OpER& again = window();
    EXPECT_EQ(again.GridOpER->column(5).width, 211);
}

// "+" of the payments proposes the open amount and leaves the keyboard in it.
TEST_F(OpERTest, NewPaymentTakesTheTypedAmount)
{
    TF_OpER& w = window();
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(payNav(w)->button(DbNavigator::Insert), Qt::LeftButton);
    ASSERT_EQ(w.TabZahlung()->state(), dsInsert) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(w.GridZahlung->selectedFieldName(), QStringLiteral("OZ_Betrag"));
    // While a cell is being edited the focus may sit in an editor inside the grid, so a descendant
    // is accepted as well.
    ASSERT_TRUE(Focused() == w.GridZahlung || w.GridZahlung->isAncestorOf(Focused()));
    TypeFocused(QStringLiteral("19"));
    PressFocused(Qt::Key_Return);
    // Return finishes the entry in the cell; F10 then posts the payment.
    PressFocused(Qt::Key_F10);
    EXPECT_EQ(paymentCount("ER-1"), 1);
    // The typed 19 has to replace the proposed 119.00, which leaves 119.00 - 19.00 = 100.00 open.
    EXPECT_NEAR(payable("ER-1", "O_ZahlSumme").toDouble(), 19.0, 0.001);
    EXPECT_NEAR(payable("ER-1", "O_OffenSumme").toDouble(), 100.0, 0.001);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// A payment being typed holds its payable from "+" until it is cancelled; a payable another
// workstation holds that way stays out of the archive move, which names it and its holder.
TEST_F(OpERTest, APaymentBeingTypedHoldsItsPayableFromOtherWorkstationsAndTheMove)
{
    // Gives the test a second lock holder beside the window's own session. The lock messages
    // expected below name the window's side as "ich" and the other one as "anna".
    TwoSessions sessions(NetdirPath);
    const QString table = LockManager::tableKey(QStringLiteral("OERkopf.DB"));
    TF_OpER& w = window("ER-1");
    beginPayment(w, QStringLiteral("19"));
    try {
        sessions.otherLocks.lockRecord(MandantDataPath, table, payableRow("ER-1"));
        // Getting this far means the lock was granted. A try block is used because the error's
        // code and text are checked, not just that it is thrown.
        ADD_FAILURE() << "the other workstation took the payable of a payment being typed";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.code(), DbErrorCode::RecordLocked);
        EXPECT_EQ(e.message(), QStringLiteral("Datensatz ist gesperrt von ich."));
    }
    QTest::mouseClick(payNav(w)->button(DbNavigator::Cancel), Qt::LeftButton);
    EXPECT_EQ(w.TabZahlung()->state(), dsBrowse);
    // Taking the lock shows that the cancel gave it up. It is released straight away, since ER-1
    // has to be free for the settling below.
    EXPECT_NO_THROW(sessions.otherLocks.lockRecord(MandantDataPath, table, payableRow("ER-1")));
    sessions.otherLocks.releaseAll();

    // Both settled; the other workstation types a payment on ER-1.
    for (const char* nr : {"ER-1", "ER-2"}) {
        ASSERT_TRUE(dm().TabOErKopf->locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
        SetPayableSettled(*dm().TabOErKopf, true);
    }
    // The lock comes after both payables are settled, because from here on ER-1 cannot be changed
    // from the window's side.
    sessions.otherLocks.lockRecord(MandantDataPath, table, payableRow("ER-1"));
    QStringList left;
    AppHooks().accounts.StartAuslagerung
        = [&](const QString& sh, const QString& sl, const QString& th, const QString& tl) {
              const AuslagRunResult r = RunAuslagerung({sh, sl, th, tl}, {}, AuslagPrepared::marking());
              EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
              left = r.left;
          };
    w.ApplyFilter(OpERFilterSettled);
    w.sbtnAuslag->click();
    // The locked payable is skipped with its holder's name while r.error stays empty, and ER-2
    // moves all the same.
    EXPECT_EQ(left, QStringList{QStringLiteral("ER-1: Datensatz ist gesperrt von anna.")});
    EXPECT_TRUE(payable("ER-1", "R_ID").isValid());
    EXPECT_FALSE(payable("ER-1", "R_Selected").toBool());
    EXPECT_FALSE(payable("ER-2", "R_ID").isValid()); // moved
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
    sessions.otherLocks.releaseAll();
}

// A double click on a payment's date opens the calendar on it; the chosen date is the payment's.
TEST_F(OpERTest, DoubleClickOnThePaymentDateOpensTheCalendar)
{
    TF_OpER& w = window("ER-2");
    pay(w, 10.0);
    // The payment gets a known date here, so the preset can be checked without relying on the date
    // a new payment is given.
    RunDbAction([&w] {
        w.TabZahlung()->edit();
        w.TabZahlung()->fieldByName(QStringLiteral("OZ_Datum"))->setAsDate(QDate(2026, 4, 10));
        w.TabZahlung()->post();
    });
    // The double click uses the global F_Kalender, so the form has to exist before it and is freed
    // once the calendar has closed.
    CreateKalenderForm();
    QDate preset;
    {
        // The double click does not return until the calendar is closed, so the step that answers
        // it is set up beforehand. It reads the preset date before SetDate overwrites it.
        ModalScript script({[&](QWidget*) {
            preset = DateFromDateValue(F_Kalender->GetDate());
            F_Kalender->SetDate(DateValueFromDate(QDate(2026, 4, 14)));
            F_Kalender->BitBtn1->click();
        }});
        DoubleClickField(w.GridZahlung, QStringLiteral("OZ_Datum"));
        // No step left over means that the calendar really came up.
        EXPECT_EQ(script.remaining(), 0);
    }
    FreeKalenderForm();
    // The chosen date may still be an unsaved edit; it is posted in that case, because the check
    // below reads the stored row.
    if (w.TabZahlung()->state() != dsBrowse) {
        ASSERT_TRUE(payNav(w)->btnClick(DbNavigator::Post)) << boxes->texts().join(u'|').toStdString();
    }
    EXPECT_EQ(preset, QDate(2026, 4, 10));
    EXPECT_EQ(stored(MandantDataPath, QStringLiteral("ERZahl.db"), "OZ_RgNo", "ER-2", "OZ_Datum").toDate(),
        QDate(2026, 4, 14));
}
