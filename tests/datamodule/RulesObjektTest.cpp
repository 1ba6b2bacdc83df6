/*
 * Checks the rules for objects: defaults of a new one, refusal of unusable numbers, and what
 * happens to dependent rows on renumbering and deletion. A number change takes effect while the
 * field is being assigned: the rule asks, rewrites and saves inside setAsInteger, so most tests
 * inspect the tables without a post(). kRenumbered drives both seeding and checking. Answers are
 * queued in boxes beforehand, and recordProgress replaces the progress window with a list of
 * strings.
 */
#include "core/rules/RulesObjekt.h"

#include "RulesMasterFixture.h"
#include "core/rules/RulesKunden.h"
#include "platform/db/values/Errors.h"

#include <QDate>

#include <functional>

namespace
{

// The helpers compare through field; idField only serves to give the seeded rows distinct ids.
struct Dependent {
    const char* table;
    const char* idField;
    const char* field;
};

// Every table that follows an object's number.
const Dependent kRenumbered[] = {
    {"ObjTaet.db", "TS_ID", "TS_Objekt"},
    {"OMieter.DB", "OM_ID", "OM_ONr"},
    {"ObjektND.DB", "OND_ID", "OND_ObjNr"},
    {"ORgDef.db", "T_ID", "T_ObjektNr"},
    {"TourObj.db", "T_TourID", "TO_Objekt"},
    {"TermObj.DB", "T_ID", "T_Objekt"},
    {"TglFterm.DB", "TF_ID", "TF_ObjNr"},
    {"TglObj.DB", "A_TOID", "A_ObjektNr"},
    {"TglTaet.DB", "A_TOTID", "A_ObjNr"},
    {"KostsumH.DB", "K_ID", "K_ObjektNr"},
    {"KostsumD.DB", "K_ID", "K_ObjektNr"},
};

} // namespace

class RulesObjekt : public RulesMasterFixture
{
protected:
    Table* objekte() { return dm().TabObjekt; }

    // Objects 12 (O_ID 1) and 40 (O_ID 2), each with one row in every dependent table and an
    // invoice of object 12.
    void addObjectsWithDependents()
    {
        addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 12}});
        addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 40}});
        // The counter runs on through all eleven tables, up to 22. Object 12 gets the lower id of
        // each pair, so each column reads 12, 40 in key order.
        int id = 0;
        for (const Dependent& d : kRenumbered) {
            addRow(d.table, {{d.idField, ++id}, {d.field, 12}});
            addRow(d.table, {{d.idField, ++id}, {d.field, 40}});
        }
        // Not part of kRenumbered: the renumbering test uses this row to show that an invoice
        // keeps 12.
        addRow("Rechkopf.DB", {{"R_ID", 1}, {"R_ObjektNr", 12}});
        moveTo(objekte(), "O_Nr", 12);
    }

    // Each dependent table's object numbers in row order.
    static QList<QVariantList> dependentNumbers()
    {
        QList<QVariantList> all;
        for (const Dependent& d : kRenumbered)
            all << column(d.table, d.field);
        return all;
    }

    // There is no post() here because the change rule runs within setAsInteger and saves an
    // accepted number itself. Afterwards the table may be in browse state, or still in edit if the
    // number was refused.
    void setNumber(int nr)
    {
        objekte()->edit();
        objekte()->fieldByName("O_Nr")->setAsInteger(nr);
    }

    QStringList progress;
    // Lists opened minus lists closed; 0 after a call means that none was left open, even when the
    // rule ended in an exception.
    int openLists = 0;
    void recordProgress()
    {
        // Opening a list records three strings: the caption, the first line and the position as
        // "left,top". The hooks refer to this fixture until TearDown resets them.
        MasterRulesUi().OpenMessList
            = [this](const QString& caption, const QString& first, int left, int top) {
                  ++openLists;
                  progress << caption << first << QString::number(left) + u',' + QString::number(top);
              };
        MasterRulesUi().AddMessLine = [this](const QString& line) { progress << line; };
        MasterRulesUi().CloseMessList = [this] { --openLists; };
    }
};

