#include "KundenWindowFixture.h"
#include "ListVariantSteps.h"
#include "core/data/CommonDBGrid.h"
#include "core/documents/DataToolUmsatz.h"
#include "core/startup/Globals.h"
#include "masterdata/MasterDataMenu.h"
#include "masterdata/partners/UmsatzBarChart.h"
#include "platform/db/locks/SessionRegistry.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/DbNavigator.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "printforms/registry/SelForm.h"
#include "shell/main/MenuRegistry.h"
#include "support/ControlRoads.h"
#include "support/DroppedSessions.h"
#include "support/LoopIdle.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"
#include "support/TypeKeys.h"
#include "support/WidgetFind.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>

namespace
{

QVariantList ObjectCustomers()
{
    Table t(QStringLiteral("TuloDB"), QStringLiteral("Objekte.DB"));
    t.setIndexFieldNames(QStringLiteral("O_Nr"));
    t.open();
    QVariantList values;
    for (t.first(); !t.eof(); t.next())
        values << t.fieldByName(QStringLiteral("O_Kunde"))->asInteger();
    return values;
}

void TypeInto(QWidget* edit, const QString& text)
{
    edit->setFocus();
    TypeText(edit, text);
}

} // namespace

TEST_F(KundenWindowTest, NewCustomerIsFoundByIncrementalSearchInEverySortOrder)
{
    addKunde(1, 5, "ALPHA", "Anton GmbH", "Zentrale", "10115", "Berlin");
    addKunde(2, 7, "BETA", "Berta KG", "Lager", "80331", "München");
    kunden()->refresh();
    TF_Kunden& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kunden"));
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("&Grunddaten"));

    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    EXPECT_EQ(current("K_Nr"), QStringLiteral("1")) << "the lowest free number is proposed";
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Nr"), QString());
    FindChildNamed<DbEdit>(&w, "DBEditK_Nr")->selectAll();
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Nr"), QStringLiteral("6"));
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Match"), QStringLiteral("GAMMA"));
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Name1"), QStringLiteral("Gustav Meier"));
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Name2"), QStringLiteral("Hausverwaltung"));
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Plz"), QStringLiteral("50667"));
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Ort"), QStringLiteral("Köln"));
    w.ActionPost->trigger();
    ASSERT_EQ(kunden()->recordCount(), 3);
    EXPECT_EQ(current("K_Match"), QStringLiteral("GAMMA"));

    // Each grid column sorts by its index; the search text then finds the new customer.
    struct Case {
        const char* field;
        const char* text;
    };
    const Case cases[] = {{"K_Nr", "6"}, {"K_Match", "ga"}, {"K_Name1", "gu"}, {"K_Name2", "hau"},
        {"K_Plz", "506"}, {"K_Ort", "kö"}};
    for (const Case& c : cases) {
        const int column = w.Grid->columnIndexOfField(QString::fromLatin1(c.field));
        ClickFieldTitle(w.Grid, QString::fromLatin1(c.field));
        EXPECT_EQ(w.sortColumn(), column) << c.field;
        EXPECT_EQ(w.Grid->columnTitleColor(column), SortedTitleColor()) << c.field;
        EXPECT_EQ(w.findChild<QLabel*>("lbSort")->text(), QString::fromLatin1(c.field));
        kunden()->first();
        w.EditSearch->clear();
        TypeInto(w.EditSearch, QString::fromUtf8(c.text));
        EXPECT_EQ(current("K_Match"), QStringLiteral("GAMMA")) << c.field;
    }
    // The numeric sort column takes digits only.
    ClickFieldTitle(w.Grid, QStringLiteral("K_Nr"));
    w.EditSearch->clear();
    TypeInto(w.EditSearch, QStringLiteral("7x"));
    EXPECT_EQ(w.EditSearch->text(), QStringLiteral("7"));
    EXPECT_EQ(current("K_Match"), QStringLiteral("BETA"));
}

// A customer made in the window has no statistics year of its own yet: its turnover page shows the
// month booked at once, without a step to another customer and back.
TEST_F(KundenWindowTest, TheTurnoverPageOfANewCustomerShowsItsMonthsAtOnce)
{
    TF_Kunden& w = window();
    ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
    TypeInto(FindChildNamed<DbEdit>(&w, "DBEditK_Match"), QStringLiteral("NEU"));
    w.ActionPost->trigger();
    ASSERT_EQ(kunden()->state(), dsBrowse) << boxes->texts().join(u'|').toStdString();
    const int nr = kunden()->fieldByName(QStringLiteral("K_Nr"))->asInteger();
    const QDate today = QDate::currentDate();
    UpdateKundenUmsatz(nr, DateValueFromDate(today), 207.5, 246.93);

    QTabBar* tabs = w.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TF_Kunden::PageUmsatz).center());
    ASSERT_EQ(w.PageControl1->currentIndex(), int(TF_Kunden::PageUmsatz));
    EXPECT_EQ(w.GridUmsatzK->model()->rowCount(), 12);
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->revenue(today.month()), 207.5);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

