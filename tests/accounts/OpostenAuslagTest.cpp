/*
 * Follows settled open items from the working tables into the archive. A cut-off date is proposed,
 * items settled up to it are marked and get their payment history in R_Memo, the move takes the
 * marked rows, and a finishing step deletes the payments of items that are gone. The steps hand
 * their state on through marks and memos stored in the tables, so clearing, marking, moving and
 * finishing have to come in that order. The early tests call these steps directly or stand in for
 * the move with a hook; the later ones click through the windows, with a script answering the
 * dialogs, while the drive is full, the session is lost or the user cancels.
 */
#include "OpostenFixture.h"
#include "accounts/Auslag.h"
#include "accounts/AuslagMove.h"
#include "accounts/OpenItemArchivePayments.h"
#include "accounts/OpostenAuslagRules.h"
#include "core/base/Money.h"
#include "core/data/ArchiveMoveJournal.h"
#include "core/data/WorkTables.h"
#include "core/rules/DataModuleRulesOpenItems.h"
#include "core/startup/Hooks.h"
#include "platform/db/locks/SessionRegistry.h"
#include "shell/dialogs/DateRange.h"
#include "support/DroppedSessions.h"
#include "support/FaultyDisk.h"
#include "support/ModalScript.h"
#include "support/WindowClicks.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{

TDateTime Day(int y, int m, int d)
{
    return DateValueFromDate(QDate(y, m, d));
}

// RG-1 (January) settled by two payments, RG-2 (February) open with a part payment and a stale
// mark from the invoice list, RG-3 (March) settled after the cut-off of the end of February.
class OpostenAuslagTest : public OpostenFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: set() below looks for the invoice rows in OpKopf.DB and fails when
        // they are not there yet.
        OpostenFixture::SetUp();
        // RG-1's payments add up to 119.0. Payment 1 has the later date, so the order of ids and
        // the order of dates differ.
        addPayment(1, "RG-1", QDate(2026, 1, 20), 19.0, "Rest");
        addPayment(2, "RG-1", QDate(2026, 1, 15), 100.0, "Teil");
        addPayment(3, "RG-2", QDate(2026, 2, 20), 38.0, "");
        addPayment(4, "RG-3", QDate(2026, 3, 20), 100.0, "");
        set("RG-1", "O_Erledigt", true);
        set("RG-3", "O_Erledigt", true);
        set("RG-2", "R_Selected", true);
    }

    // Gives no value for OZ_Selected: a payment's mark is left to the code under test, also when
    // the payment is entered in the middle of a test.
    static void addPayment(int id, const char* nr, const QDate& date, double amount, const char* comment)
    {
        addRow(QStringLiteral("OPZahl.db"),
            {{"OZ_ID", id}, {"OZ_RgNo", nr}, {"OZ_Datum", date}, {"OZ_Betrag", amount},
                {"OZ_Comment", comment}});
    }
    // Writes through a table object of its own, not the data module's. The ASSERT leaves just this
    // helper, so an unknown invoice number is recorded as a failure while the calling test runs
    // on.
    static void set(const char* nr, const char* field, const QVariant& value)
    {
        Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("R_Nr"), QString::fromLatin1(nr)));
        t.edit();
        t.fieldByName(QString::fromLatin1(field))->setValue(value);
        t.post();
    }
    // A negative amount stands for deletion: changePayment(2, -1) removes payment 2, while
    // changePayment(1, 20.0) rewrites the amount of payment 1. Zero would be stored like an
    // ordinary amount.
    static void changePayment(int id, double amount)
    {
        Table t(MandantDataPath, QStringLiteral("OPZahl.db"));
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("OZ_ID"), id));
        if (amount < 0) {
            t.deleteRecord();
            // Leaves before the edit below, which would otherwise land on whichever row the cursor
            // stands on once this one is deleted.
            return;
        }
        t.edit();
        t.fieldByName(QStringLiteral("OZ_Betrag"))->setAsFloat(amount);
        t.post();
    }
    // Also asked for payments that have been deleted. After RG-1 has moved, its payments have no
    // row any more and are still expected to read as false.
    static bool paymentMarked(int id)
    {
        return stored(QStringLiteral("OPZahl.db"), "OZ_ID", id, "OZ_Selected").toBool();
    }
    // What the archive move does with the marked items: they leave the working tables.
    static int removeMarkedItems()
    {
        Table t(MandantDataPath, QStringLiteral("OpKopf.DB"));
        t.open();
        int n = 0;
        // Has no step of its own: after deleteRecord the cursor is taken to stand on the following
        // row, and a next() there would skip the second of two neighbouring marked rows.
        for (t.first(); !t.eof();) {
            if (t.fieldByName(QStringLiteral("R_Selected"))->asBoolean()) {
                t.deleteRecord();
                ++n;
            } else {
                t.next();
            }
        }
        // Lets the caller check that the marking had chosen the expected number of items, one for
        // the cut-off at the end of February.
        return n;
    }
};

} // namespace

