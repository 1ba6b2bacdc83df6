/*
 * Works the supplier window as a user would, through navigator, grid titles, keys, typed text and
 * page tabs, and checks the table, the message boxes and the printed text. Rows are normally
 * stored first and the shared table refreshed, then window() creates, shows and activates the
 * window. Answers and modal steps are queued before the action that needs them. Two globals steer
 * the window: CurrentUser.rights[9] decides what it offers, and AktJahr is the statistics year of
 * the turnover page. Tests that depend on them set them before the window is opened or activated
 * again.
 */
#include "LieferantWindowFixture.h"
#include "core/rules/MasterRulesHooks.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataMenu.h"
#include "masterdata/partners/UmsatzBarChart.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/frame/SimpleListReports.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace
{

// Replaces the content of a line edit: with "1" in the field, typing "6" gives "6" and not "16" or
// "61". Other widgets get no selection, so there the text goes in wherever their cursor stands.
void TypeIntoLieferant(QWidget* edit, const QString& text)
{
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    TypeText(edit, text);
}

} // namespace

TEST_F(LieferantWindowTest, NewSupplierIsFoundByIncrementalSearch)
{
    // The numbers 1 and 3 leave a gap, so the insert below has to propose 2 rather than 4.
    addLieferant(1, 1, "ALPHA", "Alpha Großhandel", "10115", "Berlin");
    addLieferant(2, 3, "BETA", "Beta Baustoffe", "80331", "München");
    lieferanten()->refresh();
    TF_Lieferant& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lieferanten"));
    QStringList pageTitles;
    for (int i = 0; i < w.PageControl1->count(); ++i)
        pageTitles << w.PageControl1->tabText(i);
    // The ampersands are part of the tab text; Qt uses them to mark the shortcut letter.
    EXPECT_EQ(pageTitles,
        (QStringList{
            "&Grunddaten", "Ansprech&partner", "&Bank", "&Umsatz", "Versc&hiedenes", "Off. &Rechnungen"}));
    QStringList titles;
    for (int i = 0; i < w.Grid->columnCount(); ++i)
        titles << w.Grid->column(i).title;
    EXPECT_EQ(titles, (QStringList{"Lief-Nr.", "Suchbegriff", "Name 1", "Name 2", "Plz", "Ort"}));

    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(current("K_Nr"), QStringLiteral("2")) << "the lowest free number, gaps included";
    EXPECT_EQ(current("K_Aktjahr"), QString::number(QDate::currentDate().year()));
    TypeIntoLieferant(FindChildNamed<DbEdit>(&w, "DBEditK_Match"), QStringLiteral("GAMMA"));
    TypeIntoLieferant(FindChildNamed<DbEdit>(&w, "DBEditK_Name1"), QStringLiteral("Gamma Reinigungsmittel"));
    TypeIntoLieferant(FindChildNamed<DbEdit>(&w, "DBEditK_Ort"), QStringLiteral("Köln"));
    TypeIntoLieferant(FindChildNamed<DbEdit>(&w, "DBEditK_Ansprech3"), QStringLiteral("Frau Klein"));
    w.ActionPost->trigger();
    ASSERT_EQ(lieferanten()->recordCount(), 3) << boxes->texts().join(u'|').toStdString();
    EXPECT_FALSE(current("K_LastAccess").isEmpty()) << "every post is stamped";

    struct SearchCase {
        const char* field;
        const char* text;
    };
    // The texts are lower-case beginnings of the stored values, so the search has to ignore case,
    // also for the umlaut in "Köln". Only GAMMA matches each of them.
    const SearchCase cases[] = {{"K_Nr", "2"}, {"K_Match", "ga"}, {"K_Name1", "gam"}, {"K_Ort", "kö"}};
    for (const SearchCase& c : cases) {
        const int column = w.Grid->columnIndexOfField(QString::fromLatin1(c.field));
        // The click on the title chooses the column that is sorted and searched.
        ClickFieldTitle(w.Grid, QString::fromLatin1(c.field));
        EXPECT_EQ(w.sortColumn(), column) << c.field;
        // The first row is ALPHA in each of these orders, so the search must really move the table
        // to reach GAMMA.
        lieferanten()->first();
        w.EditSearch->clear();
        TypeIntoLieferant(w.EditSearch, QString::fromUtf8(c.text));
        EXPECT_EQ(current("K_Match"), QStringLiteral("GAMMA")) << c.field;
        // A field outside the grid's columns shows that the whole record was stored and found
        // again.
        EXPECT_EQ(current("K_Ansprech3"), QStringLiteral("Frau Klein"));
    }
}