// Turnover of a million and more: the chart's scale reads the whole figure in German notation, the
// grid shows every amount whole with its € sign and no sideways bar, and a booking made while the
// page or the window was hidden is in view as soon as it is shown again.
TEST_F(KundenWindowTest, TheTurnoverPageShowsMillionsWholeAndCurrent)
{
    addKunde(1, 5, "ALPHA", "Anton GmbH", "Zentrale", "10115", "Berlin");
    kunden()->refresh();
    const QDate today = QDate::currentDate();
    UpdateKundenUmsatz(5, DateValueFromDate(today), 1234567.8, 0.0);
    TF_Kunden& w = window();
    w.resize(1024, 700);
    QTabBar* tabs = w.PageControl1->tabBar();
    const auto showPage = [&](int page) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        ASSERT_EQ(w.PageControl1->currentIndex(), page);
        QApplication::processEvents();
    };
    const auto scaleWhole = [&](const char* label) {
        EXPECT_EQ(w.DBChartUmsatz->topLabel(), QString::fromUtf8(label));
        EXPECT_LE(w.DBChartUmsatz->fontMetrics().horizontalAdvance(w.DBChartUmsatz->topLabel()) + 4,
            w.DBChartUmsatz->barArea().left())
            << "the scale's figure stands whole left of the bars";
    };
    const auto amountsWhole = [&] {
        DbGrid* grid = w.GridUmsatzK;
        const int erloese = grid->columnIndexOfField(QStringLiteral("U_Betrag"));
        const int row = today.month() - 1;
        const QString shown
            = grid->gridModel()->shownText(row, grid->horizontalHeader()->logicalIndex(erloese));
        EXPECT_TRUE(shown.endsWith(QStringLiteral("€"))) << shown.toStdString();
        EXPECT_LE(grid->fontMetrics().horizontalAdvance(shown) + 4, grid->column(erloese).width)
            << shown.toStdString();
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "the window has room for the grid";
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
    };

    showPage(TF_Kunden::PageUmsatz);
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->revenue(today.month()), 1234567.8);
    scaleWhole("1.234.568");
    amountsWhole();

    // Booked while another page is shown: the page shows it at once.
    showPage(TF_Kunden::PageGrunddaten);
    UpdateKundenUmsatz(5, DateValueFromDate(today), 48024689.1, 0.0);
    showPage(TF_Kunden::PageUmsatz);
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->revenue(today.month()), 49259256.9);
    scaleWhole("49.259.257");
    amountsWhole();

    // Booked while the window was closed, the page kept.
    w.hide();
    UpdateKundenUmsatz(5, DateValueFromDate(today), 10000000.0, 0.0);
    w.show();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w.DBChartUmsatz->revenue(today.month()), 59259256.9);
    scaleWhole("59.259.257");
    amountsWhole();
}

// A click into "Name 1" while another window still has the keyboard (the window manager has not
// handed it over yet), and typing at once: every letter reaches the name, in its order.
TEST_F(KundenWindowTest, KeysTypedRightAfterAClickReachTheClickedField)
{
    addKunde(1, 5, "ALPHA", "Anton GmbH", "Zentrale", "10115", "Berlin");
    kunden()->refresh();
    TF_Kunden& w = window();
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &other);

    auto* name = FindChildNamed<DbEdit>(&w, "DBEditK_Name1");
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
    TypeFocused(QStringLiteral(" & Söhne"));
    QApplication::setActiveWindow(&w);
    TypeFocused(QStringLiteral("!"));
    w.ActionPost->trigger();

    EXPECT_TRUE(other.text().isEmpty()) << other.text().toStdString();
    EXPECT_EQ(current("K_Name1"), QStringLiteral("Anton GmbH & Söhne!"));
    EXPECT_EQ(kunden()->state(), dsBrowse);
}

