// The delivery-note list on a real client: marking by open quantity, printing, deleting (billed
// notes refused, planning entries released) and archiving, each with and without its right.
#include "LieferscheinFixture.h"
#include "core/startup/Hooks.h"
#include "printforms/frame/ReportEntries.h"
#include "sales/delivery/DeliveryWiring.h"
#include "sales/delivery/LieferscheinRules.h"
#include "sales/delivery/Lschein.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"

#include <QToolButton>

#include <memory>

namespace
{

// Shared ground for the tests of the list. A test writes its rows with addNote and mark, sets
// rights or hooks, and then calls window(), which builds the list over that data. Results are read
// back from the tables rather than from the window.
class LieferscheinList : public LieferscheinFixture
{
protected:
    void SetUp() override
    {
        LieferscheinFixture::SetUp();
        dm().TabLSKopf->open();
    }

    // The window goes first, while the table, the data module and the user's rights it was built
    // on still exist. The base class takes those down afterwards.
    void TearDown() override
    {
        window_.reset();
        dm().TabLSKopf->close();
        LieferscheinFixture::TearDown();
    }

    // Builds the window on the first call and hands back the same one later. The refresh before it
    // makes the open header table pick up rows that addNote and mark wrote through other table
    // objects. It runs only once, so rows and marks belong before the first call.
    TF_Liefschein& window()
    {
        if (!window_) {
            dm().TabLSKopf->refresh();
            window_ = std::make_unique<TF_Liefschein>();
            window_->show();
            window_->FormActivate();
        }
        return *window_;
    }

    // A note of object 7 with lines of the given quantities and billed quantities.
    static void addNote(int id, const QVariantMap& extra = {}, const QList<QPair<double, double>>& lines = {})
    {
        QVariantMap head{{"R_ID", id}, {"R_Nr", QStringLiteral("L%1").arg(id)}, {"R_ObjektNr", 7},
            {"R_LsTyp", 0}, {"R_CreatorID", 0}, {"R_AutoLS", false}, {"R_Buchung", 0}, {"R_Selected", false}};
        // Entries of `extra` replace a default of the same name or add a further field, so a test
        // names only what differs from an open, unbilled, hand-made note.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            head[it.key()] = it.value();
        addRow(QStringLiteral("LSkopf.DB"), head);
        int n = 0;
        for (const auto& [menge, geliefert] : lines) {
            ++n;
            // The line key is built from the note's: note 4's first line gets S_ID 41, its second
            // 42. Keys stay distinct for up to ten lines a note; an eleventh line of note 1 would
            // get 21, the first key of note 2.
            addRow(QStringLiteral("LSsatz.DB"),
                {{"S_ID", id * 10 + n}, {"S_Ref", id}, {"S_PosNr", 1000000 * n}, {"S_PosArt", 0},
                    {"S_PosTyp", 4}, {"S_Menge", menge}, {"S_MengeGeliefert", geliefert}, {"S_EPreis", 1.0},
                    {"S_MwstKz", 1}});
        }
    }

    // Reads the stored flag through a fresh table. A note that no longer exists also gives false,
    // so a test that needs the note to be there checks exists() as well.
    static bool marked(int id) { return value("LSkopf.DB", "R_ID", id, "R_Selected").toBool(); }
    static bool exists(int id) { return value("LSkopf.DB", "R_ID", id, "R_ID").isValid(); }

    // Sets the flag directly in the table, as the user's marking would leave it. A missing id
    // fails the test but ends only this function; the test body runs on.
    static void mark(std::initializer_list<int> ids)
    {
        Table t(MandantDataPath, QStringLiteral("LSkopf.DB"));
        t.open();
        for (int id : ids) {
            ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), id));
            t.edit();
            t.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(true);
            t.post();
        }
    }

    std::unique_ptr<TF_Liefschein> window_;
};

} // namespace

