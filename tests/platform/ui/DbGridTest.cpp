// The data grid over the table engine: lazy rows, current row both ways, sorting by a title,
// columns and their stored layout, keys.
#include "platform/ui/grid/DbGrid.h"

#include "UiFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGridModel.h"
#include "platform/ui/window/FormPlacement.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace
{

class DbGridTest : public UiTest
{
protected:
    DbGrid* makeGrid()
    {
        auto* grid = new DbGrid(&window);
        grid->setObjectName("GridKunden");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        grid->setDataSource(source.get());
        window.show();
        settle();
        return grid;
    }

    static DbGrid* grid(QWidget& w) { return w.findChild<DbGrid*>("GridKunden"); }

    QString cell(int row, const QString& field)
    {
        DbGrid* g = grid(window);
        const int l = g->horizontalHeader()->logicalIndex(g->columnIndexOfField(field));
        return g->model()->index(row, l).data().toString();
    }

    void clickCell(int row, int index)
    {
        DbGrid* g = grid(window);
        const QModelIndex target = g->model()->index(row, g->horizontalHeader()->logicalIndex(index));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(target).center());
        settle();
    }

    void clickTitle(int index)
    {
        QHeaderView* titles = grid(window)->horizontalHeader();
        const int l = titles->logicalIndex(index);
        const QPoint at(
            titles->sectionViewportPosition(l) + titles->sectionSize(l) / 2, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
};

} // namespace

TEST_F(DbGridTest, LargeTableOpensAndScrollsReadingOnlyShownRows)
{
    fill(100000);
    table->open();
    makeGrid();
    DbGrid* g = grid(window);
    DbGridModel* model = g->gridModel();
    EXPECT_EQ(model->rowCount(), 100000);
    EXPECT_GT(model->fetchCount(), 0);
    EXPECT_LT(model->fetchCount(), 100);
    EXPECT_EQ(cell(0, "K_Match"), "M000001");

    model->resetFetchCount();
    table->last();
    settle();
    EXPECT_EQ(g->currentIndex().row(), 99999);
    EXPECT_EQ(cell(99999, "K_ID"), "100000");
    EXPECT_LT(model->fetchCount(), 100);

    // Keyboard moves go to the table.
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_EQ(table->recNo(), 1);
    QTest::keyClick(g, Qt::Key_PageDown);
    settle();
    EXPECT_GT(table->recNo(), 5);
    EXPECT_EQ(table->currentRow(), g->currentIndex().row());
    EXPECT_LT(model->fetchCount(), 200);
}

TEST_F(DbGridTest, CurrentRowFollowsTableAndClicksMoveTable)
{
    fill(30);
    table->open();
    makeGrid();
    DbGrid* g = grid(window);
    EXPECT_EQ(g->currentIndex().row(), 0);

    table->moveBy(3);
    settle();
    EXPECT_EQ(g->currentIndex().row(), 3);

    clickCell(1, 2);
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(table->fieldByName("K_ID")->asInteger(), 2);
    EXPECT_EQ(g->selectedIndex(), 2);
    EXPECT_EQ(g->selectedFieldName(), "K_Match");

    g->setFocus();
    QTest::keyClick(g, Qt::Key_Down);
    settle();
    EXPECT_EQ(table->recNo(), 3);

    // A failing post keeps table and grid on the edited row.
    table->beforePost = [](Table&) { throw EDatabaseError("Nicht erlaubt"); };
    table->edit();
    table->fieldByName("K_Match")->setAsString("X");
    clickCell(10, 1);
    EXPECT_EQ(boxes->last().text, "Nicht erlaubt");
    EXPECT_EQ(table->recNo(), 3);
    EXPECT_EQ(g->currentIndex().row(), 2);
    table->beforePost = nullptr;
    table->cancel();

    table->close();
    settle();
    EXPECT_EQ(g->model()->rowCount(), 0);
    EXPECT_FALSE(g->currentIndex().isValid());
}

TEST_F(DbGridTest, TitleClickSortsByTheColumnsField)
{
    fill(5);
    table->open();
    makeGrid();
    DbGrid* g = grid(window);
    QSignalSpy clicked(g, &DbGrid::titleClicked);
    EXPECT_EQ(cell(0, "K_ID"), "1");

    clickTitle(g->columnIndexOfField("K_Nr"));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 1);
    EXPECT_EQ(clicked[0][1].toString(), "K_Nr");
    EXPECT_EQ(table->indexName(), "K_INr");
    EXPECT_EQ(cell(0, "K_ID"), "5");
    EXPECT_EQ(cell(4, "K_ID"), "1");
    // The cursor stays on its row, wherever that is now.
    EXPECT_EQ(g->currentIndex().row(), table->currentRow());

    // A window that decides the order itself gets only the signal.
    g->setAutoSort(false);
    clickTitle(g->columnIndexOfField("K_ID"));
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_EQ(table->indexName(), "K_INr");
}

