// The order list on a real client: marking, printing, deleting and archiving with and without
// their rights, the delivered colour of the line grid, the editor behind "&Editor" and the menu
// handler.
#include "AuftragFixture.h"
#include "accounts/docframe/DocumentListWindow.h"
#include "core/documents/DMFakturaPrint.h"
#include "core/startup/Hooks.h"
#include "platform/ui/grid/DbGrid.h"
#include "printforms/frame/ReportEntries.h"
#include "sales/orders/Auftrag.h"
#include "sales/orders/AuftragWiring.h"
#include "shell/main/MenuRegistry.h"

#include <QToolButton>

#include <memory>
#include <stdexcept>

namespace
{

// Holds one list window per test, created on first use, so that a test can first add its orders,
// set its rights and install its hooks.
class AuftragList : public AuftragFixture
{
protected:
    void TearDown() override
    {
        // The window works on the module's tables, so it has to go before the base class closes
        // them.
        window_.reset();
        AuftragFixture::TearDown();
    }

    TF_Auftrag& window()
    {
        if (!window_) {
            // Orders are written through separate tables after SetUp has opened this one. The
            // refresh brings them into the view before the window reads it.
            dm().TabAuftKopf->refresh();
            window_ = std::make_unique<TF_Auftrag>();
            window_->show();
            window_->FormActivate();
        }
        return *window_;
    }

    static bool marked(int id) { return value("Auftkopf.DB", "R_ID", id, "R_Selected").toBool(); }
    // Asks for the key field itself and tests validity, since a missing row would otherwise look
    // like a zero.
    static bool exists(int id) { return value("Auftkopf.DB", "R_ID", id, "R_ID").isValid(); }

    // Sets the mark directly in the stored table, without using the list's own marking mode.
    static void mark(std::initializer_list<int> ids)
    {
        Table t(MandantDataPath, QStringLiteral("Auftkopf.DB"));
        t.open();
        for (int id : ids) {
            ASSERT_TRUE(t.locate(QStringLiteral("R_ID"), id));
            t.edit();
            t.fieldByName(QStringLiteral("R_Selected"))->setAsBoolean(true);
            t.post();
        }
    }

    std::unique_ptr<TF_Auftrag> window_;
};

} // namespace

// Rights are checked twice: the buttons are hidden, and each handler refuses by itself when it is
// called directly. The order is marked and has a form, so the missing right is the only thing that
// can stop the commands.
TEST_F(AuftragList, BulkCommandsAndEditorNeedTheirRights)
{
    addOrder(1, {{"R_PrintFormNo", 13001}}, {{1, 0, 0}});
    mark({1});
    int archived = 0;
    // Printing and archiving are reached through replaceable hooks. Counting the calls shows that
    // nothing got past the check.
    AppHooks().accounts.StartAuslagerung
        = [&](const QString&, const QString&, const QString&, const QString&) { ++archived; };
    int printedCount = 0;
    ReportEntries().PrintAuftragReport = [&](int, bool, const QString&) { ++printedCount; };
    setRights(1); // view only
    TF_Auftrag& w = window();
    // isVisibleTo asks whether the button would show inside its window, which does not depend on
    // the state of the window on screen.
    for (QWidget* b : {static_cast<QWidget*>(w.sbtnPrint), static_cast<QWidget*>(w.sbtnDelete),
             static_cast<QWidget*>(w.sbtnAuslag), static_cast<QWidget*>(w.sbtnEdit),
             static_cast<QWidget*>(w.sbtnNeu), static_cast<QWidget*>(w.sbtnSelect)})
        EXPECT_FALSE(b->isVisibleTo(&w)) << b->objectName().toStdString();
    boxes->clear();
    w.sbtnDeleteClick();
    w.sbtnAuslagClick();
    w.sbtnPrintClick();
    w.sbtnEditClick();
    w.sbtnNeuClick();
    EXPECT_TRUE(exists(1));
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(archived, 0);
    EXPECT_EQ(printedCount, 0);
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 1, "R_Drucke").toInt(), 0);
    // One refusal per call, in call order: delete, archive, print, edit, new. No ModalScript is
    // set up because no editor may open.
    EXPECT_EQ(boxes->texts(),
        QStringList({QStringLiteral("Sie haben keine Berechtigung zum Löschen der Daten."),
            QStringLiteral("Sie haben keine Berechtigung zum Exportieren der Daten."),
            QStringLiteral("Sie haben keine Berechtigung für diese Funktion."),
            QStringLiteral("Sie haben keine Berechtigung für diese Funktion."),
            QStringLiteral("Sie haben keine Berechtigung zum Neuanlegen von Datensätzen.")}));
}