// What counts is the sum over a note's lines of quantity less billed quantity. Note 2 has 3 - 1 =
// 2 open; note 3 has (3 - 4) + (1 - 0) = 0, although its second line alone would look open.
TEST_F(LieferscheinList, OpenAndSettledNotesAreMarkedByTheirOpenQuantity)
{
    addNote(1, {}, {{2, 2}, {1, 1}}); // billed
    addNote(2, {}, {{3, 1}}); // open
    addNote(3, {}, {{3, 4}, {1, 0}}); // over-billed line cancels the other: settled
    addNote(4, {}, {{1, 0.995}}); // 0.005 open: settled
    TF_Liefschein& w = window();
    w.setMarkingMode(true);
    w.markByOpen(true);
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(marked(4));
    // The second call replaces the marks of the first instead of adding to them: note 2, marked a
    // moment ago, has to lose its mark.
    w.markByOpen(false);
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_TRUE(marked(3));
    EXPECT_TRUE(marked(4));
    w.markAll(true);
    EXPECT_EQ(w.countMarked(), 4);
    w.markAll(false);
    EXPECT_EQ(w.countMarked(), 0);
}

TEST_F(LieferscheinList, DeleteRefusesBilledNotesAndReleasesPlanningEntries)
{
    addNote(1, {}, {{1, 0}});
    addNote(2, {{"R_Buchung", 77}, {"R_RechNr", "RG-77"}}, {{1, 1}});
    addNote(3, {{"R_LsTyp", 2}, {"R_CreatorID", 44}}, {{1, 0}});
    addNote(4, {{"R_LsTyp", 1}, {"R_CreatorID", 55}, {"R_AutoLS", true}}, {{2, 0}});
    addNote(5, {{"R_LsTyp", 2}, {"R_CreatorID", 66}, {"R_AutoLS", true}});
    // The planning rows point back at their notes: T_ID or A_TOID equals the note's R_CreatorID,
    // and the LsID field holds the note's R_ID. Type 2 notes go with TermObj, the type 1 note with
    // TglObj.
    addRow(QStringLiteral("TermObj.DB"), {{"T_ID", 44}, {"T_LsID", 3}});
    addRow(QStringLiteral("TglObj.DB"), {{"A_TOID", 55}, {"A_TourID", 9}, {"A_LsID", 4}});
    addRow(QStringLiteral("TermObj.DB"), {{"T_ID", 66}, {"T_LsID", 5}});
    mark({1, 2, 3, 4, 5});
    TF_Liefschein& w = window();
    // Drops earlier boxes so that the texts checked below come from this click alone.
    boxes->clear();
    // The list's question; the billed note's error; note 3; note 4; note 5 refused.
    boxes->enqueue(
        {MessageAnswer::Yes, MessageAnswer::Ok, MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::No});
    w.sbtnDeleteRg->click();

    EXPECT_FALSE(exists(1));
    EXPECT_TRUE(exists(2));
    // A note that was refused, by the program or by the user, stays in the table but loses its
    // mark.
    EXPECT_FALSE(marked(2));
    EXPECT_FALSE(exists(3));
    EXPECT_FALSE(exists(4));
    EXPECT_TRUE(exists(5));
    EXPECT_FALSE(marked(5));
    // Notes 1, 3 and 4 take their one line each with them, and note 5 never had one.
    EXPECT_EQ(rows(QStringLiteral("LSsatz.DB")), 1); // the billed note's line
    EXPECT_EQ(value("TermObj.DB", "T_ID", 44, "T_LsID").toInt(), 0);
    EXPECT_EQ(value("TglObj.DB", "A_TOID", 55, "A_LsID").toInt(), 0);
    // Note 5 was kept, so its planning entry must still point to it; only entries of deleted notes
    // go back to 0.
    EXPECT_EQ(value("TermObj.DB", "T_ID", 66, "T_LsID").toInt(), 5);
    const QStringList texts = boxes->texts();
    // Five answered boxes and the closing count make six. The count of 3 stands for notes 1, 3 and
    // 4.
    ASSERT_EQ(texts.size(), 6) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(texts[0],
        QStringLiteral("Es sind 5 Einträge markiert.\rMöchten Sie diese Lieferscheine wirklich löschen?"));
    EXPECT_EQ(texts[1],
        QStringLiteral("Der Lieferschein L2 wurde bereits mit der Rechnung RG-77 berechnet!\rEr kann nicht "
                       "gelöscht werden."));
    EXPECT_EQ(texts[2],
        QStringLiteral("Lieferschein L3 :\rDer Lieferschein wurde von der Terminverwaltung erstellt!\r"
                       "Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(texts[3],
        QStringLiteral("Lieferschein L4 :\rDieser Lieferschein soll autmatisch in Rechnung gestellt werden!\r"
                       "Der Lieferschein wurde von der Tageslisten-Rückerfassung erstellt!\r"
                       "Möchten Sie den Datensatz löschen?"));
    EXPECT_EQ(texts[5], QStringLiteral("Es wurden 3 Datensätze gelöscht."));
}

// The editor books 4 of the 20 pieces out, leaving 16. Nothing of the line is billed, so deleting
// the note returns all 4. The stock is summed over every copy of the article, whichever one was
// booked.
TEST_F(LieferscheinList, DeletingAnArticleLineGivesTheUnbilledStockBack)
{
    const int id = noteWithArticleLine(4);
    ASSERT_GT(id, 0);
    ASSERT_DOUBLE_EQ(stockA5(), 16.0);
    mark({id});
    TF_Liefschein& w = window();
    boxes->enqueue(MessageAnswer::Yes);
    w.sbtnDeleteRgClick();
    EXPECT_FALSE(exists(id));
    EXPECT_DOUBLE_EQ(stockA5(), 20.0);
}

TEST_F(LieferscheinList, BulkCommandsNeedTheirRights)
{
    addNote(1, {}, {{1, 1}});
    mark({1});
    int archived = 0;
    AppHooks().accounts.StartAuslagerung
        = [&](const QString&, const QString&, const QString&, const QString&) { ++archived; };
    int printedCount = 0;
    ReportEntries().PrintLieferscheinReport = [&](int, bool, const QString&) { ++printedCount; };
    // The rights are cut before window() builds and activates the list, so the buttons are judged
    // under the reduced rights.
    setRights(1); // view only
    TF_Liefschein& w = window();
    // isVisibleTo asks whether the button would show within its window, so the result does not
    // hang on the window itself being on screen.
    EXPECT_FALSE(w.sbtnDeleteRg->isVisibleTo(&w));
    EXPECT_FALSE(w.sbtnEditRg->isVisibleTo(&w));
    EXPECT_FALSE(w.sbtnAuslag->isVisibleTo(&w));
    EXPECT_FALSE(w.sbtnPrint->isVisibleTo(&w));
    EXPECT_FALSE(w.sbtnRgNeu->isVisibleTo(&w));
    boxes->clear();
    // The handlers are called directly because their buttons are hidden. Each has to check the
    // right on its own, refuse with one message and leave note and hooks untouched.
    w.sbtnDeleteRgClick();
    w.sbtnAuslagClick();
    w.sbtnPrintClick();
    w.sbtnEditRgClick();
    w.sbtnRgNeuClick();
    EXPECT_TRUE(exists(1));
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(archived, 0);
    EXPECT_EQ(printedCount, 0);
    EXPECT_EQ(boxes->texts(),
        QStringList({QStringLiteral("Sie haben keine Berechtigung zum Löschen der Daten."),
            QStringLiteral("Sie haben keine Berechtigung zum Exportieren der Daten."),
            QStringLiteral("Sie haben keine Berechtigung für diese Funktion."),
            QStringLiteral("Sie haben keine Berechtigung für diese Funktion."),
            QStringLiteral("Sie haben keine Berechtigung zum Neuanlegen von Datensätzen.")}));
}

TEST_F(LieferscheinList, ArchiveLeavesOutOpenNotesOnRequestAndMovesTheRest)
{
    addNote(1, {}, {{1, 1}}); // settled
    addNote(2, {}, {{3, 1}}); // open, left out
    addNote(3, {}, {{2, 0}}); // open, kept
    mark({1, 2, 3});
    QStringList tables;
    QList<int> markedAtMove;
    // The marks are read inside the hook because the set at the moment of the move is what counts.
    AppHooks().accounts.StartAuslagerung
        = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
              tables = {a, b, c, d};
              for (int id : {1, 2, 3})
                  if (marked(id))
                      markedAtMove << id;
          };
    TF_Liefschein& w = window();
    boxes->clear();
    // Yes leaves note 2 out, No keeps note 3 although it is open, and the last Yes confirms the
    // move. Settled note 1 raises no question.
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Yes});
    w.sbtnAuslag->click();
    EXPECT_EQ(tables,
        QStringList({QStringLiteral("LSkopf.DB"), QStringLiteral("LSsatz.DB"), QStringLiteral("LSkopf.DB"),
            QStringLiteral("LSsatz.DB")}));
    // Leaving a note out means its mark is gone before the hook runs, which is why the final
    // question speaks of 2 entries and not 3.
    EXPECT_EQ(markedAtMove, QList<int>({1, 3}));
    const QStringList texts = boxes->texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0],
        QStringLiteral("Der markierte Lieferscheine ist nicht erledigt!\rSoll dieser Lieferschein "
                       "ausgeklammert werden?"));
    EXPECT_EQ(texts[2],
        QStringLiteral(
            "Es sind 2 Einträge markiert.\rMöchten Sie diese Datensätze in die Datenablage überstellen?"));
}