// A turnover grid linked to its customer by two fields. A title click sorts by an index that
// holds the column's field and begins with the link's fields, so the rows stay the customer's;
// where no index does (one holding the amount alone would lose the link), the order stays. Never
// a box.
TEST_F(DbGridTest, TitleClickOnALinkedTableKeepsTheLink)
{
    TTableDef def;
    def.name = "Umsatz.DB";
    def.fields = {{"U_ID", ftInteger, 0}, {"U_Kunde", ftInteger, 0}, {"U_Jahr", ftSmallint, 0},
        {"U_Monat", ftSmallint, 0}, {"U_Betrag", ftCurrency, 0}};
    def.indexes = {{"", "U_ID", ixPrimary | ixUnique}, {"U_IBetrag", "U_Betrag", 0},
        {"U_KdJrMon", "U_Kunde;U_Jahr;U_Monat", ixCaseInsensitive}};
    db->createTable(def);
    {
        Table t(dir.path(), "Umsatz.DB");
        t.open();
        // Customer K_Nr 3 (K_ID 1): months 3, 1, 2; another customer's rows in between.
        const int rows[][5] = {{1, 3, 1, 3, 30}, {2, 2, 2, 1, 5}, {3, 3, 1, 1, 10}, {4, 3, 1, 2, 20}};
        for (const auto& r : rows)
            t.appendRecord({r[0], r[1], r[2], r[3], double(r[4])});
    }
    fill(3);
    table->open();
    Table detail(dir.path(), "Umsatz.DB");
    detail.setIndexFieldNames("U_Kunde;U_Jahr");
    detail.setMasterSource(table.get());
    detail.setMasterFields("K_Nr;K_ID");
    detail.open();
    DataSource detailSource(&detail);
    auto* g = new DbGrid(&window);
    g->setColumns({{"U_Monat", "Monat", 60}, {"U_Betrag", "Betrag", 80}});
    (new QVBoxLayout(&window))->addWidget(g);
    g->setDataSource(&detailSource);
    window.show();
    settle();
    const auto months = [&] {
        QStringList shown;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            shown << g->model()->index(r, 0).data().toString();
        return shown.join(u' ');
    };
    ASSERT_EQ(months(), "3 1 2");
    const auto clickAt = [&](int column) {
        QHeaderView* titles = g->horizontalHeader();
        const QPoint at(
            titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
        settle();
    };

    clickAt(0);
    EXPECT_EQ(detail.indexName(), "U_KdJrMon");
    EXPECT_EQ(months(), "1 2 3");
    clickAt(1);
    EXPECT_EQ(detail.indexName(), "U_KdJrMon");
    EXPECT_EQ(months(), "1 2 3");
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(u'|').toStdString();

    // The link still follows the customer.
    table->locate("K_ID", 2);
    settle();
    EXPECT_EQ(months(), "1");
}

TEST_F(DbGridTest, ColumnsComeFromFieldsAndKeepTheirStoredLayout)
{
    fill(3);
    table->open();
    table->fieldByName("K_Match")->setDisplayLabel("Suchbegriff");
    table->fieldByName("K_Notiz")->setVisible(false);
    table->fieldByName("K_Aktiv")->setDisplayValues("Ja;Nein");
    table->fieldByName("K_Kz")->onGetText
        = [](Field& f, QString& text, bool) { text = f.isNull() ? QStringLiteral("-") : f.asString(); };
    table->fieldByName("K_Nr")->setAlignment(Qt::AlignRight);
    table->fieldByName("K_Nr")->setDisplayFormat("0000");
    makeGrid();
    DbGrid* g = grid(window);
    ASSERT_EQ(g->columnCount(), 5);
    EXPECT_EQ(g->column(2).fieldName, "K_Match");
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), "Suchbegriff");
    EXPECT_EQ(cell(0, "K_Aktiv"), "Nein");
    EXPECT_EQ(cell(1, "K_Aktiv"), "Ja");
    EXPECT_EQ(cell(0, "K_Kz"), "-");
    EXPECT_EQ(cell(0, "K_Nr"), "0003");
    EXPECT_EQ(g->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
        int(Qt::AlignRight));

    // The user's layout: K_Match first and wide, K_Kz hidden.
    g->horizontalHeader()->moveSection(2, 0);
    g->setColumnWidthAt(0, 173);
    g->setColumnVisible(g->columnIndexOfField("K_Kz"), false);
    g->setColumnTitleColor(1, QColor("#e0cdd2"));
    EXPECT_EQ(g->columnTitleColor(1), QColor("#e0cdd2"));
    const QString layout = g->columnLayout();

    // A new sort makes the rows anew but keeps the columns as the user left them.
    table->setIndexFieldNames("K_Nr");
    settle();
    EXPECT_EQ(g->columnLayout(), layout);
    EXPECT_EQ(g->column(0).fieldName, "K_Match");

    const QString ini = dir.file("VRPlan03.ini");
    FormPlacement save(ini, "Kunden");
    save.storeProperty(g, "Columns");
    ASSERT_TRUE(save.save());

    // Another grid restores it, also when the layout arrives before its table opens.
    table->close();
    auto* other = new DbGrid(&window);
    other->setObjectName("GridKunden");
    FormPlacement load(ini, "Kunden");
    load.storeProperty(other, "Columns");
    delete g;
    ASSERT_TRUE(load.restore());
    other->setDataSource(source.get());
    table->open();
    settle();
    EXPECT_EQ(other->columnLayout(), layout);
    EXPECT_EQ(other->column(0).fieldName, "K_Match");
    EXPECT_EQ(other->column(0).width, 173);
    EXPECT_FALSE(other->column(other->columnIndexOfField("K_Kz")).visible);

    // Saved while the table is closed, the layout is not lost.
    table->close();
    ASSERT_TRUE(load.save());
    EXPECT_EQ(load.readValue("GridKunden.Columns").toString().toStdString(), layout.toStdString());
    table->open();
    EXPECT_EQ(other->columnLayout(), layout);

    // Defined columns replace the default ones; a stored layout names fields, not positions.
    other->setColumns({{"K_Nr", "Nummer", 80}, {"K_Match", {}, 0}, {"Gibtsnicht", "?", 30}});
    EXPECT_EQ(other->columnCount(), 3);
    EXPECT_EQ(other->model()->headerData(0, Qt::Horizontal).toString(), "Nummer");
    EXPECT_EQ(other->column(0).width, 80);
    other->setColumnLayout("K_Match:90:1;Weg:20:1");
    EXPECT_EQ(other->columnFieldName(0), "K_Match");
    EXPECT_EQ(other->column(0).width, 90);
    EXPECT_EQ(other->columnFieldName(1), "K_Nr");
    EXPECT_EQ(other->model()->index(0, 2).data().toString(), "");
}