// Form numbers decide the layout: 13001 and 13002 are order forms, while 12001 is not, so that
// order falls back to the form of the current order.
TEST_F(AuftragList, PrintingCountsUnmarksAndUsesEachOrdersOwnForm)
{
    addOrder(1, {{"R_PrintFormNo", 13001}}, {{1, 0, 0}});
    addOrder(2, {{"R_PrintFormNo", 12001}, {"R_Drucke", 2}}, {{1, 0, 0}}); // no order form: the batch form
    addOrder(3, {{"R_PrintFormNo", 13002}}, {{1, 0, 0}}); // not marked
    QList<QPair<int, QString>> printed;
    ReportEntries().PrintAuftragReport = [&](int id, bool preview, const QString& layout) {
        EXPECT_FALSE(preview);
        // Only the file name is kept, in upper case, so the check does not depend on the folder or
        // on the spelling of the path.
        printed << qMakePair(id, layout.section(QLatin1Char('/'), -1).toUpper());
    };
    mark({1, 2});
    TF_Auftrag& w = window();
    ASSERT_TRUE(w.gotoKey(1)); // the current order's form is the batch form
    boxes->clear();
    // Answers the confirmation in advance; without a queued answer the run would not have its
    // consent.
    boxes->enqueue(MessageAnswer::Yes);
    w.sbtnPrint->click();
    EXPECT_EQ(printed,
        (QList<QPair<int, QString>>{
            {1, QStringLiteral("ORM13001.QFD")}, {2, QStringLiteral("ORM13001.QFD")}}));
    EXPECT_FALSE(marked(1));
    EXPECT_FALSE(marked(2));
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 1, "R_Drucke").toInt(), 1);
    // The print count is raised, not set: it goes from 2 to 3 here and from 0 to 1 for the first
    // order.
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 2, "R_Drucke").toInt(), 3);
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 3, "R_Drucke").toInt(), 0);
    const QStringList texts = boxes->texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0],
        QStringLiteral("Es sind 2 Einträge markiert.\rMöchten Sie diese Aufträge wirklich drucken?"));
    EXPECT_EQ(texts[1], QStringLiteral("Es wurden 2 Datensätze gedruckt."));
}

// Runs the same print command twice on the same marks, first with the form dialog cancelled and
// then with a form chosen. The second run works only because the cancelled one leaves the marks
// alone.
TEST_F(AuftragList, TheFormChosenOnceServesEveryOrderWithoutItsOwnAndACancelPrintsNothing)
{
    addOrder(1, {{"R_PrintFormNo", 0}}, {{1, 0, 0}});
    addOrder(2, {{"R_PrintFormNo", 12001}}, {{1, 0, 0}});
    addOrder(3, {{"R_PrintFormNo", 13002}}, {{1, 0, 0}});
    QList<QPair<int, QString>> printed;
    ReportEntries().PrintAuftragReport = [&](int id, bool, const QString& layout) {
        printed << qMakePair(id, layout.section(QLatin1Char('/'), -1).toUpper());
    };
    QList<int> asked;
    int answer = 0;
    // The reply is captured by reference, so changing the variable later changes what the dialog
    // returns. A result of 0 means cancelled.
    PrintChoiceUi().ExecuteSelFormDialog = [&](int formType, int, int, int) {
        asked << formType;
        return answer;
    };
    TF_Auftrag& w = window();

    // Cancelled: nothing printed, the marks stay.
    mark({1, 2, 3});
    // Order 1 has no form at all, and as the current order it is what makes the command ask for
    // one.
    ASSERT_TRUE(w.gotoKey(1));
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    w.sbtnPrintClick();
    // The dialog is asked for the 13000 family, to which the order forms used here belong.
    EXPECT_EQ(asked, QList<int>({13000}));
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(marked(1));
    EXPECT_TRUE(marked(3));
    // Only the confirmation appeared. A cancelled run ends without the closing message about the
    // number printed.
    EXPECT_EQ(boxes->count(), 1) << boxes->texts().join(QStringLiteral(" | ")).toStdString();

    // Chosen once: stored in the current order and used for every order without an order form.
    asked.clear();
    answer = 13005;
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    w.sbtnPrintClick();
    // Asked once for the whole run, although both order 1 and order 2 lack an order form.
    EXPECT_EQ(asked, QList<int>({13000}));
    EXPECT_EQ(printed,
        (QList<QPair<int, QString>>{{1, QStringLiteral("ORM13005.QFD")}, {2, QStringLiteral("ORM13005.QFD")},
            {3, QStringLiteral("ORM13002.QFD")}}));
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 1, "R_PrintFormNo").toInt(), 13005);
    // The choice is saved only in the current order. Order 2 is printed with 13005 but keeps its
    // stored 12001.
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 2, "R_PrintFormNo").toInt(), 12001);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Es wurden 3 Datensätze gedruckt."));
}

