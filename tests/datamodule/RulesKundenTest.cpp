/*
 * Checks the rules of the customer table: proposing and checking numbers, asking before a
 * renumbering or delete that affects objects, and leaving data, locks and transactions in order
 * when a post fails. Most tests seed customers and objects, queue the answer to the expected
 * question, act through TabKunden and then compare the stored columns. Objects refer to a customer
 * by number and register rows by ID, so the two are followed up differently. The later tests bring
 * in a second session that holds locks, and use processEvents to mark the end of a user action.
 */
#include "core/rules/RulesKunden.h"

#include "RulesMasterFixture.h"
#include "core/rules/DataModuleRules.h"
#include "platform/db/store/Database.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/values/Errors.h"

#include <QCoreApplication>

#include <functional>

namespace
{

// The text of the database error the call raised; "EAbort" for a silent abort; "" when none.

} // namespace

class RulesKunden : public RulesMasterFixture
{
protected:
    Table* kunden() { return dm().TabKunden; }

    // Writes a setting into the first row of TabFirmen, where the tests put the lowest number to
    // propose. An empty QVariant clears it, so numbering starts at 1.
    void setMinimum(const char* field, const QVariant& value)
    {
        Table* f = dm().TabFirmen;
        f->first();
        f->edit();
        f->fieldByName(QString::fromLatin1(field))->setValue(value);
        f->post();
    }

    // Customer 10 (K_ID 1) with objects 1 and 2, customer 11 (K_ID 2) with object 3.
    void addCustomersWithObjects()
    {
        addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 10}, {"K_Match", "Erster"}});
        addRow("Kunden.DB", {{"K_ID", 2}, {"K_Nr", 11}, {"K_Match", "Zweiter"}});
        addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 1}, {"O_Kunde", 10}});
        addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 2}, {"O_Kunde", 10}});
        addRow("Objekte.DB", {{"O_ID", 3}, {"O_Nr", 3}, {"O_Kunde", 11}});
        // The tests begin on customer 10, the one with two objects.
        moveTo(kunden(), "K_Nr", 10);
    }

    // The post inside runs the question and the rewriting of the objects, so an answer must be
    // queued beforehand if objects use the number. When the post is refused, the exception reaches
    // the caller and the record stays in edit.
    void renumber(int nr)
    {
        kunden()->edit();
        kunden()->fieldByName("K_Nr")->setAsInteger(nr);
        kunden()->post();
    }

    // One entry for each object row: {12, 12, 11} means that objects 1 and 2 were moved and object
    // 3 was left alone.
    QVariantList objectCustomers() { return column("Objekte.DB", "O_Kunde"); }
};

TEST_F(RulesKunden, NewCustomerTakesTheNextIdAndTheLowestFreeNumberFromTheMinimum)
{
    struct Case {
        QVariant minimum;
        QList<int> taken;
        int expected;
    };
    // The search begins at the minimum and takes the first gap: from 5 with 5, 6 and 8 taken it
    // gives 7, and the free numbers 2 to 4 below the minimum are ignored.
    const Case cases[] = {
        {QVariant(), {}, 1},
        {QVariant(), {1, 2, 4}, 3},
        {5, {1, 5, 6, 8}, 7},
        {10, {3}, 10},
    };
    for (const Case& c : cases) {
        kunden()->emptyTable();
        setMinimum("F_MinNrKunden", c.minimum);
        // IDs start at 41, well away from the numbers, so a mix-up of ID and number would show.
        int id = 40;
        for (int nr : c.taken)
            addRow("Kunden.DB", {{"K_ID", ++id}, {"K_Nr", nr}});
        // With no customers seeded there is no ID to exceed, and any positive one will do.
        const int highest = c.taken.isEmpty() ? 0 : id;
        kunden()->refresh();
        kunden()->append();
        EXPECT_EQ(kunden()->fieldByName("K_Nr")->asInteger(), c.expected) << c.expected;
        EXPECT_GT(kunden()->fieldByName("K_ID")->asInteger(), highest);
        EXPECT_EQ(kunden()->fieldByName("K_RechBed")->asInteger(), 0);
        EXPECT_FALSE(kunden()->fieldByName("K_Zahlart")->isNull());
        EXPECT_EQ(dm().OldKundenNr, c.expected) << "a new record starts with its proposal remembered";
        // The flag must be down again once append has returned, and likewise after a refused
        // append in the next test.
        EXPECT_FALSE(dm().NewRecordFlag);
        kunden()->cancel();
    }
}