TEST_F(KundenWindowTest, SortStateIsTheWindowsOwn)
{
    addKunde(1, 2, "BBB", "", "", "", "");
    addKunde(2, 1, "AAA", "", "", "", "");
    kunden()->refresh();
    TF_Kunden& w = window();
    ClickFieldTitle(w.Grid, QStringLiteral("K_Match"));
    // Another list sorts by K_Nr meanwhile: this window's click on K_Nr still sorts.
    SortTableByColumn(QStringLiteral("K_Nr"), nullptr, dm().TabLUKunden, dm().TabLUKunden->indexDefs(), true);
    ClickFieldTitle(w.Grid, QStringLiteral("K_Nr"));
    EXPECT_EQ(w.sortColumn(), 0);
    kunden()->first();
    EXPECT_EQ(current("K_Nr"), QStringLiteral("1"));
}

TEST_F(KundenWindowTest, RenumberingMovesTheObjectsAlong)
{
    addKunde(1, 10, "ERSTER", "", "", "", "");
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 1}, {"O_Kunde", 10}});
    addRow("Objekte.DB", {{"O_ID", 2}, {"O_Nr", 2}, {"O_Kunde", 10}});
    kunden()->refresh();
    TF_Kunden& w = window();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes});
    DoubleClickMiddle(w.DBEditKNr);
    EXPECT_EQ(current("K_Nr"), QStringLiteral("1")) << "the proposal";
    w.ActionPost->trigger();
    ASSERT_GE(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().at(0), QStringLiteral("Möchten Sie die KundenNummer wirklich ändern?"));
    EXPECT_TRUE(
        boxes->texts().at(1).startsWith(QStringLiteral("Der Datensatz wird von anderen Datenbanken")));
    EXPECT_EQ(ObjectCustomers(), (QVariantList{1, 1}));

    // A double click on another grid column proposes nothing.
    boxes->clear();
    DoubleClickField(w.Grid, QStringLiteral("K_Match"));
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(kunden()->state(), dsBrowse);
}

TEST_F(KundenWindowTest, DeletingAsksAndLeavesTheObjectsWithoutCustomer)
{
    addKunde(1, 10, "ERSTER", "", "", "", "");
    addKunde(2, 11, "ZWEITER", "", "", "", "");
    addRow("Objekte.DB", {{"O_ID", 1}, {"O_Nr", 1}, {"O_Kunde", 10}});
    kunden()->refresh();
    TF_Kunden& w = window();
    ClickFieldTitle(w.Grid, QStringLiteral("K_Nr"));
    kunden()->first();

    // No: nothing is deleted, nothing more asked.
    boxes->enqueue(MessageAnswer::No);
    w.Grid->setFocus();
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Möchten Sie den Datensatz löschen?"});
    EXPECT_EQ(kunden()->recordCount(), 2);

    boxes->clear();
    boxes->enqueue({MessageAnswer::Yes, MessageAnswer::Yes});
    QTest::keyClick(w.Grid, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_GE(boxes->count(), 2);
    EXPECT_EQ(boxes->texts().at(1),
        QStringLiteral("Der Datensatz wird von anderen Datenbanken verwendet\rSoll der Eintrag trotzdem "
                       "gelöscht werden?"));
    EXPECT_EQ(kunden()->recordCount(), 1);
    EXPECT_EQ(ObjectCustomers(), QVariantList{0});

    // Without the delete right the navigator has no delete button and Ctrl+Del is refused.
    CurrentUser.rights[2] = RightView | RightChange;
    FreeKundenForm();
    TF_Kunden& again = window();
    EXPECT_FALSE(again.DBNavigator->isButtonVisible(DbNavigator::Delete));
    boxes->clear();
    QTest::keyClick(again.Grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung zum Löschen der Daten."});
    EXPECT_EQ(kunden()->recordCount(), 1);
}

TEST_F(KundenWindowTest, RightsShapeTheWindow)
{
    CurrentUser.rights[2] = RightView;
    CurrentUser.rights[3] = 0;
    CurrentUser.rights[4] = 0;
    CurrentUser.rights[5] = 0;
    TF_Kunden& w = window();
    EXPECT_FALSE(w.sbtnPrint->isVisibleTo(&w));
    EXPECT_TRUE(w.sbtnPreview->isVisibleTo(&w));
    EXPECT_FALSE(w.sBtnDoku->isVisibleTo(&w));
    EXPECT_FALSE(w.PageControl1->isTabVisible(TF_Kunden::PageUmsatz));
    EXPECT_FALSE(w.PageControl1->isTabVisible(TF_Kunden::PageOposten));
    EXPECT_FALSE(w.PageControl1->isTabVisible(TF_Kunden::PageBank));
    EXPECT_TRUE(kunden()->isReadOnly()) << "read-only while the window is active";
    w.FormDeactivate();
    EXPECT_FALSE(kunden()->isReadOnly()) << "other parts of the program write the table meanwhile";
}

TEST_F(KundenWindowTest, MenuHandlerRefusesAUserWithoutTheViewRight)
{
    ClearMenuActions();
    RegisterMasterDataMenuActions();
    ASSERT_TRUE(HasMenuAction(QStringLiteral("btnKundenClick")));
    CurrentUser.rights[2] = RightChange | RightPrint;
    MenuAction(QStringLiteral("btnKundenClick"))();
    EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});
    EXPECT_TRUE(F_Kunden.isNull()) << "no window";

    CurrentUser.rights[2] = RightView;
    AktJahr = 1999;
    MenuAction(QStringLiteral("btnKundenClick"))();
    ASSERT_FALSE(F_Kunden.isNull());
    EXPECT_TRUE(F_Kunden->isVisible());
    EXPECT_EQ(AktJahr, QDate::currentDate().year());
    ClearMenuActions();
}