TEST_F(LieferscheinList, PrintingTwiceKeepsTheFirstPrintDate)
{
    // Both notes start with the same old date and differ only in their print counter, so the
    // counter alone decides which date is replaced.
    const QDate first(2024, 2, 1);
    addNote(1, {{"R_Drucke", 0}, {"R_DatumDruck", first}, {"R_PrintFormNo", 40001}}, {{1, 0}});
    addNote(2, {{"R_Drucke", 1}, {"R_DatumDruck", first}, {"R_PrintFormNo", 40001}}, {{1, 0}});
    QList<int> printedIds;
    ReportEntries().PrintLieferscheinReport = [&](int id, bool preview, const QString&) {
        EXPECT_FALSE(preview);
        printedIds << id;
    };
    mark({1, 2});
    TF_Liefschein& w = window();
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    w.sbtnPrint->click();
    EXPECT_EQ(printedIds, QList<int>({1, 2}));
    // Counter 0 means never printed: note 1 takes today's date and goes to 1. Note 2 was printed
    // once, so it keeps its date and only counts up to 2.
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 1, "R_DatumDruck").toDate(), QDate::currentDate());
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 1, "R_Drucke").toInt(), 1);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 2, "R_DatumDruck").toDate(), first);
    EXPECT_EQ(value("LSkopf.DB", "R_ID", 2, "R_Drucke").toInt(), 2);
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 2 Datensätze gedruckt."));
}