// The later of the two dates wins. With today on 20 May 2026 the month before last ends on 31
// March, which beats a first invoice of 10 January; on 1 May a first invoice of 15 April beats
// that same 31 March. NoDate leaves the month's end standing, 5 January reaches back over the turn
// of the year to 30 November, and on 31 March both dates fall on 31 January.
TEST_F(OpostenAuslagTest, ProposedCutoffIsTheEndOfTheMonthBeforeLastOrTheOldestInvoice)
{
    const struct {
        QDate today;
        TDateTime first;
        TDateTime expected;
    } cases[] = {
        {QDate(2026, 5, 20), Day(2026, 1, 10), Day(2026, 3, 31)},
        {QDate(2026, 5, 1), Day(2026, 4, 15), Day(2026, 4, 15)},
        {QDate(2026, 5, 20), NoDate, Day(2026, 3, 31)},
        {QDate(2026, 1, 5), Day(2020, 1, 1), Day(2025, 11, 30)},
        {QDate(2026, 3, 31), Day(2026, 1, 31), Day(2026, 1, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ProposedOpostenCutoff(c.today, c.first), c.expected);
    }
}

TEST_F(OpostenAuslagTest, MarksSettledItemsWithTheirPaymentHistory)
{
    // SetUp left a mark on RG-2. It has to go before the marking, or it could not be told from a
    // mark set for this cut-off.
    ClearOpostenAuslagMarks();
    EXPECT_FALSE(item("RG-2", "R_Selected").toBool());
    // The count goes by settled state and date, not by marks: none is set at this point, and RG-1
    // is still counted.
    EXPECT_EQ(CountSettledOpostenUpTo(Day(2026, 2, 28)), 1);
    ASSERT_TRUE(MarkOpostenForAuslagerung(Day(2026, 2, 28)));
    EXPECT_TRUE(item("RG-1", "R_Selected").toBool());
    EXPECT_FALSE(item("RG-2", "R_Selected").toBool()); // open
    EXPECT_FALSE(item("RG-3", "R_Selected").toBool()); // after the cut-off
    // A history entry is the date, a colon, two blanks, the amount, a blank, the payment's comment
    // and a lone carriage return. The two entries are looked for separately, so their order in the
    // memo is left open.
    const QString memo = item("RG-1", "R_Memo").toString();
    EXPECT_TRUE(
        memo.contains(QStringLiteral("15.01.2026:  ") + MoneyToStr(0, 100.0) + QStringLiteral(" Teil\r")))
        << memo.toStdString();
    EXPECT_TRUE(
        memo.contains(QStringLiteral("20.01.2026:  ") + MoneyToStr(0, 19.0) + QStringLiteral(" Rest\r")))
        << memo.toStdString();
    // Payments are marked along with their item: 1 and 2 belong to RG-1, while 3 and 4 belong to
    // the items left out.
    EXPECT_TRUE(paymentMarked(1));
    EXPECT_TRUE(paymentMarked(2));
    EXPECT_FALSE(paymentMarked(3));
    EXPECT_FALSE(paymentMarked(4));
}

TEST_F(OpostenAuslagTest, FinishDeletesOnlyThePaymentsOfMovedItems)
{
    // The failed move has to be tried first, because the second pass removes RG-1 for good and
    // leaves nothing to mark.
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "move failed");
        ClearOpostenAuslagMarks();
        ASSERT_TRUE(MarkOpostenForAuslagerung(Day(2026, 2, 28)));
        if (moved) {
            ASSERT_EQ(removeMarkedItems(), 1);
        }
        // Called in both passes with the same date; what differs is whether RG-1 still has its row
        // in OpKopf.DB. With the row gone both payments are deleted; with the row still there they
        // stay and the marks are taken off item and payments.
        FinishOpostenAuslagerung(Day(2026, 2, 28));
        EXPECT_EQ(paymentCount("RG-1"), moved ? 0 : 2);
        EXPECT_EQ(paymentCount("RG-2"), 1);
        EXPECT_EQ(paymentCount("RG-3"), 1);
        if (!moved) {
            EXPECT_FALSE(item("RG-1", "R_Selected").toBool());
            EXPECT_FALSE(paymentMarked(1));
        }
    }
}