TEST_F(DbGridTest, KeysInsertDeleteAndCancel)
{
    fill(4);
    table->open();
    makeGrid();
    DbGrid* g = grid(window);
    QAbstractItemModelTester tester(g->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g->setFocus();

    struct Case {
        const char* name;
        MessageAnswer answer;
        int rowsAfter;
    };
    const Case cases[] = {{"declined", MessageAnswer::Cancel, 4}, {"confirmed", MessageAnswer::Ok, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        boxes->enqueue(c.answer);
        QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
        settle();
        EXPECT_EQ(boxes->texts(), QStringList{"Datensatz löschen?"});
        EXPECT_EQ(g->model()->rowCount(), c.rowsAfter);
    }

    // The window may take a key before the grid does.
    int seen = 0;
    g->onKeyDown = [&](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            ++seen;
            key = 0;
        }
    };
    boxes->clear();
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(boxes->count(), 0);
    g->onKeyDown = nullptr;

    g->setConfirmDelete(false);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    settle();
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(g->model()->rowCount(), 2);

    QTest::keyClick(g, Qt::Key_Insert);
    settle();
    EXPECT_EQ(table->state(), dsInsert);
    EXPECT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->currentIndex().row(), table->currentRow());
    EXPECT_EQ(g->model()->headerData(table->currentRow(), Qt::Vertical).toString(), "*");
    QTest::keyClick(g, Qt::Key_Escape);
    settle();
    EXPECT_EQ(table->state(), dsBrowse);
    EXPECT_EQ(g->model()->rowCount(), 2);

    g->setReadOnly(true);
    QTest::keyClick(g, Qt::Key_Insert);
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    settle();
    EXPECT_EQ(table->state(), dsBrowse);
    EXPECT_EQ(g->model()->rowCount(), 2);
}