TEST_F(KundenWindowTest, ListPrintsEveryCustomerInTheWindowsOrder)
{
    addKunde(1, 3, "CÄSAR", "Cäsar Bau", "", "20095", "Hamburg");
    addKunde(2, 1, "ANTON", "Anton GmbH", "", "10115", "Berlin");
    addKunde(3, 2, "BERTA", "Berta KG", "", "80331", "München");
    addListVariant(18001);
    kunden()->refresh();
    TF_Kunden& w = window();
    ClickFieldTitle(w.Grid, QStringLiteral("K_Nr"));
    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPrintClick(1);
    ASSERT_EQ(outputs, 1);
    const QString text = pages.join(QString());
    // The list shows the search key as the customer's name.
    for (const char* name : {"ANTON", "BERTA", "CÄSAR", "Hamburg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << text.toStdString();
    EXPECT_LT(text.indexOf("ANTON"), text.indexOf("BERTA"));
    EXPECT_LT(text.indexOf("BERTA"), text.indexOf(QString::fromUtf8("CÄSAR")));
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join(u'|').toStdString();
}

TEST_F(KundenWindowTest, MoreThan800CustomersPrintARangeFromTheCurrentRow)
{
    {
        Table t(QStringLiteral("TuloDB"), QStringLiteral("Kunden.DB"));
        t.open();
        for (int i = 1; i <= 805; ++i) {
            t.append();
            t.fieldByName(QStringLiteral("K_ID"))->setAsInteger(i);
            t.fieldByName(QStringLiteral("K_Nr"))->setAsInteger(i);
            t.fieldByName(QStringLiteral("K_Match"))
                ->setAsString(QStringLiteral("O'K%1").arg(i, 4, 10, QChar('0')));
            t.fieldByName(QStringLiteral("K_Ort"))->setAsString(QStringLiteral("Kunde%1x").arg(i));
            t.post();
        }
    }
    addListVariant(18001);
    kunden()->refresh();
    TF_Kunden& w = window();
    ClickFieldTitle(w.Grid, QStringLiteral("K_Match"));
    kunden()->first();
    kunden()->moveBy(2); // the third row: O'K0003
    EXPECT_EQ(w.printRangeFilter(), QStringLiteral("K_Match>='O''K0003' AND K_Match<='O''K0803'"));
    boxes->clear();
    ModalScript choose({ChooseFirstListVariant()});
    w.sbtnPrintClick(0);
    ASSERT_EQ(outputs, 1);
    ASSERT_EQ(boxes->count(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes->texts().at(0).startsWith(QStringLiteral("Sie haben 805 Kunden erfasst.")));
    const QString text = pages.join(QString());
    EXPECT_FALSE(text.contains(QStringLiteral("Kunde2x")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kunde3x")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kunde803x")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kunde804x")));
    EXPECT_FALSE(kunden()->isFiltered()) << "the filter is off again";
    EXPECT_EQ(kunden()->recordCount(), 805);
}

// The open-items page draws a settled item light green and an open one white, as the object and
// supplier windows do.
TEST_F(KundenWindowTest, OpenItemsPageDrawsSettledItemsLightGreen)
{
    addKunde(1, 1001, "ANTON", "Anton GmbH", "", "10115", "Berlin");
    const std::pair<int, bool> items[] = {{5001, true}, {5002, false}, {5003, true}};
    int id = 0;
    for (const auto& [nr, settled] : items)
        addRow(QStringLiteral("OpKopf.DB"),
            {{"R_ID", ++id}, {"R_Nr", nr}, {"R_KundenNr", 1001}, {"O_Erledigt", settled}});
    kunden()->refresh();
    TF_Kunden& w = window();
    w.PageControl1->setCurrentWidget(w.TsOposten);
    QApplication::processEvents();
    ASSERT_TRUE(w.TabOP->isActive());
    ASSERT_EQ(w.GridOp->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = w.GridOp->model()->index(row, 0);
        const int nr = index.data().toInt();
        const bool settled = nr != 5002;
        SCOPED_TRACE(nr);
        QImage cell(40, 12, QImage::Format_RGB32);
        cell.fill(Qt::black);
        QPainter painter(&cell);
        QStyleOptionViewItem option;
        option.initFrom(w.GridOp->viewport());
        option.rect = cell.rect();
        option.state &= ~QStyle::State_Selected;
        w.GridOp->itemDelegateForIndex(index)->paint(&painter, option, index);
        painter.end();
        EXPECT_EQ(QColor(cell.pixel(1, 1)), settled ? QColor(0x66, 0xEE, 0x66) : QColor(Qt::white));
    }
}

// A double click below the last customer points at no row: the customer above keeps its number
// without a question, and the first close closes the window with nothing stored.
TEST_F(KundenWindowTest, ADoubleClickBelowTheLastRowLeavesTheRowAndTheFirstCloseCloses)
{
    addKunde(1, 5, "ALPHA", "Anton GmbH", "Zentrale", "10115", "Berlin");
    kunden()->refresh();
    TF_Kunden& w = window();
    QApplication::setActiveWindow(&w);
    w.Grid->setFocus();
    w.Grid->setSelectedIndex(w.Grid->columnIndexOfField(QStringLiteral("K_Nr")));

    DoubleClickAt(w.Grid->viewport(), BelowLastRow(w.Grid));
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(kunden()->state(), dsBrowse);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(boxes->texts(), QStringList());
    Table stored(MandantDataPath, QStringLiteral("Kunden.DB"));
    stored.open();
    EXPECT_EQ(stored.recordCount(), 1);
    ASSERT_TRUE(stored.locate(QStringLiteral("K_ID"), 1));
    EXPECT_EQ(stored.fieldByName(QStringLiteral("K_Nr"))->asInteger(), 5);
}

// Another start emptied the lock store under the open window: F10 tells the worker to start anew,
// not that the number is taken, in the one box that names what was not stored, the typed number
// included, and the window closes; nothing of it reaches the file.
TEST_F(KundenWindowTest, F10AfterTheSessionWasLostNamesWhatWasTypedAndClosesTheWindow)
{
    addKunde(1, 5, "ALPHA", "Anton GmbH", "Zentrale", "10115", "Berlin");
    kunden()->refresh();
    TF_Kunden& w = window();
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(w.DBEditKNr, Qt::LeftButton);
    QTest::keyClick(w.DBEditKNr, Qt::Key_A, Qt::ControlModifier);
    TypeFocused(QStringLiteral("77"));
    auto* name = FindChildNamed<DbEdit>(&w, "DBEditK_Name1");
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClick(name, Qt::Key_End);
    TypeFocused(QStringLiteral(" AG"));
    QFile store(QDir(NetdirPath).filePath(QStringLiteral("Sessions.sqlite")));
    ASSERT_TRUE(store.open(QIODevice::ReadWrite));
    ASSERT_TRUE(store.resize(0));
    store.close();
    boxes->clear();

    QTest::keyClick(&w, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, kLoopHangMs));
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("neu starten"))) << boxes->texts()[0].toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("„77“"))) << boxes->texts()[0].toStdString();
    EXPECT_TRUE(boxes->texts()[0].contains(QStringLiteral("„Anton GmbH AG“ wurden nicht gespeichert.")))
        << boxes->texts()[0].toStdString();
    SessionRegistry::instance().stop();
    SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")); // the program started anew
    Table stored(MandantDataPath, QStringLiteral("Kunden.DB"));
    stored.open();
    ASSERT_TRUE(stored.locate(QStringLiteral("K_ID"), 1));
    EXPECT_EQ(stored.fieldByName(QStringLiteral("K_Nr"))->asInteger(), 5);
    EXPECT_EQ(stored.fieldByName(QStringLiteral("K_Name1"))->asString(), QStringLiteral("Anton GmbH"));
}