TEST_F(RulesKunden, NewCustomerNeedsTheCreateRight)
{
    // View and change remain but the right to create is left out, so append has to stop before the
    // table enters insert state.
    CurrentUser.rights[2] = RightView | RightChange;
    EXPECT_EQ(Refusal([&] { kunden()->append(); }), QStringLiteral("EAbort"));
    EXPECT_EQ(kunden()->state(), dsBrowse);
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_FALSE(dm().NewRecordFlag);
}

TEST_F(RulesKunden, NumberMustBeSetNonZeroAndFree)
{
    addCustomersWithObjects();
    struct Case {
        QVariant nr;
        bool refused;
    };
    // 10 is the customer's own number and does not count as taken. Unlike service numbers, a
    // negative one such as -5 is accepted.
    const Case cases[] = {{0, true}, {QVariant(), true}, {11, true}, {-5, false}, {12, false}, {10, false}};
    for (const Case& c : cases) {
        kunden()->edit();
        // Refused at once by the change rule and again at post.
        const QString atChange = Refusal([&] { kunden()->fieldByName("K_Nr")->setValue(c.nr); });
        // The refused value stays in the field, so the post has to check it once more; otherwise 0
        // or a duplicate could still be stored.
        const QString atPost = Refusal([&] { kunden()->post(); });
        EXPECT_EQ(atChange, c.refused ? NumberTakenText : QString()) << c.nr.toString().toStdString();
        EXPECT_EQ(atPost, c.refused ? NumberTakenText : QString()) << c.nr.toString().toStdString();
        kunden()->cancel();
    }
    // Even the accepted -5 and 12 leave 10 in the table: customer 10 has objects, so the change
    // needs a Yes, and none is queued here.
    EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({10, 11}));
}

TEST_F(RulesKunden, RenumberAsksWhenObjectsUseTheNumberAndRewritesThemOnYes)
{
    struct Case {
        MessageAnswer answer;
        int stored;
        QVariantList objects;
    };
    // No does not abort the post: the old number 10 is put back and the record is still stored
    // with its user and time stamp. It runs first so that Yes also starts from 10.
    const Case cases[] = {
        {MessageAnswer::No, 10, {10, 10, 11}},
        {MessageAnswer::Yes, 12, {12, 12, 11}},
    };
    addCustomersWithObjects();
    for (const Case& c : cases) {
        boxes->clear();
        boxes->enqueue(c.answer);
        // Found by ID, as the number differs once the answer was Yes.
        moveTo(kunden(), "K_ID", 1);
        renumber(12);
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, ChangeQuestion);
        EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({c.stored, 11}));
        EXPECT_EQ(objectCustomers(), c.objects);
        EXPECT_EQ(dm().OldKundenNr, c.stored);
        EXPECT_EQ(kunden()->fieldByName("K_LastUser")->asString(), CurrentUserName);
        EXPECT_FALSE(kunden()->fieldByName("K_LastAccess")->isNull());
    }
    // The customer's objects follow it in the data module's detail view.
    EXPECT_EQ(dm().TabKundObj->recordCount(), 2);
}

TEST_F(RulesKunden, RenumberWithoutObjectsAsksNothing)
{
    addCustomersWithObjects();
    moveTo(kunden(), "K_Nr", 11);
    // No object refers to customer 30, so there is nothing to ask about.
    addRow("Kunden.DB", {{"K_ID", 3}, {"K_Nr", 30}});
    moveTo(kunden(), "K_Nr", 30);
    renumber(31);
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({10, 11, 31}));
    EXPECT_EQ(objectCustomers(), QVariantList({10, 10, 11}));
}

TEST_F(RulesKunden, DuringAnImportTheNumberChangesWithoutQuestionOrStampAndObjectsFollow)
{
    addCustomersWithObjects();
    // Import mode drops the question and the stamp but not the rewriting: without it, objects 1
    // and 2 would still point to number 10.
    dm().SetImportMode(true);
    renumber(12);
    dm().SetImportMode(false);
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_TRUE(kunden()->fieldByName("K_LastUser")->isNull());
    EXPECT_EQ(objectCustomers(), QVariantList({12, 12, 11}));
}