// One failing order must not stop the others. It keeps its mark and its print count, so it can be
// printed again, while the successful one is counted and unmarked.
TEST_F(AuftragList, APrintErrorIsReportedAndTheRunGoesOn)
{
    addOrder(1, {{"R_PrintFormNo", 13001}}, {{1, 0, 0}});
    addOrder(2, {{"R_PrintFormNo", 13001}}, {{1, 0, 0}});
    mark({1, 2});
    QList<int> printed;
    ReportEntries().PrintAuftragReport = [&](int id, bool, const QString&) {
        // Order 1 is the one that fails, so the printing of order 2 proves that the loop went on
        // after the exception.
        if (id == 1)
            throw std::runtime_error("Drucker nicht bereit");
        printed << id;
    };
    TF_Auftrag& w = window();
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    w.sbtnPrintClick();
    EXPECT_EQ(printed, QList<int>({2}));
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(value("Auftkopf.DB", "R_ID", 1, "R_Drucke").toInt(), 0);
    EXPECT_FALSE(marked(2));
    const QStringList texts = boxes->texts();
    // Confirmation, error report and summary, in that order. The summary counts only the order
    // that was printed.
    ASSERT_EQ(texts.size(), 3) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Beim Drucken ist ein Fehler aufgetreten!")))
        << texts[1].toStdString();
    // The count includes successes only, so two marked orders with one failure give 1.
    EXPECT_EQ(texts[2], QStringLiteral("Es wurden 1 Datensätze gedruckt."));
}

// Orders 1 and 3 are marked around an unmarked order 2, which shows that the deletion follows the
// marks and not a range or the cursor.
TEST_F(AuftragList, DeleteTakesTheMarkedOrdersWithTheirLines)
{
    addOrder(1, {}, {{1, 0, 0}, {2, 0, 0}});
    addOrder(2, {}, {{1, 0, 0}});
    addOrder(3, {}, {{5, 0, 0}});
    mark({1, 3});
    TF_Auftrag& w = window();
    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    w.sbtnDelete->click();
    EXPECT_FALSE(exists(1));
    EXPECT_TRUE(exists(2));
    EXPECT_FALSE(exists(3));
    // Of four lines, two go with order 1 and one with order 3; the line of order 2 is left.
    EXPECT_EQ(rows(QStringLiteral("Auftsatz.DB")), 1);
    // Both messages count orders, not lines, so they say 2 although three lines were removed as
    // well.
    EXPECT_EQ(boxes->texts(),
        QStringList(
            {QStringLiteral("Es sind 2 Einträge markiert.\rMöchten Sie diese Aufträge wirklich löschen?"),
                QStringLiteral("Es wurden 2 Datensätze gelöscht.")}));
}

// With nothing marked, each command stops at one message before it asks for confirmation, and none
// of them falls back to the current order.
TEST_F(AuftragList, BulkCommandsWithoutMarksChangeNothing)
{
    addOrder(1, {{"R_PrintFormNo", 13001}}, {{1, 0, 0}});
    int archived = 0;
    AppHooks().accounts.StartAuslagerung
        = [&](const QString&, const QString&, const QString&, const QString&) { ++archived; };
    ReportEntries().PrintAuftragReport = [](int, bool, const QString&) { FAIL() << "printed"; };
    TF_Auftrag& w = window();
    boxes->clear();
    w.sbtnPrintClick();
    w.sbtnDeleteClick();
    w.sbtnAuslagClick();
    EXPECT_EQ(archived, 0);
    EXPECT_TRUE(exists(1));
    // The same text three times, once for each of the three commands.
    EXPECT_EQ(boxes->texts(), QStringList(3, QStringLiteral("Es sind keine Sätze markiert!")));
    EXPECT_FALSE(w.markingMode());
}