TEST_F(RulesObjekt, NewObjectGetsTheLowestFreeNumberAndItsDefaults)
{
    addRow("Objekte.DB", {{"O_ID", 5}, {"O_Nr", 3}});
    addRow("Objekte.DB", {{"O_ID", 6}, {"O_Nr", 4}});
    dm().TabFirmen->first();
    dm().TabFirmen->edit();
    // Numbers are searched from 3 upwards: 3 and 4 are taken, so the new object gets 5. O_ID
    // follows the highest id instead, 6 + 1 = 7.
    dm().TabFirmen->fieldByName("F_MinNrObjekt")->setAsInteger(3);
    dm().TabFirmen->post();
    objekte()->refresh();
    objekte()->append();
    const QList<std::pair<const char*, QVariant>> expected = {
        {"O_ID", 7},
        {"O_Nr", 5},
        {"O_FormZusatzpos", 1},
        {"O_BerichtModus", 1},
        {"O_BerichtUnerledigt", 1},
        {"O_BerichtIntervall", 1},
        {"O_Zahlintervall", 1},
        {"O_Zahlintervall2", 1},
        {"O_Zahlintervall3", 1},
        {"O_FormularNo", 0},
        {"O_PrintFormNo", 0},
        {"O_RgZahlbed1", 0},
        {"O_RgZahlbed3", 0},
        {"O_UseKundenAdresseKb", false},
        {"O_KopienRG", 1},
        {"O_KopienKB", 1},
        {"O_KopfNo2", 0},
        {"O_Aktiv", true},
        {"O_Vertragsbeginn", QDate::currentDate()},
    };
    // These values are there right after append, before any field is assigned or the row posted.
    for (const auto& [field, value] : expected)
        EXPECT_EQ(objekte()->fieldByName(field)->value(), value) << field;
    // Append remembers the new number too, so a change before the first save would have 5 as its
    // old number.
    EXPECT_EQ(dm().OldObjektNr, 5);
    objekte()->post();
    EXPECT_EQ(objekte()->fieldByName("O_LastUser")->asString(), CurrentUserName);
}

TEST_F(RulesObjekt, AnInvalidNumberIsReportedAndReplacedByTheRememberedOne)
{
    addObjectsWithDependents();
    // 0 is no valid number, and 40 belongs to the other object.
    for (int nr : {0, 40}) {
        boxes->clear();
        setNumber(nr);
        // Exactly one box: the rule putting 12 back into the field must not set off a second
        // report.
        ASSERT_EQ(boxes->count(), 1) << nr;
        EXPECT_EQ(boxes->last().text, NumberInvalidText);
        EXPECT_EQ(objekte()->fieldByName("O_Nr")->asInteger(), 12);
        objekte()->cancel();
    }
    EXPECT_EQ(column("Objekte.DB", "O_Nr"), QVariantList({12, 40}));
}

TEST_F(RulesObjekt, RenumberSavesAtOnceAndOnYesRewritesEveryDependentTable)
{
    addObjectsWithDependents();
    // Opened before the change so that its detail view has to follow the object from 12 to 34.
    dm().TabObjTaetig->open();
    const QList<QVariantList> before = dependentNumbers();
    struct Case {
        MessageAnswer answer;
        int stored;
    };
    // No has to come first: it keeps 12 stored, so the second round can locate 12 again and change
    // it to 34.
    for (const Case& c : {Case{MessageAnswer::No, 12}, Case{MessageAnswer::Yes, 34}}) {
        boxes->clear();
        boxes->enqueue(c.answer);
        moveTo(objekte(), "O_Nr", 12);
        setNumber(34);
        ASSERT_EQ(boxes->count(), 1);
        EXPECT_EQ(boxes->last().text, ChangeQuestion);
        EXPECT_EQ(objekte()->state(), dsBrowse) << "saved by the change rule";
        EXPECT_EQ(column("Objekte.DB", "O_Nr"), QVariantList({c.stored, 40}));
    }
    // Position 0 is object 12's row in each table, so 12, 40 becomes 34, 40 and the other object's
    // row must stay as it was.
    QList<QVariantList> after = before;
    for (QVariantList& numbers : after)
        numbers[0] = 34;
    EXPECT_EQ(dependentNumbers(), after);
    EXPECT_EQ(column("Rechkopf.DB", "R_ObjektNr"), QVariantList({12})) << "documents keep the old number";
    EXPECT_TRUE(readFile(SyslogFileName).contains(QStringLiteral(">OBJ-Renumber:12->34")));
    EXPECT_EQ(dm().OldObjektNr, 34);
    EXPECT_EQ(dm().TabObjTaetig->recordCount(), 1) << "the services follow in the detail view";
}

TEST_F(RulesObjekt, RenumberWithoutDependentsAsksNothing)
{
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 50}});
    addRow("KostsumH.DB", {{"K_ID", 1}, {"K_ObjektNr", 50}});
    moveTo(objekte(), "O_Nr", 50);
    setNumber(51);
    // The cost-sum row is the only other user of number 50 and doesn't make the rule ask, so no
    // answer is queued.
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(column("Objekte.DB", "O_Nr"), QVariantList({51}));
    EXPECT_EQ(column("KostsumH.DB", "K_ObjektNr"), QVariantList({51})) << "rewritten although not counted";
}

TEST_F(RulesObjekt, NothingIsRewrittenWhileTheOldNumberBelongsToAnotherObject)
{
    addObjectsWithDependents();
    moveTo(objekte(), "O_Nr", 40);
    objekte()->edit();
    // Must follow edit(), which itself remembers the current number 40. Number 12 belongs to the
    // object with O_ID 1, so a rewrite from 12 to 41 would take that object's rows away.
    dm().OldObjektNr = 12; // remembered for another record
    // With Yes waiting, a refused question can't be the reason why nothing is rewritten.
    boxes->enqueue(MessageAnswer::Yes);
    objekte()->fieldByName("O_Nr")->setAsInteger(41);
    EXPECT_EQ(column("Objekte.DB", "O_Nr"), QVariantList({12, 41}));
    EXPECT_EQ(column("ObjTaet.db", "TS_Objekt"), QVariantList({12, 40}));
    EXPECT_EQ(dm().OldObjektNr, 41);
}

