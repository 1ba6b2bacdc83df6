/*
 * Checks the rules that run when module tables are appended to, edited, posted or deleted:
 * emergency services, the entries linking them to objects, tenants and keys. The tests seed rows
 * with addRow, trigger a rule through an ordinary table or field call and read the outcome from
 * the field, the message boxes or the stored column. A rule refuses by throwing, which Refusal
 * turns into text. Answers to questions must be queued in boxes before the call that asks.
 */
#include "RulesMasterFixture.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/values/Errors.h"

#include <QDate>

#include <functional>

class RulesNotdienst : public RulesMasterFixture
{
protected:
    Table* notdienste() { return dm().TabNotdienst; }

    // Emergency services 1 and 2; objects 12, 13 and 14 all list service 1, object 12 also 2.
    void addServices()
    {
        addRow("Notdnst.DB", {{"ND_ID", 1}, {"ND_Nr", 1}, {"ND_Match", "Sanitär"}});
        addRow("Notdnst.DB", {{"ND_ID", 2}, {"ND_Nr", 2}, {"ND_Match", "Elektro"}});
        // The running counter gives keys 1 to 3 to the entries for service 1 and key 4 to the one
        // for service 2, so column() returns OND_NdNr in key order as 1, 1, 1, 2.
        int id = 0;
        for (int objekt : {12, 13, 14}) {
            addRow("Objekte.DB", {{"O_ID", objekt}, {"O_Nr", objekt}});
            addRow("ObjektND.db", {{"OND_ID", ++id}, {"OND_ObjNr", objekt}, {"OND_NdNr", 1}});
        }
        addRow("ObjektND.db", {{"OND_ID", ++id}, {"OND_ObjNr", 12}, {"OND_NdNr", 2}});
        // The tests edit or delete the current row without locating it first, so the module table
        // has to stand on service 1.
        moveTo(notdienste(), "ND_Nr", 1);
    }
};

TEST_F(RulesNotdienst, NumberZeroIsRefusedAndATakenNumberIsReplacedByTheRememberedOne)
{
    addServices();
    notdienste()->edit();
    notdienste()->fieldByName("ND_Nr")->setAsInteger(0);
    // The refused post leaves the record in edit state; the next attempt with 2 relies on that and
    // calls no edit() of its own.
    EXPECT_EQ(Refusal([&] { notdienste()->post(); }), QStringLiteral("EAbort"));
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, NumberTakenText);

    // The unique index refuses a taken number; the old one comes back.
    notdienste()->fieldByName("ND_Nr")->setAsInteger(2);
    EXPECT_EQ(Refusal([&] { notdienste()->post(); }),
        QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!"));
    EXPECT_EQ(notdienste()->state(), dsEdit);
    EXPECT_EQ(notdienste()->fieldByName("ND_Nr")->asInteger(), 1);
    notdienste()->cancel();

    // A change of the number rewrites nothing.
    notdienste()->edit();
    notdienste()->fieldByName("ND_Nr")->setAsInteger(7);
    notdienste()->post();
    // The service is now 7, yet its three entries still read 1.
    EXPECT_EQ(column("ObjektND.db", "OND_NdNr"), QVariantList({1, 1, 1, 2}));
}

TEST_F(RulesNotdienst, NewEmergencyServiceGetsTheNextNumber)
{
    addServices();
    notdienste()->append();
    // With services 1 and 2 present, number and id both become 3 at append, before anything is
    // posted.
    EXPECT_EQ(notdienste()->fieldByName("ND_Nr")->asInteger(), 3);
    EXPECT_EQ(notdienste()->fieldByName("ND_ID")->asInteger(), 3);
    notdienste()->cancel();
}