TEST_F(RulesKunden, DeleteAsksWhenObjectsUseTheCustomerAndFreesThemOnYes)
{
    struct Case {
        MessageAnswer answer;
        QVariantList customers;
        QVariantList objects;
        // Register rows hang on K_ID, objects on K_Nr. On Yes the rows with OD_KundID 1 are
        // deleted, while the objects are kept and their customer is set to 0.
        QVariantList registerRows;
    };
    // Register row 1 belongs to customer 11 although its OD_ID equals customer 10's K_ID.
    const Case cases[] = {
        {MessageAnswer::No, {10, 11}, {10, 10, 11}, {1, 5, 6}},
        {MessageAnswer::Yes, {11}, {0, 0, 11}, {1}},
    };
    addCustomersWithObjects();
    addRow("KundDV.DB", {{"OD_ID", 1}, {"OD_KundID", 2}});
    addRow("KundDV.DB", {{"OD_ID", 5}, {"OD_KundID", 1}});
    addRow("KundDV.DB", {{"OD_ID", 6}, {"OD_KundID", 1}});
    for (const Case& c : cases) {
        boxes->clear();
        boxes->enqueue(c.answer);
        // The cursor is put back on customer 10 for each pass, since the delete acts on the
        // current record.
        moveTo(kunden(), "K_Nr", 10);
        const QString refusal = Refusal([&] { kunden()->deleteRecord(); });
        EXPECT_EQ(refusal, c.answer == MessageAnswer::No ? QStringLiteral("EAbort") : QString());
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, DeleteQuestion);
        EXPECT_EQ(column("Kunden.DB", "K_Nr"), c.customers);
        EXPECT_EQ(objectCustomers(), c.objects);
        EXPECT_EQ(column("KundDV.DB", "OD_ID"), c.registerRows);
    }
}

TEST_F(RulesKunden, DeleteWithoutObjectsRemovesTheRegisterRowsWithoutAsking)
{
    addRow("Kunden.DB", {{"K_ID", 7}, {"K_Nr", 70}});
    addRow("KundDV.DB", {{"OD_ID", 1}, {"OD_KundID", 7}});
    // Belongs to another customer ID and must survive; a delete that matched too widely would take
    // it as well.
    addRow("KundDV.DB", {{"OD_ID", 2}, {"OD_KundID", 8}});
    moveTo(kunden(), "K_Nr", 70);
    kunden()->deleteRecord();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(column("KundDV.DB", "OD_KundID"), QVariantList({8}));
}