TEST_F(DbGridTest, TypingInACellEditsTheCurrentRow)
{
    fill(3);
    table->open();
    makeGrid();
    DbGrid* g = grid(window);
    clickCell(1, g->columnIndexOfField("K_Match"));
    ASSERT_EQ(table->recNo(), 2);
    // The first key opens the cell's editor, which then has the focus.
    QTest::keyClick(g, 'N');
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, g);
    QTest::keyClicks(editor, "eu");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(table->state(), dsEdit);
    EXPECT_EQ(table->fieldByName("K_Match")->asString(), "Neu");
    EXPECT_EQ(g->model()->headerData(1, Qt::Vertical).toString(), "✎");
    EXPECT_EQ(cell(1, "K_Match"), "Neu");

    // Moving to another row posts.
    QTest::keyClick(g, Qt::Key_Down);
    settle();
    EXPECT_EQ(table->state(), dsBrowse);
    Table check(dir.path(), "Kunden.DB");
    check.open();
    ASSERT_TRUE(check.locate("K_ID", 2));
    EXPECT_EQ(check.fieldByName("K_Match")->asString(), "Neu");
}

TEST(DbGridColor, NoColourRestoresTheStylesBaseInsteadOfBlack)
{
    DbGrid grid;
    const QColor base = grid.palette().base().color();
    grid.setColor(Qt::yellow);
    EXPECT_EQ(grid.color(), QColor(Qt::yellow));
    grid.setColor(QColor());
    EXPECT_EQ(grid.color(), base);
}

// Widths a window gives were measured at another font: a column is never narrower than its title
// or than a date or time in its display format.
TEST_F(DbGridTest, ColumnsAreWideEnoughForTheirTitleAndDates)
{
    TTableDef def;
    def.name = "Termine.DB";
    def.fields
        = {{"T_ID", ftInteger, 0}, {"T_Datum", ftDate, 0}, {"T_Zeit", ftTime, 0}, {"T_Stamp", ftDateTime, 0}};
    def.indexes = {{"", "T_ID", ixPrimary | ixUnique}};
    db->createTable(def);
    Table dates(dir.path(), "Termine.DB");
    dates.open();
    dates.fieldByName("T_Stamp")->setDisplayFormat("dd.mm.yyyy hh:nn");
    DataSource dateSource(&dates);
    DbGrid* g = makeGrid();
    g->setDataSource(&dateSource);
    g->setColumns({{"T_ID", "Lieferanten-Nr.", 20}, {"T_Datum", "Datum", 20}, {"T_Zeit", "Zeit", 20},
        {"T_Stamp", "Erfasst", 20}});
    settle();
    const QFontMetrics fm = g->fontMetrics();
    EXPECT_GE(g->column(0).width, g->horizontalHeader()->fontMetrics().horizontalAdvance("Lieferanten-Nr."));
    EXPECT_GE(g->column(1).width, fm.horizontalAdvance("28.12.2000"));
    EXPECT_GE(g->column(2).width, fm.horizontalAdvance("23:58:58"));
    EXPECT_GE(g->column(3).width, fm.horizontalAdvance("28.12.2000 23:58"));
    // A width that is enough stays as given.
    g->setColumns({{"T_Datum", "Datum", 300}});
    EXPECT_EQ(g->column(0).width, 300);
    g->setDataSource(nullptr);
}