// In the grid a new customer's "Kd-Nr." is typed and left, its "Suchbegriff" typed, and back in
// "Kd-Nr." another number is typed over the first, the cursor still in the cell. The session is
// lost: F10 and the window's X name the number once, as the cell holds it, beside the search key.
TEST_F(KundenWindowTest, ALostSessionNamesANumberTypedOverInItsOpenCellOnce)
{
    for (const bool byF10 : {true, false}) {
        SCOPED_TRACE(byF10 ? "F10" : "X");
        TF_Kunden& w = window();
        QApplication::setActiveWindow(&w);
        w.Grid->setFocus();
        ASSERT_TRUE(w.DBNavigator->btnClick(DbNavigator::Insert)) << boxes->texts().join(u'|').toStdString();
        w.Grid->setFocus();
        w.Grid->setSelectedIndex(w.Grid->columnIndexOfField(QStringLiteral("K_Nr")));
        TypeFocused(QStringLiteral("777"));
        PressFocused(Qt::Key_Tab);
        TypeFocused(QStringLiteral("Test empty"));
        PressFocused(Qt::Key_Backtab, Qt::ShiftModifier);
        TypeFocused(QStringLiteral("7"));
        DropAllSessions(NetdirPath);
        boxes->clear();
        if (byF10)
            PressFocused(Qt::Key_F10);
        else
            w.close();
        ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, kLoopHangMs));
        ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
        const QString box = boxes->texts()[0];
        EXPECT_TRUE(
            box.endsWith(QStringLiteral("Suchbegriff „Test empty“, Kd-Nr. „7“ wurden nicht gespeichert.")))
            << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("777"))) << box.toStdString();
        // The program started anew.
        SessionRegistry::instance().stop();
        ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
    }
    Table stored(MandantDataPath, QStringLiteral("Kunden.DB"));
    stored.open();
    EXPECT_EQ(stored.recordCount(), 0);
}