TEST_F(RulesKunden, ALockedObjectStopsTheRenumberingAndNothingIsRewritten)
{
    // Stops here if the session registry is not running, because everything below rests on locks
    // between sessions.
    ASSERT_TRUE(SessionRegistry::instance().isStarted());
    addCustomersWithObjects();
    OtherSession other;
    // Object 2 is the second of the customer's two objects, so object 1 may already be rewritten
    // when the lock is met. The unchanged column below shows that such a change is undone too.
    const qint64 locked = rowIdOf("Objekte.DB", "O_Nr", 2);
    other.locks.lockRecord(MandantDataPath, QStringLiteral("Objekte"), locked);

    boxes->enqueue(MessageAnswer::Yes);
    bool lockReported = false;
    // Caught by hand because IsLockError needs the exception itself, not just its text.
    try {
        renumber(12);
    } catch (const EDatabaseError& e) {
        lockReported = IsLockError(e);
        // The engine's own text, without the table's file name.
        EXPECT_FALSE(e.message().contains(QStringLiteral(".DB"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_TRUE(lockReported);
    EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({10, 11}));
    EXPECT_EQ(objectCustomers(), QVariantList({10, 10, 11}));
    // The number typed stays in the record for another try, under its lock.
    EXPECT_EQ(kunden()->state(), dsEdit);
    EXPECT_EQ(kunden()->fieldByName("K_Nr")->asInteger(), 12);
    // Still the stored number, although the field already shows 12; the retry below has to move
    // the objects from 10 to 12.
    EXPECT_EQ(dm().OldKundenNr, 10);
    const qint64 customer = kunden()->rowId();
    QCoreApplication::processEvents(); // the end of the action
    // The record is still being edited, so its lock must outlast the end of the action and keep
    // the other session out.
    EXPECT_THROW(other.locks.lockRecord(MandantDataPath, QStringLiteral("Kunden"), customer), EDatabaseError);

    other.locks.unlockRecord(MandantDataPath, QStringLiteral("Objekte"), locked);
    // The first answer was used up by the failed try, so the retry needs one of its own.
    boxes->enqueue(MessageAnswer::Yes);
    kunden()->post();
    EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({12, 11}));
    EXPECT_EQ(objectCustomers(), QVariantList({12, 12, 11}));
}

TEST_F(RulesKunden, APostRefusedForAnotherSessionsLockReportsTheLockAndKeepsTheNumber)
{
    OtherSession other;
    kunden()->append();
    kunden()->fieldByName("K_Nr")->setAsInteger(77);
    // Locked only after the record was appended and typed, so that the post is the first step to
    // meet the lock.
    other.locks.lockTable(MandantDataPath, QStringLiteral("Kunden"), false);
    // Starts with a different code, so the check below fails if no exception comes at all.
    DbErrorCode code = DbErrorCode::General;
    QString text;
    try {
        kunden()->post();
    } catch (const EDatabaseError& e) {
        code = e.code();
        text = e.message();
    }
    EXPECT_EQ(code, DbErrorCode::TableLocked);
    // The general post error would hide from the user that waiting and trying again can help.
    EXPECT_NE(text, PostErrorText);
    EXPECT_EQ(kunden()->state(), dsInsert);
    EXPECT_EQ(kunden()->fieldByName("K_Nr")->asInteger(), 77);

    other.locks.unlockTable(MandantDataPath, QStringLiteral("Kunden"), false);
    kunden()->post();
    EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({77}));
}

TEST_F(RulesKunden, AnEngineRefusalOfAnotherKindIsToldAsItIsAndKeepsTheTypedNumber)
{
    addRow("Kunden.DB", {{"K_ID", 3}, {"K_Nr", 30}});
    moveTo(kunden(), "K_Nr", 30);
    Field* match = kunden()->fieldByName("K_Match");
    // The row was seeded without K_Match, so making that field required is enough to have the post
    // refused.
    match->setRequired(true); // the engine refuses the post for a reason of its own
    kunden()->edit();
    kunden()->fieldByName("K_Nr")->setAsInteger(31);
    const QString refusal = Refusal([&] { kunden()->post(); });
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_NE(refusal, PostErrorText);
    // With the requirement lifted, the same record can be posted without typing 31 again.
    match->setRequired(false);
    EXPECT_EQ(kunden()->state(), dsEdit);
    EXPECT_EQ(kunden()->fieldByName("K_Nr")->asInteger(), 31);
    kunden()->post();
    EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({31}));
}

TEST_F(RulesKunden, ScrollingBringsTheStatisticsYearIntoViewOnlyWhereTheUserMayWrite)
{
    struct Case {
        bool pageShown;
        bool readOnly;
        bool lockedElsewhere;
        int expected;
    };
    // The year moves from 2020 to 2031 only if the page is shown, the table is writable and no
    // other session holds the record; one wrong condition is enough to leave it alone.
    const Case cases[] = {
        {false, false, false, 2020},
        {true, false, false, 2031},
        {true, true, false, 2020},
        {true, false, true, 2020},
    };
    addRow("Kunden.DB", {{"K_ID", 1}, {"K_Nr", 10}, {"K_Aktjahr", 2020}});
    addRow("Kunden.DB", {{"K_ID", 2}, {"K_Nr", 11}, {"K_Aktjahr", 2020}});
    // A fixed year keeps the expected values independent of the day the test runs.
    MasterRulesUi().AktJahr = [] { return 2031; };
    for (const Case& c : cases) {
        // Puts both customers back to 2020, since the second case stores 2031. A separate Table
        // does this without moving the cursor of TabKunden.
        Table raw(MandantDataPath, "Kunden.DB");
        raw.open();
        for (raw.first(); !raw.eof(); raw.next()) {
            raw.edit();
            raw.fieldByName("K_Aktjahr")->setAsInteger(2020);
            raw.post();
        }
        MasterRulesUi().KundenUmsatzPageShown = [&] { return c.pageShown; };
        dm().SetTableReadOnly(kunden(), c.readOnly);
        // Declared outside the if so that the other session and its lock last through the scroll
        // below.
        std::unique_ptr<OtherSession> other;
        if (c.lockedElsewhere) {
            other = std::make_unique<OtherSession>();
            other->locks.lockRecord(
                MandantDataPath, QStringLiteral("Kunden"), rowIdOf("Kunden.DB", "K_Nr", 11));
        }
        moveTo(kunden(), "K_Nr", 10);
        // Scrolling is only looking, so a record locked elsewhere or a read-only table must not
        // turn it into an error; the year is just left as it was.
        EXPECT_NO_THROW(kunden()->next());
        EXPECT_EQ(kunden()->fieldByName("K_Nr")->asInteger(), 11);
        EXPECT_EQ(kunden()->state(), dsBrowse);
        EXPECT_EQ(column("Kunden.DB", "K_Aktjahr").last().toInt(), c.expected);
        EXPECT_EQ(dm().OldKundenNr, 11);
        // Ends the read-only state of the third case, which would otherwise carry over into the
        // next.
        dm().SetTableReadOnly(kunden(), false);
    }
}