TEST_F(LieferantWindowTest, RenumberingAsksAndRefusesATakenNumber)
{
    // With 5 and 6 taken, the lowest free number is 1, which is the proposal expected further
    // down.
    addLieferant(1, 5, "ERSTER");
    addLieferant(2, 6, "ZWEITER");
    lieferanten()->refresh();
    TF_Lieferant& w = window();
    lieferanten()->first();
    ASSERT_EQ(current("K_Nr"), QStringLiteral("5"));

    // Nein keeps the number and leaves the row alone.
    boxes->enqueue(MessageAnswer::No);
    DoubleClickMiddle(w.DBEditKNr);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie die Lieferanten-Nummer wirklich ändern?"});
    EXPECT_EQ(lieferanten()->state(), dsBrowse);

    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    DoubleClickMiddle(w.DBEditKNr);
    EXPECT_EQ(current("K_Nr"), QStringLiteral("1")) << "the proposal";
    // The proposal only stands in the pending edit; posting stores it.
    w.ActionPost->trigger();
    EXPECT_EQ(lieferanten()->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
    // The lookup goes from number to ID: number 1 now leads to the supplier with ID 1, which had
    // number 5 before.
    EXPECT_EQ(dm().GetLieferantIdByNr(1), 1);

    // The list's number column proposes as well; another column does nothing.
    boxes->clear();
    // Column 1 is "Suchbegriff", right after the number column 0.
    DoubleClickColumn(w.Grid, 1);
    EXPECT_EQ(boxes->count(), 0);

    // The other supplier's number is refused.
    lieferanten()->locate(QStringLiteral("K_ID"), 1);
    boxes->clear();
    TypeIntoLieferant(w.DBEditKNr, QStringLiteral("6"));
    w.ActionPost->trigger();
    // More than one box may appear, so the test looks for the refusal among the joined texts
    // instead of comparing the whole list.
    ASSERT_GE(boxes->count(), 1);
    EXPECT_TRUE(
        boxes->texts().join(u'|').contains(QStringLiteral("Die eingegebene Nummmer ist bereits vergeben!")))
        << boxes->texts().join(u'|').toStdString();
    // The refused number is still pending in the row. Cancelling drops it, and number 6 still
    // belongs to ID 2.
    w.ActionCancel->trigger();
    EXPECT_EQ(dm().GetLieferantIdByNr(6), 2);
}

TEST_F(LieferantWindowTest, DeletingAsksFirst)
{
    addLieferant(1, 10, "ERSTER");
    addLieferant(2, 11, "ZWEITER");
    lieferanten()->refresh();
    TF_Lieferant& w = window();
    lieferanten()->first();

    // The answer must be waiting before the key is pressed, because the question comes up during
    // the key handling.
    boxes->enqueue(MessageAnswer::No);
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(lieferanten()->recordCount(), 2);

    boxes->clear();
    boxes->enqueue(MessageAnswer::Yes);
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(lieferanten()->recordCount(), 1);
    // The remaining row proves that the current supplier was deleted and not the other one.
    EXPECT_EQ(current("K_Match"), QStringLiteral("ZWEITER"));

    // Without the delete right the navigator has no delete button and Ctrl+Del is refused.
    CurrentUser.rights[9] = RightView | RightChange;
    // The old window is freed so that window() builds a new one under the reduced rights. The
    // reference w is dead from here on.
    FreeLieferantForm();
    TF_Lieferant& again = window();
    EXPECT_FALSE(again.DBNavigator->isButtonVisible(DbNavigator::Delete));
    boxes->clear();
    // No answer is queued: the refusal is a plain notice, and the record count below shows that
    // nothing was deleted.
    QTest::keyClick(again.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung zum Löschen der Daten."});
    EXPECT_EQ(lieferanten()->recordCount(), 1);
}

TEST_F(LieferantWindowTest, RightsShapeTheWindow)
{
    addLieferant(1, 1, "ERSTER");
    lieferanten()->refresh();
    // Slot 9 is the one the fixture passes to its base class. It is set before window(), which
    // applies the rights on activation.
    CurrentUser.rights[9] = RightView;
    TF_Lieferant& w = window();
    EXPECT_FALSE(w.sbtnPrint->isVisibleTo(&w));
    EXPECT_TRUE(w.sbtnPreview->isVisibleTo(&w));
    EXPECT_FALSE(w.sbtnSortiment->isVisibleTo(&w)) << "the range needs the export right";
    EXPECT_TRUE(lieferanten()->isReadOnly()) << "read-only while the window is active";
    // The read-only mark sits on the data module's shared table and not on the window, so it has
    // to be lifted when the window is left.
    w.FormDeactivate();
    EXPECT_FALSE(lieferanten()->isReadOnly()) << "other parts of the program write the table meanwhile";

    CurrentUser.rights[9] = RightView | RightExport | RightPrint;
    // Activating the same window again reads the rights anew; it need not be rebuilt.
    w.FormActivate();
    EXPECT_TRUE(w.sbtnPrint->isVisibleTo(&w));
    EXPECT_TRUE(w.sbtnSortiment->isVisibleTo(&w));
}

TEST_F(LieferantWindowTest, MenuHandlerRefusesAUserWithoutTheViewRight)
{
    // The registry of menu actions is global, so it is emptied before the test fills it and again
    // at the end.
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("Lieferanten1Click")));
    // The rights to change, print and export do not stand in for the missing view right.
    CurrentUser.rights[9] = RightChange | RightPrint | RightExport;
    // MenuAction only looks up the handler; the second pair of parentheses runs it.
    MenuAction(QStringLiteral("Lieferanten1Click"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_TRUE(F_Lieferant.isNull()) << "no window";

    CurrentUser.rights[9] = RightView;
    // An old year shows that opening the window from the menu sets the statistics year back to the
    // current one.
    AktJahr = 1999;
    MenuAction(QStringLiteral("Lieferanten1Click"))();
    ASSERT_FALSE(F_Lieferant.isNull());
    EXPECT_TRUE(F_Lieferant->isVisible());
    EXPECT_EQ(AktJahr, QDate::currentDate().year());
    ClearMenuActions();
}

TEST_F(LieferantWindowTest, ListPrintsEverySupplierInTheWindowsOrder)
{
    // The IDs 1, 2, 3 carry the numbers 3, 1, 2. Printed as stored, CÄSAR would come first; in the
    // window's order by number it comes last.
    addLieferant(1, 3, "CÄSAR", "Cäsar Chemie", "20095", "Hamburg");
    addLieferant(2, 1, "ANTON", "Anton Papier", "10115", "Berlin");
    addLieferant(3, 2, "BERTA", "Berta Besen", "80331", "München");
    addListVariant(79001, CreateTQRLiefList01);
    lieferanten()->refresh();
    TF_Lieferant& w = window();
    ClickFieldTitle(w.Grid, QStringLiteral("K_Nr"));
    // A cancelled choice prints nothing.
    ModalScript cancel({[](QWidget* modal) { modal->close(); }});
    w.sbtnPrintClick(1);
    EXPECT_EQ(outputs, 0);

    ModalScript choose({ChooseFirstVariant()});
    w.sbtnPrintClick(1);
    // Exactly one output: the cancelled attempt before has added none.
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    for (const char* name : {"ANTON", "BERTA", "CÄSAR", "Hamburg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << text.toStdString();
    // indexOf returns -1 for a missing name, which would pass as the smaller value here. The
    // contains checks above rule that out.
    EXPECT_LT(text.indexOf("ANTON"), text.indexOf("BERTA"));
    EXPECT_LT(text.indexOf("BERTA"), text.indexOf(QString::fromUtf8("CÄSAR")));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

TEST_F(LieferantWindowTest, TurnoverPageChartsTheYearWithoutCosts)
{
    addLieferant(1, 7, "ERSTER");
    const int year = QDate::currentDate().year();
    // Turnover rows name the supplier by number (7) and not by ID (1). Both years use month 3 with
    // different amounts, so a chart of the wrong year is noticed.
    addRow(
        "LUmsatz.db", {{"U_ID", 1}, {"U_Kunde", 7}, {"U_Jahr", year}, {"U_Monat", 3}, {"U_Betrag", 250.5}});
    addRow("LUmsatz.db",
        {{"U_ID", 2}, {"U_Kunde", 7}, {"U_Jahr", year - 1}, {"U_Monat", 3}, {"U_Betrag", 99.0}});
    lieferanten()->refresh();
    // Set before the window opens, so the chart starts with the current year.
    AktJahr = year;
    TF_Lieferant& w = window();
    lieferanten()->first();
    w.PageControl1->setCurrentIndex(TF_Lieferant::PageUmsatz);
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->revenue(3), 250.5);
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->costs(3), 0.0);

    // The year edit switches the statistics year of the row and the chart.
    w.EditAktJahr->setText(QString::number(year - 1));
    // The one change of text has to reach three places: the global year, the K_Aktjahr field of
    // the row and the chart.
    EXPECT_EQ(AktJahr, year - 1);
    EXPECT_EQ(current("K_Aktjahr"), QString::number(year - 1));
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->revenue(3), 99.0);
}

// A supplier made in the window while another statistics year is chosen: its turnover page shows
// that year's months at once, without a step to another supplier and back.
TEST_F(LieferantWindowTest, TheTurnoverPageOfANewSupplierShowsTheStatisticsYearAtOnce)
{
    // Last year differs from the current one, which a new supplier would otherwise get, so a lost
    // setting shows.
    const int year = QDate::currentDate().year() - 1;
    AktJahr = year;
    // As the program wires it: the year the windows chose.
    MasterRulesUi().AktJahr = [] { return AktJahr; };
    // The hook is global. The guard clears it even when a failed ASSERT leaves the test early, so
    // later tests do not see it.
    const auto unwire = qScopeGuard([] { MasterRulesUi().AktJahr.reset(); });
    TF_Lieferant& w = window();
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    TypeIntoLieferant(FindChildNamed<DbEdit>(&w, "DBEditK_Match"), QStringLiteral("NEU"));
    w.ActionPost->trigger();
    ASSERT_EQ(lieferanten()->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
    // The number was assigned by the insert, so it is read back to link the turnover row to the
    // new supplier.
    const int nr = lieferanten()->fieldByName(QStringLiteral("K_Nr"))->asInteger();
    // Stored after the post and without a refresh, so the page has to fetch the amount when it is
    // opened.
    addRow(
        "LUmsatz.db", {{"U_ID", 1}, {"U_Kunde", nr}, {"U_Jahr", year}, {"U_Monat", 5}, {"U_Betrag", 80.0}});

    QTabBar* tabs = w.PageControl1->tabBar();
    // Clicks the middle of the tab itself, the way a user changes the page, instead of setting the
    // index.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TF_Lieferant::PageUmsatz).center());
    ASSERT_EQ(w.PageControl1->currentIndex(), int(TF_Lieferant::PageUmsatz));
    EXPECT_EQ(current("K_Aktjahr"), QString::number(year));
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->revenue(5), 80.0);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

TEST_F(LieferantWindowTest, OpenInvoicesPageShowsOnlyThisSuppliersInvoicesWhileShown)
{
    addLieferant(1, 7, "ERSTER");
    addLieferant(2, 8, "ZWEITER");
    // Invoices also refer to the supplier number. One of the two for number 7 is marked
    // O_Erledigt, yet both are expected in the list.
    addRow("OERkopf.DB", {{"R_ID", 1}, {"R_Nr", "E1"}, {"R_KundenNr", 7}, {"O_Erledigt", true}});
    addRow("OERkopf.DB", {{"R_ID", 2}, {"R_Nr", "E2"}, {"R_KundenNr", 7}, {"O_Erledigt", false}});
    addRow("OERkopf.DB", {{"R_ID", 3}, {"R_Nr", "E3"}, {"R_KundenNr", 8}});
    lieferanten()->refresh();
    TF_Lieferant& w = window();
    // Sorting by number puts supplier 7 first, so next() below leads to supplier 8.
    ClickFieldTitle(w.Grid, QStringLiteral("K_Nr"));
    lieferanten()->first();
    // The invoice table stays closed until its page is shown, and leaving the page closes it
    // again.
    EXPECT_FALSE(w.TabOP->isActive());
    w.PageControl1->setCurrentIndex(TF_Lieferant::PageRechnungen);
    ASSERT_TRUE(w.TabOP->isActive());
    EXPECT_EQ(w.TabOP->recordCount(), 2);
    lieferanten()->next();
    // The open table follows the current supplier without the page being opened again.
    EXPECT_EQ(w.TabOP->recordCount(), 1);
    EXPECT_EQ(w.TabOP->fieldByName(QStringLiteral("R_Nr"))->asString(), QStringLiteral("E3"));
    w.PageControl1->setCurrentIndex(TF_Lieferant::PageGrunddaten);
    EXPECT_FALSE(w.TabOP->isActive());
}