// The move decides on RG-1 as stored when it starts, whoever calls it (here without the window):
// a payment entered, changed or deleted since the marking, or the item reopened, keeps it here with
// every payment, told why; unchanged it goes with its history, and its payments are deleted
// afterwards.
TEST_F(OpostenAuslagTest, TheMoveTakesAMarkedItemOnlyAsItWasMarked)
{
    // The cases build on each other, so their order matters. RG-1 starts with two payments; "paid"
    // makes it three, the changed amount leaves three, the deletion brings it back to two,
    // reopening keeps two, and the last case moves the item and ends at none.
    const struct {
        const char* name;
        // Runs after the marking and before the move, the gap in which another user's change could
        // fall.
        std::function<void()> meanwhile;
        // The reason expected behind the invoice number in the result's list; empty means that the
        // item has to move.
        QString why;
        // Payments RG-1 should have once the finishing step has run.
        int payments;
    } cases[] = {
        {"paid", [] { addPayment(9, "RG-1", QDate(2026, 3, 2), 5.0, ""); }, PaymentsChangedSinceMarkingText(),
            3},
        {"payment changed", [] { changePayment(1, 20.0); }, PaymentsChangedSinceMarkingText(), 3},
        {"payment deleted", [] { changePayment(2, -1); }, PaymentsChangedSinceMarkingText(), 2},
        {"reopened", [] { set("RG-1", "O_Erledigt", false); },
            QStringLiteral("Der Posten ist nicht mehr erledigt."), 2},
        {"unchanged", [] {}, QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set("RG-1", "O_Erledigt", true);
        // Marks anew in each case, so what an earlier case changed, such as payment 1 now at 20.0,
        // belongs to the new history and does not count as a change. Payment 9 is dated 2 March,
        // after the cut-off, and still does not keep RG-1 from being marked.
        ClearOpostenAuslagMarks();
        ASSERT_TRUE(MarkOpostenForAuslagerung(Day(2026, 2, 28)));
        // Read before the move, since the row may be gone afterwards; it is compared with the memo
        // in the archive below.
        const QString history = item("RG-1", "R_Memo").toString();
        c.meanwhile();
        // The tables go in as two pairs, header and lines of the working side first, then header
        // and lines of the archive.
        const AuslagRunResult r = RunAuslagerung({QStringLiteral("OpKopf.DB"), QStringLiteral("OpSatz.DB"),
            QStringLiteral("Rechkopf.DB"), QStringLiteral("Rechsatz.DB")});
        FinishOpostenAuslagerung(Day(2026, 2, 28));
        // An item kept back is no error: the run ends normally and names it in `left`, so this
        // holds for the refused cases too.
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(paymentCount("RG-1"), c.payments);
        EXPECT_EQ(paymentCount("RG-2"), 1);
        for (const int id : {1, 2, 3, 4, 9})
            EXPECT_FALSE(paymentMarked(id));
        if (c.why.isEmpty()) {
            EXPECT_EQ(r.moved, 1);
            EXPECT_TRUE(r.left.isEmpty());
            // An invalid R_ID is how these tests recognise that the row has left OpKopf.DB.
            EXPECT_FALSE(item("RG-1", "R_ID").isValid());
            Table archived(MandantAblgPath, QStringLiteral("Rechkopf.DB"));
            archived.open();
            ASSERT_TRUE(archived.locate(QStringLiteral("R_Nr"), QStringLiteral("RG-1")));
            EXPECT_EQ(archived.fieldByName(QStringLiteral("R_Memo"))->asString(), history);
        } else {
            EXPECT_EQ(r.moved, 0);
            // The list has one entry per item kept back, the invoice number, a colon and the
            // reason. RG-2 and RG-3 do not appear, as they were not marked.
            EXPECT_EQ(r.left, QStringList{QStringLiteral("RG-1: ") + c.why});
            EXPECT_TRUE(item("RG-1", "R_ID").isValid());
        }
    }
}

TEST_F(OpostenAuslagTest, StoppedMarkingLeavesNothingForTheMove)
{
    ClearOpostenAuslagMarks();
    // The callback is asked while the marking runs, and false from it stops the walk and becomes
    // the result. RG-1 is settled within the cut-off and would be marked otherwise, so the check
    // below does tell a stopped run from a full one.
    EXPECT_FALSE(MarkOpostenForAuslagerung(Day(2026, 2, 28), [](int, int) { return false; }));
    EXPECT_FALSE(item("RG-1", "R_Selected").toBool());
}

TEST_F(OpostenAuslagTest, WindowMovesUpToTheCutoffAndDeletesTheMovedPayments)
{
    int calls = 0;
    // Takes the place of the move's own window: the hook receives the table names from the click
    // and runs the move itself. It captures `calls` by reference and so must not be called once
    // this test has ended.
    AppHooks().accounts.StartAuslagerung
        = [&](const QString& headers, const QString&, const QString& target, const QString&) {
              ++calls;
              EXPECT_EQ(headers, QStringLiteral("OpKopf.DB"));
              EXPECT_EQ(target, QStringLiteral("Rechkopf.DB"));
              const AuslagRunResult r = RunAuslagerung(
                  {headers, QStringLiteral("OpSatz.DB"), target, QStringLiteral("Rechsatz.DB")}, {},
                  AuslagPrepared::marking());
              EXPECT_EQ(r.moved, 1);
          };
    TF_Oposten& w = window();
    w.ApplyFilter(OPFilterSettled);
    EXPECT_TRUE(w.sbtnAuslag->isEnabled());
    QString shownFrom;
    {
        // Has to exist before the click, because the click does not return until the date dialog
        // is closed, and this step is what closes it. The start date is copied out here, as the
        // dialog is of no use after that.
        ModalScript script({[&](QWidget* modal) {
            auto* dialog = qobject_cast<TF_DateRange*>(modal);
            ASSERT_NE(dialog, nullptr);
            shownFrom = dialog->Edit1->text();
            dialog->EditBisDatum->setText(QStringLiteral("28.02.2026"));
            dialog->OKBtn->click();
        }});
        w.sbtnAuslagClick();
    }
    // The range offered begins with RG-1's invoice date, the oldest among the three items.
    EXPECT_EQ(shownFrom, QStringLiteral("10.01.2026"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(item("RG-1", "R_ID").isValid());
    EXPECT_EQ(paymentCount("RG-1"), 0);
    EXPECT_EQ(paymentCount("RG-2"), 1);
    EXPECT_EQ(paymentCount("RG-3"), 1);
    EXPECT_FALSE(item("RG-2", "R_Selected").toBool()); // the stale mark did not travel
    // The window was on the settled items before the click and goes back to the whole list
    // afterwards.
    EXPECT_EQ(w.filterKind(), OPFilterAll);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

TEST_F(OpostenAuslagTest, WindowFailedMoveKeepsEveryPaymentAndReportsTheError)
{
    // Fails after the marking and before anything has moved. The exception must not leave the
    // click: the marks still have to be taken off, both payments stay, and its text reaches the
    // user in a single box.
    AppHooks().accounts.StartAuslagerung
        = [](const QString&, const QString&, const QString&, const QString&) {
              throw EDatabaseError(QStringLiteral("Archiv nicht erreichbar"));
          };
    TF_Oposten& w = window();
    w.ApplyFilter(OPFilterSettled);
    {
        ModalScript script({CutoffStep("28.02.2026")});
        w.sbtnAuslagClick();
    }
    EXPECT_EQ(paymentCount("RG-1"), 2);
    EXPECT_FALSE(item("RG-1", "R_Selected").toBool());
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("Archiv nicht erreichbar")));
}

TEST_F(OpostenAuslagTest, NothingSettledUpToTheCutoffIsReported)
{
    // With 1 January as the cut-off not even RG-1 of 10 January qualifies, so the road has to end
    // before the move is started; reaching this hook is itself the failure.
    AppHooks().accounts.StartAuslagerung = [](const QString&, const QString&, const QString&,
                                               const QString&) { ADD_FAILURE() << "nothing to move"; };
    TF_Oposten& w = window();
    w.ApplyFilter(OPFilterSettled);
    {
        ModalScript script({CutoffStep("01.01.2026")});
        w.sbtnAuslagClick();
    }
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Keine Einträge gefunden!"));
    EXPECT_EQ(w.filterKind(), OPFilterAll);
}

namespace
{

// "Auslagern" up to the end of February, where RG-1 alone is settled, through the real windows.
class OpostenAuslagRoadTest : public OpostenAuslagTest
{
protected:
    void SetUp() override
    {
        // Goes in ahead of the base SetUp, and so before the tables that it fills and opens.
        InstallFaultyDisk();
        OpostenAuslagTest::SetUp();
        Table& company = *dm().TabFirmen;
        company.first();
        company.edit();
        company.fieldByName(QStringLiteral("F_AutoSichernAblage"))->setAsBoolean(false);
        company.post();
        // The test of the lost session drops this one, so a session has to be running before a
        // window is driven.
        ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
    }

    // The cut-off, then "&Starten" of the move's window with `meanwhile` holding: the backup
    // question is answered "Nein", and the move's window is closed when it is still there.
    void moveWhile(
        const std::function<std::shared_ptr<void>()>& meanwhile, const std::function<void()>& before = {})
    {
        TF_Oposten& w = window();
        w.ApplyFilter(OPFilterSettled);
        // Called with the window open and filtered but not yet clicked, the moment at which a
        // session can be lost before the road begins.
        if (before)
            before();
        boxes->enqueue(MessageAnswer::No);
        ModalScript script({CutoffStep("28.02.2026"), [&](QWidget* modal) {
                                // The click on btnStart can close and destroy the form; the
                                // guarded pointer then turns null and the second click is left
                                // out.
                                QPointer<TF_Auslag> form = qobject_cast<TF_Auslag*>(modal);
                                ASSERT_NE(form, nullptr);
                                // Kept until this step returns, so a limit on the drive covers the
                                // start as well as the closing click. Null is fine where there is
                                // nothing to hold.
                                const std::shared_ptr<void> held = meanwhile();
                                form->btnStart->click();
                                if (form && form->isVisible())
                                    form->btnStart->click();
                            }});
        QTest::mouseClick(w.sbtnAuslag, Qt::LeftButton);
        // Closed afterwards as its X and the menu's handler close it: nothing more is told.
        w.close();
        dm().TabOposten->close();
        QApplication::processEvents();
    }

    // Nothing moved and no mark set; the question before the move aside, the one box names why. A
    // copy the full drive kept from being taken back is named in the move's journal, which the
    // next move or start completes.
    void expectRefusedOnce(const QString& told)
    {
        expectOneBox(told);
        expectNothingMarked();
    }
    // The backup question is taken out wherever it came up and need not have come at all, so the
    // same check fits a road that ended before it. What is left must be one box, of which just a
    // part of the text is compared.
    void expectOneBox(const QString& told)
    {
        QStringList texts = boxes->texts();
        texts.removeAll(QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\r"
                                       "Möchten Sie jetzt die Daten sichern?"));
        ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.first().contains(told)) << texts.first().toStdString();
    }
    void expectNothingMarked()
    {
        EXPECT_TRUE(item("RG-1", "R_ID").isValid());
        EXPECT_FALSE(item("RG-1", "R_Selected").toBool());
        EXPECT_EQ(paymentCount("RG-1"), 2);
        for (const int id : {1, 2, 3, 4})
            EXPECT_FALSE(paymentMarked(id)) << id;
        // The item still stands in the working table here, so a copy in the archive would be a
        // duplicate; it is accepted as long as the journal that can complete the move exists.
        if (archivedCount() > 0) {
            EXPECT_TRUE(QFile::exists(ArchiveMoveJournalPath(MandantDataPath)));
        }
    }

    // Walks the whole archive instead of stopping at a first match, so an item copied twice shows
    // as 2.
    static int archivedCount()
    {
        Table archived(MandantAblgPath, QStringLiteral("Rechkopf.DB"));
        archived.open();
        int n = 0;
        for (archived.first(); !archived.eof(); archived.next())
            n += archived.fieldByName(QStringLiteral("R_Nr"))->asString() == QLatin1String("RG-1");
        return n;
    }
};

using OpostenAuslagRefusedTest = OpostenAuslagRoadTest;

TEST_F(OpostenAuslagRefusedTest, AFullDriveAtAnyStepOfTheMoveIsOneBoxAndLeavesNoMark)
{
    // The room grows until the move goes through, or until a copy is left to the journal (the
    // next move then completes that one first): every step before is refused once on the way.
    int refused = 0;
    // Starts with no room at all and adds 2048 bytes a pass up to 1048576, which makes 513 passes
    // at most.
    for (long long room = 0; room <= 1 << 20; room += 2048) {
        SCOPED_TRACE(room);
        boxes->clear();
        // The shared_ptr<void> still destroys a ScopedDriveRoom, because the deleter is fixed when
        // make_shared creates the object; the limit therefore ends with the step that holds it.
        moveWhile([room] { return std::make_shared<ScopedDriveRoom>(room); });
        // The row is gone, so the move went through, and then it must be complete: no payment left
        // behind and exactly one copy in the archive.
        if (!item("RG-1", "R_ID").isValid()) {
            EXPECT_EQ(paymentCount("RG-1"), 0) << "moved once the drive had room";
            EXPECT_EQ(archivedCount(), 1);
            break;
        }
        expectRefusedOnce(QStringLiteral("Datenauslagerung"));
        ++refused;
        if (HasFailure() || archivedCount() > 0)
            break;
    }
    // Without this, a limit that had no effect would let the first pass move the item and the test
    // would succeed without a single refusal.
    EXPECT_GT(refused, 0);
}

TEST_F(OpostenAuslagRefusedTest, ALostSessionIsOneBoxBeforeOrInTheMoveAndLeavesNoMark)
{
    enum class Lost { BeforeTheClick, AtStarten, InTheBackupBeforeTheMove };
    for (const Lost lost : {Lost::BeforeTheClick, Lost::AtStarten, Lost::InTheBackupBeforeTheMove}) {
        SCOPED_TRACE(int(lost));
        if (lost == Lost::BeforeTheClick) {
            // Nothing is held or changed at the start of the move here; the loss sits in the
            // second argument, which runs before the click.
            moveWhile([] { return nullptr; }, [] { DropAllSessions(NetdirPath); });
        } else {
            // The backup before the move closes the working tables and, the session lost, cannot
            // open them again.
            moveWhile([lost] {
                if (lost == Lost::InTheBackupBeforeTheMove)
                    CloseWorkTables();
                DropAllSessions(NetdirPath);
                return nullptr;
            });
        }
        expectOneBox(SessionLostText());
        QApplication::processEvents();
        // The rows are read as the next start reads them.
        SessionRegistry::instance().stop();
        expectNothingMarked();
        boxes->clear();
        // The next case needs a running session again to lose.
        ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
    }
}

// "&Starten" clicked: the open items' panel tells each step of the marking over the move's window,
// its bar counting the items. "Abbruch", clicked through the window system as a worker's click
// comes, ends the road before the move: the move's window closes without a word and nothing is
// marked, moved or deleted; left alone the walk marks and RG-1 moves.
TEST_F(OpostenAuslagRoadTest, ThePanelTellsTheMarkingAndAbbruchEndsTheRoadBeforeTheMove)
{
    // Cancelling comes first because the second pass moves RG-1 out of the working tables.
    for (const bool abbruch : {true, false}) {
        SCOPED_TRACE(abbruch ? "Abbruch" : "to the end");
        boxes->clear();
        TF_Oposten& w = window();
        w.ApplyFilter(OPFilterSettled);
        // The parts are found by their object names, so renaming one in the window ends the test
        // at the ASSERT below.
        auto* panel = w.findChild<QFrame*>(QStringLiteral("PanelProgress"));
        auto* label = w.findChild<QLabel*>(QStringLiteral("LabelProgress"));
        auto* bar = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
        auto* button = w.findChild<QPushButton*>(QStringLiteral("btnAbbruch"));
        ASSERT_TRUE(panel && label && bar && button);
        QStringList shown; // the panel's texts, as they changed
        QTimer watch;
        // A timer of zero fires whenever the event loop is idle, so a text is seen if the marking
        // lets events through while it is shown. Repeats of the last text are skipped.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (panel->isVisible() && (shown.isEmpty() || shown.last() != label->text()))
                shown << label->text();
        });
        watch.start(0);
        int maximum = 0;
        QString afterClick;
        // With `watch` as context the connection ends together with this pass; a later change of
        // the bar cannot call a lambda whose captured locals are gone.
        QObject::connect(bar, &QProgressBar::valueChanged, &watch, [&](int value) {
            maximum = bar->maximum();
            // Cancels at one fixed point, when the bar reaches 1 of 3 and the walk still has rows
            // ahead of it.
            if (!abbruch || value != 1)
                return;
            ClickThroughWindow(button, button->rect().center());
            afterClick = label->text();
        });
        bool moveClosed = false;
        // No backup before, nor after the end notice of a move that went through.
        boxes->enqueue(MessageAnswer::No);
        if (!abbruch)
            boxes->enqueue({MessageAnswer::Ok, MessageAnswer::No});
        {
            ModalScript script({CutoffStep("28.02.2026"), [&](QWidget* modal) {
                                    QPointer<TF_Auslag> form = qobject_cast<TF_Auslag*>(modal);
                                    ASSERT_NE(form, nullptr);
                                    QTest::mouseClick(form->btnStart, Qt::LeftButton);
                                    // Taken before the second click, so it tells whether the
                                    // move's window closed by itself. A destroyed form counts as
                                    // closed.
                                    moveClosed = !form || !form->isVisible();
                                    if (!moveClosed)
                                        QTest::mouseClick(form->btnStart, Qt::LeftButton);
                                }});
            QTest::mouseClick(w.sbtnAuslag, Qt::LeftButton);
            // Both dialogs came up in either pass: cancelling happens when the move's window is
            // already open.
            EXPECT_EQ(script.remaining(), 0);
        }
        // Compares just the first three texts, since a cancelled run shows another one after them.
        EXPECT_EQ(shown.mid(0, 3),
            (QStringList{QStringLiteral("OP-Datei wird vorbereitet."),
                QStringLiteral("Zahlungsdatei wird vorbereitet."),
                QStringLiteral("Auszulagernde Rechnungen werden markiert.\nBitte warten...")}));
        // Three is the number of invoices in the table, not of settled ones, of which there is a
        // single one up to the cut-off.
        EXPECT_EQ(maximum, 3) << "the bar counts the rows";
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(w.filterKind(), OPFilterAll);
        QStringList told = boxes->texts();
        told.removeAll(QStringLiteral("Sie sollten vor der Datenübertragung eine Datensicherung vornehmen!\r"
                                      "Möchten Sie jetzt die Daten sichern?"));
        told.removeAll(QStringLiteral("Sie sollten nach der Datenübertragung eine Datensicherung vornehmen!\r"
                                      "Möchten Sie jetzt die Daten sichern?"));
        if (abbruch) {
            EXPECT_EQ(afterClick, QStringLiteral("Funktion wird abgebrochen.\nBitte warten..."));
            EXPECT_TRUE(moveClosed);
            EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
            EXPECT_TRUE(item("RG-1", "R_ID").isValid());
            // The history is written during the marking, so a cancelled run must leave no trace of
            // it in the memo either.
            EXPECT_TRUE(item("RG-1", "R_Memo").toString().isEmpty());
            EXPECT_FALSE(item("RG-1", "R_Selected").toBool());
            EXPECT_EQ(paymentCount("RG-1"), 2);
            for (const int id : {1, 2, 3, 4})
                EXPECT_FALSE(paymentMarked(id)) << id;
            EXPECT_EQ(archivedCount(), 0);
        } else {
            EXPECT_EQ(told, QStringList{QStringLiteral("Datenauslagerung beendet.")});
            EXPECT_FALSE(item("RG-1", "R_ID").isValid());
            EXPECT_EQ(paymentCount("RG-1"), 0);
            EXPECT_EQ(archivedCount(), 1);
        }
        w.close();
    }
}

} // namespace