// Checks only what is handed to the archiving hook: header and line table, named twice in the same
// order. The hook here just records the names, so no data is moved.
TEST_F(AuftragList, ArchiveMovesTheOrderTables)
{
    addOrder(1, {}, {{1, 1, 0}});
    mark({1});
    QStringList tables;
    AppHooks().accounts.StartAuslagerung
        = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
              tables = {a, b, c, d};
          };
    TF_Auftrag& w = window();
    ASSERT_TRUE(w.sbtnAuslag->isEnabled());
    boxes->clear();
    w.sbtnAuslag->click();
    EXPECT_EQ(tables,
        QStringList({QStringLiteral("Auftkopf.DB"), QStringLiteral("Auftsatz.DB"),
            QStringLiteral("Auftkopf.DB"), QStringLiteral("Auftsatz.DB")}));
    EXPECT_FALSE(w.markingMode());
}

// A delivered cell turns green when less than 0.001 is still open: 10 − 9.9995 = 0.0005 is green,
// 10 − 9.99 = 0.01 is not. Delivering 11 of 10 leaves −1 open and counts as done. A line with
// S_PosArt 1 stays uncoloured even when fully delivered.
TEST_F(AuftragList, DeliveredCellIsGreenBelowOneThousandthOpen)
{
    const struct {
        double menge;
        double geliefert;
        int posArt;
        bool green;
    } cases[] = {{10, 10, 0, true}, {10, 9.9995, 0, true}, {10, 9.99, 0, false}, {10, 10, 1, false},
        {10, 11, 0, true}};
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        addOrder(id, {}, {{c.menge, c.geliefert, 0}});
        // addOrder writes S_PosArt 0 for its lines, so the other kind is patched in afterwards,
        // before the window is created and reads the rows.
        if (c.posArt != 0) {
            Table t(MandantDataPath, QStringLiteral("Auftsatz.DB"));
            t.open();
            ASSERT_TRUE(t.locate(QStringLiteral("S_ID"), id * 10 + 1));
            t.edit();
            t.fieldByName(QStringLiteral("S_PosArt"))->setAsInteger(c.posArt);
            t.post();
        }
    }
    TF_Auftrag& w = window();
    id = 0;
    for (const auto& c : cases) {
        ++id;
        // Orders were numbered in the sequence of the cases, so moving to order n brings up the
        // line of case n.
        ASSERT_TRUE(w.gotoKey(id));
        Table* l = w.lines();
        ASSERT_EQ(l->recordCount(), 1);
        const QColor geliefert = w.spec().lineCellColor(*l, 0, QStringLiteral("S_MengeGeliefert"));
        EXPECT_EQ(geliefert == QColor(0xA0, 0xFF, 0xA0), c.green) << id;
        // An invalid colour means the cell keeps its normal look: only the delivered column is
        // coloured, even in a completed line.
        EXPECT_FALSE(w.spec().lineCellColor(*l, 0, QStringLiteral("S_Menge")).isValid()) << id;
    }
}

// Two editor steps are queued, one for each button, and each click blocks until its editor has
// closed. The steps are therefore used up in the order of the clicks.
TEST_F(AuftragList, EditorOpensTheCurrentOrderAndNewMakesOne)
{
    addOrder(1, {}, {{1, 0, 0}});
    addOrder(2, {}, {{1, 0, 0}});
    TF_Auftrag& w = window();
    ASSERT_TRUE(w.gotoKey(2));
    QString number;
    QString caption;
    ModalScript script{inEditor([&](TF_AuftEdit* ed) {
                           number = ed->header()->fieldByName(QStringLiteral("R_Nr"))->asString();
                           caption = ed->windowTitle();
                           ed->close();
                       }),
        inEditor([&](TF_AuftEdit* ed) {
            // A new order without a line is dropped on closing, so one article is filled in to
            // make it stay.
            ASSERT_TRUE(ed->fillFromArticle(5));
            ed->close();
        })};
    w.sbtnEdit->click();
    EXPECT_EQ(number, QStringLiteral("AU2"));
    EXPECT_EQ(caption, QStringLiteral("Auftrag bearbeiten"));
    // After editing, the list still stands on the order that was opened and has not jumped to the
    // first row.
    EXPECT_EQ(w.headers()->fieldByName(QStringLiteral("R_ID"))->asInteger(), 2);
    w.sbtnNeu->click();
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(rows(QStringLiteral("Auftkopf.DB")), 3);
    // The list's own table must show the new order as well, not just the stored file, so the
    // window has to pick up what the editor added.
    EXPECT_EQ(w.headers()->recordCount(), 3);
}