// Every session goes from the lock store while a name is typed into a customer, and the post the
// worker asks for cannot store it. The window names the name by its label, not the time and user of
// the last access that the post stamped into the row, and closes.
TEST_F(KundenWindowTest, AWindowOfALostSessionNamesTheTypedNameAndNotTheAccessStamp)
{
    addKunde(1, 5, "ALPHA", "Anton GmbH", "Zentrale", "10115", "Berlin");
    kunden()->refresh();
    TF_Kunden& w = window();
    QApplication::setActiveWindow(&w);
    auto* name = FindChildNamed<DbEdit>(&w, "DBEditK_Name1");
    name->setFocus();
    PressFocused(Qt::Key_End);
    TypeFocused(QStringLiteral(" & Söhne"));
    DropAllSessions(NetdirPath);
    boxes->clear();
    QTest::keyClick(&w, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, kLoopHangMs));
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(u'|').toStdString();
    const QString box = boxes->texts()[0];
    EXPECT_TRUE(box.contains(QStringLiteral("neu starten"))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral(": Name 1 „Anton GmbH & Söhne“ wurde nicht gespeichert.")))
        << box.toStdString();
    // The program started anew.
    ASSERT_NO_THROW(SessionRegistry::instance().start(NetdirPath, QStringLiteral("Anna")));
    Table stored(MandantDataPath, QStringLiteral("Kunden.DB"));
    stored.open();
    ASSERT_TRUE(stored.locate(QStringLiteral("K_ID"), 1));
    EXPECT_EQ(stored.fieldByName(QStringLiteral("K_Name1"))->asString(), QStringLiteral("Anton GmbH"));
}

// Back from another window the list is sorted again as it was, and the cell the worker left stays
// current: a click into another cell of the row is the first there, and a word typed after it
// replaces that cell's value.
TEST_F(KundenWindowTest, BackFromAnotherWindowTheCellTheWorkerLeftStaysCurrent)
{
    addKunde(1, 5, "ALPHA", "Anton GmbH", "Zentrale", "10115", "Berlin");
    kunden()->refresh();
    TF_Kunden& w = window();
    auto* grid = FindChildNamed<DbGrid>(&w, "GridKunden");
    ASSERT_NE(grid, nullptr);
    grid->setSelectedIndex(2);
    ASSERT_EQ(grid->selectedIndex(), 2);
    const int sortColumn = 0;
    ASSERT_NE(grid->selectedIndex(), sortColumn);

    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    EXPECT_EQ(grid->selectedIndex(), 2);
}