TEST_F(RulesNotdienst, DeleteAsksAndOnYesRemovesTheObjectsEntries)
{
    addServices();
    boxes->enqueue(MessageAnswer::No);
    EXPECT_EQ(Refusal([&] { notdienste()->deleteRecord(); }), QStringLiteral("EAbort"));
    EXPECT_EQ(boxes->last().text, DeleteQuestion);
    EXPECT_EQ(column("ObjektND.db", "OND_NdNr"), QVariantList({1, 1, 1, 2}));
    boxes->enqueue(MessageAnswer::Yes);
    // Locates service 1 again so that the second delete surely hits the row the first one was
    // refused for.
    moveTo(notdienste(), "ND_Nr", 1);
    notdienste()->deleteRecord();
    EXPECT_EQ(column("Notdnst.DB", "ND_Nr"), QVariantList({2}));
    EXPECT_EQ(column("ObjektND.db", "OND_NdNr"), QVariantList({2}));
}

TEST_F(RulesNotdienst, AnObjectsEntryNeedsAnExistingServiceOnceAndOffersThePicker)
{
    addServices();
    // Object 13 lists service 1 only, so 2 is new for it and 1 a duplicate; object 12's entry for
    // service 2 must not count here.
    moveTo(dm().TabObjekt, "O_Nr", 13);
    Table* entries = dm().TabObjND;
    entries->open();
    QList<int> pickerCalls;
    // The picker is placed relative to this corner: 100 + 240 = 340 and 50 + 140 = 190, as the
    // recorded calls show.
    MasterRulesUi().ObjektFormTopLeft = [] { return QPoint(100, 50); };
    struct Case {
        int typed;
        int picked; // what the picker answers; the typed number is a cancel
        QString refusal;
        int stored;
    };
    const Case cases[] = {
        {2, 0, QString(), 2},
        {1, 0, QStringLiteral("Der Eintrag ist bereits vorhanden!"), 1},
        {9, 2, QString(), 2},
        {9, 9, QStringLiteral("Objekt-Notdienst: Sie müssen eine gültige Nummer eingeben"), 9},
    };
    for (const Case& c : cases) {
        MasterRulesUi().SelectNotdienst = [&](int start, int left, int top) {
            pickerCalls << start << left << top;
            return c.picked;
        };
        entries->append();
        EXPECT_GT(entries->fieldByName("OND_ID")->asInteger(), 4);
        // The rule already runs on assignment, not at post; after a refusal the field still holds
        // the typed number, here 1 or 9.
        EXPECT_EQ(Refusal([&] { entries->fieldByName("OND_NdNr")->setAsInteger(c.typed); }), c.refusal);
        EXPECT_EQ(entries->fieldByName("OND_NdNr")->asInteger(), c.stored);
        entries->cancel();
    }
    // Only the two cases typing the unknown 9 reach the picker, each recording start, left and
    // top; 1 and 2 exist and are judged without it.
    EXPECT_EQ(pickerCalls, QList<int>({9, 340, 190, 9, 340, 190}));
    // An entry without an existing service is not saved.
    entries->append();
    EXPECT_EQ(Refusal([&] { entries->post(); }), QStringLiteral("EAbort"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Notdienste: Sie müssen eine gültige Nummer eingeben"));
    entries->cancel();
}

TEST_F(RulesNotdienst, NewTenantsAndKeysGetTheirIdsAndAKeyIsDatedToday)
{
    addRow("OMieter.DB", {{"OM_ID", 4}, {"OM_Onr", 12}});
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}});
    moveTo(dm().TabObjekt, "O_Nr", 12);
    dm().TabMieter->open();
    dm().TabMieter->append();
    // The highest tenant id is 4, so the new one gets 5; the empty key table below starts at 1.
    EXPECT_EQ(dm().TabMieter->fieldByName("OM_ID")->asInteger(), 5);
    dm().TabMieter->cancel();

    Table* keys = dm().TabSchluessel;
    keys->open();
    keys->append();
    EXPECT_EQ(keys->fieldByName("S_ID")->asInteger(), 1);
    EXPECT_EQ(keys->fieldByName("S_Gegeben")->asDate(), QDate::currentDate());
    EXPECT_EQ(keys->fieldByName("S_Nr")->value(), QVariant(0));
    EXPECT_TRUE(keys->fieldByName("S_Objekt")->isNull());
    keys->cancel();
}