// A row shows its calculated and looked-up values whether or not it was ever current; an amount
// column is measured while the table opens, in the middle of the current row's calculation.
TEST_F(DbGridTest, CalculatedAndLookedUpColumnsShowInRowsNeverCurrent)
{
    TTableDef def;
    def.name = "Kennz.DB";
    def.fields = {{"Z_Kz", ftString, 1}, {"Z_Text", ftString, 20}};
    def.indexes = {{"", "Z_Kz", ixPrimary | ixUnique}};
    db->createTable(def);
    Table kinds(dir.path(), "Kennz.DB");
    kinds.open();
    kinds.appendRecord({"A", "Alpha"});
    kinds.appendRecord({"B", "Beta"});
    {
        Table t(dir.path(), "Kunden.DB");
        t.open();
        t.appendRecord({1, 30, "Erster", true, {}, "A"});
        t.appendRecord({2, 20, "Zweiter", false, {}, "B"});
        t.appendRecord({3, 10, "Dritter", {}, {}, "A"});
    }
    table->addLookupField("Kennzeichen", ftString, 20, "K_Kz", &kinds, "Z_Kz", "Z_Text");
    table->addCalculatedField("Betrag", ftCurrency);
    table->onCalcFields
        = [](Table& t) { t.fieldByName("Betrag")->setAsFloat(t.fieldByName("K_Nr")->asInteger() * 2.5); };
    makeGrid()->setColumns({{"K_Match"}, {"Kennzeichen"}, {"Betrag"}, {"K_Aktiv"}});
    table->open();
    settle();
    ASSERT_EQ(table->currentRow(), 0);
    QStringList shown;
    for (int row = 0; row < 3; ++row)
        shown << cell(row, "Kennzeichen") + " " + cell(row, "Betrag") + " " + cell(row, "K_Aktiv");
    // Logical fields say yes or no in German; an empty one says nothing.
    EXPECT_EQ(shown, QStringList({"Alpha 75,00 € Ja", "Beta 50,00 € Nein", "Alpha 25,00 € "}));

    // A field that names its own texts shows those.
    table->fieldByName("K_Aktiv")->setDisplayValues("aktiv;passiv");
    table->refresh();
    settle();
    EXPECT_EQ(cell(0, "K_Aktiv") + " " + cell(1, "K_Aktiv"), "aktiv passiv");
}

// A title wider than its column reads from its start and ends in "…", as a cut cell does, rather
// than losing both its ends: its section shows what a title cut so shows in a column as wide.
TEST_F(DbGridTest, ATitleCutByItsColumnReadsFromItsStart)
{
    const QString title = QStringLiteral("Objektbezeichnung");
    DbGrid* g = makeGrid();
    const auto shown = [g](const QString& text) {
        g->setColumns({{"K_Match", text, 60}, {"K_Nr", "Nr", 60}});
        g->setColumnWidthAt(0, 77);
        settle();
        QHeaderView* titles = g->horizontalHeader();
        return titles->grab(QRect(titles->sectionViewportPosition(0), 0, 77, titles->height())).toImage();
    };
    const QImage cut = shown(title);
    bool readsFromItsStart = false;
    for (int letters = 1; letters < title.size() && !readsFromItsStart; ++letters)
        readsFromItsStart = shown(title.left(letters) + QStringLiteral("…")) == cut;
    EXPECT_TRUE(readsFromItsStart);
}