TEST_F(LieferscheinList, MenuHandlerOpensTheListOnlyWithTheRight)
{
    // Puts the handler into the menu registry, where it is then looked up by name.
    RegisterDeliveryMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("sbtnLieferscheinClick")));
    setRights(0);
    boxes->clear();
    MenuAction(QStringLiteral("sbtnLieferscheinClick"))();
    EXPECT_EQ(
        boxes->texts(), QStringList({QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")}));

    setRights(1);
    QString shown;
    // The script must stand before the action is called, since the call returns only after the
    // modal list is closed, and this step closes it.
    ModalScript script{[&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    }};
    MenuAction(QStringLiteral("sbtnLieferscheinClick"))();
    EXPECT_EQ(shown, QStringLiteral("F_Liefschein"));
    // Nothing left over proves that the window really opened and the step ran.
    EXPECT_EQ(script.remaining(), 0);
}

TEST_F(LieferscheinList, PreviewShowsTheCurrentNoteOutsideMarkingModeOnly)
{
    addNote(1, {{"R_PrintFormNo", 40001}}, {{1, 0}});
    QList<int> previewed;
    ReportEntries().PrintLieferscheinReport = [&](int id, bool preview, const QString& layout) {
        EXPECT_TRUE(preview);
        // The layout file follows from the note's R_PrintFormNo: 40001 leads to a name ending in
        // ORM40001.QFD, in whatever case.
        EXPECT_TRUE(layout.endsWith(QStringLiteral("ORM40001.QFD"), Qt::CaseInsensitive))
            << layout.toStdString();
        previewed << id;
    };
    TF_Liefschein& w = window();
    // In marking mode the same double click must not preview; once the mode is off it shows the
    // current note exactly once.
    w.setMarkingMode(true);
    DoubleClickColumn(w.HeaderGrid, 0);
    EXPECT_TRUE(previewed.isEmpty());
    w.setMarkingMode(false);
    DoubleClickColumn(w.HeaderGrid, 0);
    EXPECT_EQ(previewed, QList<int>({1}));
}