// The menu handler opens and closes the order tables itself, so the ones opened by SetUp are
// closed first. Otherwise the check at the end would say nothing about the handler.
TEST_F(AuftragList, MenuHandlerOpensTheListOnlyWithTheRight)
{
    dm().TabAuftSatz->close();
    dm().TabAusfInterv->close();
    dm().TabPosArt->close();
    dm().TabAuftKopf->close();
    RegisterAuftragMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("sbtnAuftragClick")));
    setRights(0);
    boxes->clear();
    // No script is set up for this call: without the right the handler must answer with a message
    // and open no window.
    MenuAction(QStringLiteral("sbtnAuftragClick"))();
    EXPECT_EQ(
        boxes->texts(), QStringList({QStringLiteral("Sie haben keine Berechtigung für diese Funktion.")}));

    // The view right alone is enough to open the list.
    setRights(1);
    QString shown;
    ModalScript script{[&](QWidget* modal) {
        shown = modal->objectName();
        modal->close();
    }};
    MenuAction(QStringLiteral("sbtnAuftragClick"))();
    EXPECT_EQ(shown, QStringLiteral("F_Auftrag"));
    EXPECT_EQ(script.remaining(), 0);
    // The list closes what it opened.
    EXPECT_FALSE(dm().TabAuftKopf->isActive());
    EXPECT_FALSE(dm().TabAuftSatz->isActive());
    // Restores the state SetUp left, because TearDown closes these four tables.
    for (Table* t : {dm().TabAuftKopf, dm().TabPosArt, dm().TabAusfInterv, dm().TabAuftSatz})
        t->open();
}

// The form dialog can return any number, so the command has to check the family itself. 0 and
// 13005 are refused without printing; 81003 belongs to the requested 81000 family and is accepted.
TEST_F(AuftragList, TheListPrintsOnlyOnAFormOfTheListFamily)
{
    addOrder(1, {}, {{1, 0, 0}});
    // Keeps the arguments of each print call for checking after the command has returned.
    struct Printed {
        bool preview;
        QString title, layout, table, database;
    };
    QList<Printed> printed;
    ReportEntries().PrintFaktList01Report = [&](bool preview, const QString& title, const QString& layout,
                                                const QString&, const QString& table,
                                                const QString& database) {
        printed.append({preview, title, layout.section(QLatin1Char('/'), -1).toUpper(), table, database});
    };
    int answer = 0;
    QList<int> asked;
    PrintChoiceUi().ExecuteSelFormDialog = [&](int formType, int, int, int) {
        asked << formType;
        return answer;
    };
    TF_Auftrag& w = window();
    // Cancelled, then a form of another family: nothing printed.
    for (const int chosen : {0, 13005}) {
        answer = chosen;
        w.SpeedButton4Click(1);
    }
    EXPECT_TRUE(printed.isEmpty());
    answer = 81003;
    w.SpeedButton4Click(0);
    // Asked once for each of the three calls and always for the list family, so a refused choice
    // is not followed by a second question.
    EXPECT_EQ(asked, QList<int>({81000, 81000, 81000}));
    ASSERT_EQ(printed.size(), 1);
    // The call with 0 prints directly instead of opening a preview.
    EXPECT_FALSE(printed[0].preview);
    EXPECT_EQ(printed[0].title, QStringLiteral("Aufträge"));
    // Only the end of the file name is compared, so the test does not fix the prefix of list
    // layouts.
    EXPECT_TRUE(printed[0].layout.endsWith(QStringLiteral("81003.QFD"))) << printed[0].layout.toStdString();
    EXPECT_EQ(printed[0].table.toUpper(), QStringLiteral("AUFTKOPF.DB"));
    EXPECT_EQ(printed[0].database, QStringLiteral("TuloDB"));
}