TEST_F(RulesKunden, ARefusalAfterTheRuleBeganItsTransactionDoesNotKeepTheDatabaseLocked)
{
    addCustomersWithObjects();
    addRow("Kunden.DB", {{"K_ID", 3}, {"K_Nr", 30}});
    // A rule of another group that refuses the post after ours.
    ChainHandler(kunden()->beforePost, [](Table& t) {
        if (t.fieldByName("K_Match")->asString() == QStringLiteral("Verboten"))
            throw EDatabaseError(QStringLiteral("Abgelehnt"));
    });
    const auto database = Session::instance().database(QStringLiteral("TuloDB"));
    struct Case {
        const char* ending;
        std::function<void()> end;
    };
    // After a refusal the user may cancel or simply do nothing, and the transaction must be gone
    // either way.
    const Case cases[] = {
        {"cancel", [&] { kunden()->cancel(); }},
        {"back in the event loop", [] { QCoreApplication::processEvents(); }},
    };
    for (const Case& c : cases) {
        moveTo(kunden(), "K_Nr", 30);
        kunden()->edit();
        kunden()->fieldByName("K_Match")->setAsString(QStringLiteral("Verboten"));
        kunden()->fieldByName("K_Nr")->setAsInteger(31);
        EXPECT_EQ(Refusal([&] { kunden()->post(); }), QStringLiteral("Abgelehnt"));
        // The check comes only after this step, so the transaction may stay open between the
        // refusal and the chosen ending.
        c.end();
        EXPECT_FALSE(database->inTransaction()) << c.ending;
        // After the event loop the record is still in edit, and this cancel leaves it for the next
        // case; in the first case the editing has already ended.
        kunden()->cancel();
    }
    // 31 is never stored, as both posts were refused.
    EXPECT_EQ(column("Kunden.DB", "K_Nr"), QVariantList({10, 11, 30}));
}

// A row posted inside a larger write that is rolled back and not typed again: its lock ends with
// the action, as after any post.
TEST_F(RulesKunden, TheLockOfARowWhosePostWasUndoneEndsWithTheAction)
{
    ASSERT_TRUE(SessionRegistry::instance().isStarted());
    addCustomersWithObjects();
    OtherSession other;
    kunden()->edit();
    kunden()->fieldByName("K_Name1")->setAsString(QStringLiteral("Zurück"));
    const qint64 customer = kunden()->rowId();
    {
        // Leaves its block without a commit, so the post inside is rolled back although it
        // succeeded by itself.
        Transaction tx(kunden()->database());
        kunden()->post();
    }
    EXPECT_NE(column("Kunden.DB", "K_Name1").first().toString(), QStringLiteral("Zurück"));
    QCoreApplication::processEvents(); // the end of the action
    // Here the post had gone through, so nobody is editing the record any more and its lock must
    // go. After a refused post the record stays in edit and keeps its lock.
    EXPECT_NO_THROW(other.locks.lockRecord(MandantDataPath, QStringLiteral("Kunden"), customer));
}