TEST_F(RulesObjekt, ALockedDependentRowStopsTheRenumberingAndNothingIsRewritten)
{
    addObjectsWithDependents();
    recordProgress();
    const QList<QVariantList> before = dependentNumbers();
    OtherSession other;
    // TglTaet.DB is ninth of the eleven tables in kRenumbered; the lock is on object 12's row,
    // which the rewrite has to change.
    other.locks.lockRecord(MandantDataPath, QStringLiteral("TglTaet"), rowIdOf("TglTaet.DB", "A_ObjNr", 12));
    boxes->enqueue(MessageAnswer::Yes);
    bool lockReported = false;
    try {
        setNumber(34);
    } catch (const EDatabaseError& e) {
        lockReported = IsLockError(e);
    }
    EXPECT_TRUE(lockReported);
    // Compares all eleven tables with the earlier copy, so a partial rewrite in any of them would
    // show.
    EXPECT_EQ(dependentNumbers(), before);
    EXPECT_EQ(column("Objekte.DB", "O_Nr"), QVariantList({12, 40}));
    EXPECT_EQ(openLists, 0) << "the progress list is closed";
}

TEST_F(RulesObjekt, DeleteAsksAndRemovesTheDependentRowsOnYes)
{
    addObjectsWithDependents();
    // These rows refer to O_ID, not to the object number: 1 means object 12 and 2 means object 40.
    // OD_ID runs the other way round, so mixing up the two columns would delete the wrong row.
    addRow("ObjDV.db", {{"OD_ID", 1}, {"OD_ObjID", 2}});
    addRow("ObjDV.db", {{"OD_ID", 2}, {"OD_ObjID", 1}});
    recordProgress();

    boxes->enqueue(MessageAnswer::No);
    EXPECT_EQ(Refusal([&] { objekte()->deleteRecord(); }), QStringLiteral("EAbort"));
    EXPECT_EQ(column("Objekte.DB", "O_Nr"), QVariantList({12, 40}));
    EXPECT_EQ(column("ObjTaet.db", "TS_Objekt"), QVariantList({12, 40}));

    boxes->enqueue(MessageAnswer::Yes);
    moveTo(objekte(), "O_Nr", 12);
    objekte()->deleteRecord();
    EXPECT_EQ(boxes->last().text, DeleteQuestion);
    EXPECT_EQ(column("Objekte.DB", "O_Nr"), QVariantList({40}));
    for (const Dependent& d : kRenumbered) {
        // The two cost-sum tables follow a renumbering but keep their rows when the object is
        // deleted.
        const bool kept = QByteArray(d.table).startsWith("Kostsum");
        EXPECT_EQ(rowsWith(d.table, d.field, 12), kept ? 1 : 0) << d.table;
        EXPECT_EQ(rowsWith(d.table, d.field, 40), 1) << d.table;
    }
    EXPECT_EQ(column("ObjDV.db", "OD_ObjID"), QVariantList({2}));
    const QString del = QStringLiteral("Verknüpfte Datenbankeinträge wurden gelöscht");
    const QString kor = QStringLiteral("Verknüpfte Datenbankeinträge wurden korrigiert");
    // Three strings from opening the list, then one line per step in this order. The exact match
    // also shows that the delete answered with No had reported nothing.
    EXPECT_EQ(progress,
        QStringList({"Datenbank-Manager", "Lösche Einträge", "200,200", del + ":Objekt-Tätigkeiten",
            del + ":Mieter.DB", del + ":Notdienste", del + ":Standard-Rechnungnen", kor + ":Touren",
            del + ":Fixtermine", kor + ":Objekt-Termine", del + ":Tageslisten"}));
    EXPECT_EQ(openLists, 0);
}

TEST_F(RulesObjekt, AnObjectWithoutDependentsGoesWithItsRegisterRowsOnly)
{
    addRow("Objekte.DB", {{"O_ID", 3}, {"O_Nr", 60}});
    addRow("ObjDV.db", {{"OD_ID", 1}, {"OD_ObjID", 3}});
    addRow("KostsumD.DB", {{"K_ID", 1}, {"K_ObjektNr", 60}});
    moveTo(objekte(), "O_Nr", 60);
    objekte()->deleteRecord();
    // Neither the register row nor the cost-sum row leads to a question, so the delete goes
    // through without a queued answer.
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(rowsWith("Objekte.DB", "O_Nr", 60), 0);
    EXPECT_EQ(rowsWith("ObjDV.db", "OD_ObjID", 3), 0);
    EXPECT_EQ(rowsWith("KostsumD.DB", "K_ObjektNr", 60), 1);
}
