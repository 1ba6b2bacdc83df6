// Columns sharing a grid's width by what they show: a text is never cut where the room allows,
// an empty column gives way first, numbers keep their width, room left goes back to the widths
// the columns had; where the room is too small, the longest text is cut and the grid fits.
#include "platform/ui/grid/ColumnsByContent.h"

#include "UiFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/grid/GridWindowWidth.h"
#include "support/LoopIdle.h"
#include "support/MouseRoads.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

namespace
{

const QString kLongMatch = QStringLiteral("WWWWWWWWWW");

class ColumnsByContentTest : public UiTest
{
protected:
    // By default numbers, a search key longer than its column, an empty mark wider than its title.
    DbGrid* makeGrid(const QList<QVariantList>& rows
        = {{1, 1001, kLongMatch, true}, {2, 1002, QStringLiteral("KURZ"), false}})
    {
        {
            Table t(dir.path(), "Kunden.DB");
            t.open();
            for (const QVariantList& row : rows)
                t.appendRecord(row);
        }
        table->open();
        auto* grid = new DbGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setDataSource(source.get());
        window.show();
        settle();
        return grid;
    }

    static void designColumns(DbGrid& grid)
    {
        grid.setColumns(
            {{"K_Nr", "Nummer", 90}, {"K_Match", "Suchbegriff", 60}, {"K_Kz", "Kennzeichen", 200}});
    }

    static int textWidth(const DbGrid& grid, const QString& text)
    {
        return grid.fontMetrics().horizontalAdvance(text)
            + 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    }

    // Documents with a number, a name and an amount, on a grid of their own in the window.
    DbGrid* makeDocumentGrid(const QList<QVariantList>& rows)
    {
        TTableDef def;
        def.name = "Belege.DB";
        def.fields = {{"B_ID", ftInteger, 0}, {"B_Nr", ftString, 20}, {"B_Name", ftString, 40},
            {"B_Betrag", ftCurrency, 0}};
        def.indexes = {{"", "B_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        documents = std::make_unique<Table>(dir.path(), "Belege.DB");
        documentsSource = std::make_unique<DataSource>(documents.get());
        documents->open();
        for (const QVariantList& row : rows)
            documents->appendRecord(row);
        auto* grid = new DbGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setDataSource(documentsSource.get());
        window.show();
        settle();
        return grid;
    }

    // The text is whole in the column as the grid paints it.
    static bool Whole(const DbGrid& grid, int index, const QString& text)
    {
        return textWidth(grid, text) <= grid.column(index).width;
    }

    std::unique_ptr<Table> documents;
    std::unique_ptr<DataSource> documentsSource;

    static int titleWidth(const DbGrid& grid, int index)
    {
        return grid.horizontalHeader()->sectionSizeHint(grid.horizontalHeader()->logicalIndex(index));
    }
};

TEST_F(ColumnsByContentTest, TextsAreWholeAnEmptyColumnGivesWayAndRoomLeftGoesBack)
{
    struct Case {
        const char* room;
        int extra; // pixels beyond what titles and texts need
        bool markAsBefore; // the empty column has its former width back
    };
    const Case cases[] = {{"short", 0, false}, {"ample", 300, true}};
    DbGrid* grid = makeGrid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        designColumns(*grid);
        ASSERT_LT(grid->column(1).width, textWidth(*grid, kLongMatch)) << "the search key starts cut";
        const int beside = grid->allColumnsWidth() - 90 - 60 - 200;
        const int least = beside + 90 + textWidth(*grid, kLongMatch) + titleWidth(*grid, 2);
        ShareColumnsByContent(*grid, least + c.extra);
        EXPECT_EQ(grid->column(0).width, 90) << "a number keeps its width";
        EXPECT_GE(grid->column(1).width, textWidth(*grid, kLongMatch)) << "the search key is whole";
        if (c.markAsBefore) {
            EXPECT_EQ(grid->column(2).width, 200);
        } else {
            EXPECT_LT(grid->column(2).width, 200);
            EXPECT_GE(grid->column(2).width, titleWidth(*grid, 2)) << "its title stays whole";
            EXPECT_LE(grid->allColumnsWidth(), least + 8) << "the columns fit the room";
        }
    }
}

// Too little room for every text: the long search key is cut, a short note stays whole, no title
// is cut and the grid fits its room, so that what stands after the texts stays in view.
TEST_F(ColumnsByContentTest, TooLittleRoomCutsTheLongestTextAndTheGridFits)
{
    const QString note = QStringLiteral("Kurz");
    DbGrid* grid = makeGrid({{1, 1001, kLongMatch, true, note}});
    grid->setColumns({{"K_Nr", "Nr", 60}, {"K_Match", "Suchbegriff", 60}, {"K_Notiz", "Notiz", 30}});
    const int beside = grid->allColumnsWidth() - 60 - 60 - 30;
    const int whole = beside + 60 + textWidth(*grid, kLongMatch) + textWidth(*grid, note);
    const int room = whole - 40;
    ShareColumnsByContent(*grid, room);
    EXPECT_LE(grid->allColumnsWidth(), room);
    EXPECT_LT(grid->column(1).width, textWidth(*grid, kLongMatch)) << "the long key is cut";
    EXPECT_GE(grid->column(1).width, titleWidth(*grid, 1)) << "its title stays whole";
    EXPECT_GE(grid->column(2).width, textWidth(*grid, note)) << "the short note stays whole";
}

// A grid of amounts with not even room for the titles of its texts: the text's title is cut to a
// few letters, the amount keeps its width and the grid fits, so that the amount stays in view.
// Without an amount the titles stay whole.
TEST_F(ColumnsByContentTest, TooLittleRoomForTitlesCutsThemBesideAnAmountOnly)
{
    TTableDef def;
    def.name = "Umsatz.DB";
    def.fields = {{"U_ID", ftInteger, 0}, {"U_Name", ftString, 40}, {"U_Betrag", ftCurrency, 0}};
    def.indexes = {{"", "U_ID", ixPrimary | ixUnique}};
    db->createTable(def);
    Table sums(dir.path(), "Umsatz.DB");
    DataSource sumsSource(&sums);
    sums.open();
    sums.appendRecord({1, QStringLiteral("Unterhaltsreinigung"), 123456.78});
    auto* grid = new DbGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->setDataSource(&sumsSource);
    window.show();
    settle();
    struct Case {
        const char* grid;
        bool withAmount;
    };
    int cut = 0;
    for (const Case& c : {Case{"with an amount", true}, Case{"without", false}}) {
        SCOPED_TRACE(c.grid);
        QVector<DbGridColumn> columns{{"U_Name", "Objektbezeichnung", 200}};
        if (c.withAmount)
            columns.append({"U_Betrag", "Betrag", 0});
        grid->setColumns(columns);
        const int amount = c.withAmount ? grid->column(1).width : 0;
        const int beside = grid->allColumnsWidth() - 200 - amount;
        const int room = beside + titleWidth(*grid, 0) - 60 + amount;
        ShareColumnsByContent(*grid, room);
        if (c.withAmount) {
            EXPECT_EQ(grid->column(1).width, amount) << "the amount keeps its width";
            EXPECT_LE(grid->allColumnsWidth(), room);
            EXPECT_LT(grid->column(0).width, titleWidth(*grid, 0)) << "the title is cut";
            EXPECT_GE(grid->column(0).width, textWidth(*grid, QStringLiteral("MMM"))) << "a few letters stay";
            cut = grid->column(0).width;
        } else {
            EXPECT_GE(grid->column(0).width, cut + 30) << "the title stays whole";
        }
    }
}

// Too little room for the titles beside an amount: the name is cut to a few letters before a
// document number is cut, and the grid fits.
TEST_F(ColumnsByContentTest, TooLittleRoomCutsANameBeforeANumber)
{
    const QString number = QStringLiteral("RE-2026-004701");
    DbGrid* grid = makeDocumentGrid(
        {{1, number, QStringLiteral("WOHNANLAGE AM STADTPARK HAUS A BIS HAUS"), 1234567.89}});
    grid->setColumns({{"B_Name", "Objektbezeichnung", 300}, {"B_Nr", "Nr.", 150}, {"B_Betrag", "Betrag", 0}});
    WidenAmountsToContent(*grid);
    const int amount = grid->column(2).width;
    const int few = textWidth(*grid, QStringLiteral("MMMM"));
    const int room = grid->allColumnsWidth() - 450 + few + textWidth(*grid, number) + 4;
    ShareColumnsByContent(*grid, room);
    EXPECT_LE(grid->allColumnsWidth(), room);
    EXPECT_EQ(grid->column(2).width, amount);
    EXPECT_TRUE(Whole(*grid, 1, number)) << grid->column(1).width;
    EXPECT_LT(grid->column(0).width, titleWidth(*grid, 0));
}

// An amount column takes the widest amount of its rows whole, a million and more too; a small
// amount still gets the room of a six-digit one.
TEST_F(ColumnsByContentTest, AnAmountColumnIsAsWideAsItsWidestAmount)
{
    struct Case {
        double amount;
        const char* shown;
    };
    const Case cases[] = {{12.5, "12,50 €"}, {1336928.25, "1.336.928,25 €"}, {98765432.1, "98.765.432,10 €"}};
    DbGrid* grid = makeDocumentGrid({});
    grid->setColumns({{"B_Nr", "Nr.", 80}, {"B_Betrag", "Brutto", 80}});
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        documents->appendRecord({++id, QStringLiteral("%1").arg(id), QStringLiteral("Beleg"), c.amount});
        // The rows made anew, as a refreshed list does.
        documents->close();
        documents->open();
        settle();
        ASSERT_EQ(grid->model()->index(id - 1, 1).data().toString(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(Whole(*grid, 1, QString::fromUtf8(c.shown))) << grid->column(1).width;
        EXPECT_TRUE(Whole(*grid, 1, QStringLiteral("999.999,99 €"))) << "never below a six-digit amount";
    }
}

// An amount of a million typed into a row, or calculated into it by the program, widens its
// column at once, before the rows are read again.
TEST_F(ColumnsByContentTest, AnAmountTypedOrCalculatedIntoARowWidensItsColumnAtOnce)
{
    const QString shown = QStringLiteral("1.336.928,25 €");
    // A second row to move to, which posts the first.
    DbGrid* grid = makeDocumentGrid({{1, QStringLiteral("1"), QStringLiteral("A"), 1.0},
        {2, QStringLiteral("2"), QStringLiteral("B"), 2.0}});
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "calculated");
        documents->first();
        documents->edit();
        documents->fieldByName("B_Betrag")->setAsFloat(1.0);
        documents->post();
        grid->setColumns({{"B_Nr", "Nr.", 80}, {"B_Betrag", "Brutto", 0}});
        settle();
        ASSERT_FALSE(Whole(*grid, 1, shown));
        if (typed) {
            ClickCell(grid, 0, 1);
            QTest::keyClick(grid, '1');
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, grid);
            QTest::keyClicks(editor, "336928,25");
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClick(grid, Qt::Key_Down);
        } else {
            documents->edit();
            documents->fieldByName("B_Betrag")->setAsFloat(1336928.25);
            documents->post();
        }
        settle();
        ASSERT_EQ(documents->state(), dsBrowse);
        ASSERT_EQ(grid->model()->index(0, 1).data().toString(), shown);
        EXPECT_TRUE(Whole(*grid, 1, shown)) << grid->column(1).width;
    }
}

// Room a grid has beyond its columns goes to the texts it cuts, the least lacking first: a
// document number is whole before a long name takes what is left; the columns never pass the
// grid's width and a grid without free room stays as it is.
TEST_F(ColumnsByContentTest, FreeRoomGoesToCutTextsTheLeastLackingFirst)
{
    const QString nr = QStringLiteral("ER-2026-0001");
    const QString name = QStringLiteral("WOHNANLAGE AM STADTPARK HAUS A BIS HAUS");
    DbGrid* grid = makeDocumentGrid({{1, nr, name, 1.0}});
    struct Case {
        const char* room;
        int extra; // beyond what the number lacks
        bool nameWhole;
    };
    const Case cases[] = {{"none", -1000, false}, {"for the number", 40, false}, {"for both", 1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        grid->setColumns({{"B_Nr", "Nr.", 40}, {"B_Name", "Name", 60}, {"B_Betrag", "Brutto", 0}});
        const int before = grid->allColumnsWidth();
        const int gridWidth
            = std::max(before, before + textWidth(*grid, nr) - grid->column(0).width + c.extra);
        GiveFreeRoomToCutTexts(*grid, gridWidth);
        EXPECT_LE(grid->allColumnsWidth(), gridWidth);
        EXPECT_EQ(Whole(*grid, 0, nr), c.extra >= 0);
        EXPECT_EQ(Whole(*grid, 1, name), c.nameWhole);
        if (c.extra >= 0 && !c.nameWhole) {
            EXPECT_EQ(grid->allColumnsWidth(), gridWidth) << "the name takes what is left";
        }
        if (c.extra < 0) {
            EXPECT_EQ(grid->allColumnsWidth(), before);
        }
    }
}

// A name a few pixels too long takes the room the grid keeps for a vertical scroll bar while its
// rows need none, and gives it back once the grid is too low for them: the columns never pass the
// grid's view.
TEST_F(ColumnsByContentTest, ANameTakesTheRoomOfAnAbsentScrollBarUntilTheRowsNeedIt)
{
    const QString name = QStringLiteral("WOHNANLAGE AM STADTPARK HAUS 3 AUFGANG B");
    DbGrid* grid = makeDocumentGrid(
        {{1, QStringLiteral("RE-1"), name, 1.0}, {2, QStringLiteral("RE-2"), QStringLiteral("KURZ"), 2.0},
            {3, QStringLiteral("RE-3"), QStringLiteral("KURZ"), 3.0}});
    GiveFreeRoomToCutTextsAlways(*grid);
    const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    grid->setColumns({{"B_Nr", "Nr.", 60}, {"B_Name", "Name", textWidth(*grid, name) - bar / 2},
        {"B_Betrag", "Brutto", 0}});
    ASSERT_FALSE(Whole(*grid, 1, name));
    grid->setFixedSize(grid->allColumnsWidth(), 10 * grid->verticalHeader()->defaultSectionSize());
    settle();
    ASSERT_FALSE(grid->verticalScrollBar()->isVisible());
    EXPECT_TRUE(Whole(*grid, 1, name)) << grid->column(1).width;
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());

    grid->setFixedHeight(
        grid->horizontalHeader()->height() + 2 * grid->verticalHeader()->defaultSectionSize());
    settle();
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << "the bar's room given back";
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

// A name stored in a new row takes the grid's free room and an empty column's as soon as the row
// is stored, not once the rows are made anew (a title click); while it is typed the columns stay.
TEST_F(ColumnsByContentTest, ANewRowsNameTakesTheFreeRoomWhenItIsStored)
{
    const QString name = QStringLiteral("HAUPTSCHLUESSEL HAUS 3 AUFGANG B KELLER");
    DbGrid* grid = makeDocumentGrid({{1, QString(), QStringLiteral("KURZ"), 1.0}});
    GiveFreeRoomToCutTextsAlways(*grid);
    grid->setColumns({{"B_Name", "Name", 120}, {"B_Nr", "Nr.", 150}, {"B_Betrag", "Brutto", 0}});
    // The grid has room beyond its columns, but less than the name lacks: the empty column gives.
    const int lacking = textWidth(*grid, name) - 120;
    grid->setFixedSize(grid->allColumnsWidth() + lacking - 60, 300);
    settle();
    documents->append();
    documents->fieldByName(QStringLiteral("B_ID"))->setAsInteger(2);
    documents->fieldByName(QStringLiteral("B_Name"))->setAsString(name);
    settle();
    EXPECT_FALSE(Whole(*grid, 0, name)) << "no column moves under a row being typed";
    documents->post();
    // The grid measures once the post is handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Whole(*grid, 0, name); }, kLoopHangMs))
        << grid->column(0).width << " of " << textWidth(*grid, name);
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
}

// A window whose grid cuts a name grows until the name is whole, as far as the screen has room.
TEST_F(ColumnsByContentTest, AWindowGrowsForTheTextsOfItsGrid)
{
    const QString name = QStringLiteral("WOHNANLAGE AM STADTPARK HAUS A BIS HAUS");
    DbGrid* grid = makeDocumentGrid({{1, QStringLiteral("2026000123"), name, 1336928.25}});
    grid->setColumns({{"B_Nr", "Nr.", 40}, {"B_Name", "Name", 60}, {"B_Betrag", "Brutto", 0}});
    window.resize(200, 300);
    settle();
    FitWindowToColumns(window, *grid);
    settle();
    EXPECT_TRUE(Whole(*grid, 0, QStringLiteral("2026000123")));
    EXPECT_TRUE(Whole(*grid, 1, name));
    EXPECT_GE(grid->width(), grid->allColumnsWidth()) << "every column in view";
}

// A window that grows for its grid's columns, as the document editors do: a long name and a large
// amount typed into a row leave every column where it was until the row is stored, so that the
// next click lands in the column aimed at; once stored, the amount is whole and the name has the
// room left, every column in view.
TEST_F(ColumnsByContentTest, ColumnsStayUnderTheMouseWhileARowIsTypedAndFollowOnceItIsStored)
{
    const QString name = QStringLiteral("WOHNANLAGE AM STADTPARK HAUS A BIS HAUS");
    const QString amount = QStringLiteral("1.336.928,25 €");
    DbGrid* grid = makeDocumentGrid({{1, QStringLiteral("RE-1"), QStringLiteral("KURZ"), 1.0},
        {2, QStringLiteral("RE-2"), QString(), 2.0}});
    grid->setColumns({{"B_Nr", "Nr.", 60}, {"B_Name", "Name", 60}, {"B_Betrag", "Brutto", 0}});
    FitWindowToColumnsAlways(window, *grid);
    window.resize(300, 300);
    ASSERT_TRUE(RunUntilIdle());
    const auto places = [grid] {
        QList<int> at;
        for (int l = 0; l < grid->columnCount(); ++l)
            at << grid->horizontalHeader()->sectionViewportPosition(l) << grid->columnWidth(l);
        return at;
    };
    const QList<int> before = places();
    const int windowWidth = window.width();

    ClickCell(grid, 0, 1);
    QTest::keyClick(grid, 'W');
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, name.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(RunUntilIdle());
    ClickCell(grid, 0, 2);
    QTest::keyClick(grid, '1');
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, "336928,25");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(documents->state(), dsEdit);
    EXPECT_EQ(places(), before) << "no column moves while the row is typed";
    EXPECT_EQ(window.width(), windowWidth);

    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(documents->state(), dsBrowse);
    ASSERT_EQ(grid->model()->index(0, 1).data().toString(), name);
    ASSERT_EQ(grid->model()->index(0, 2).data().toString(), amount);
    EXPECT_TRUE(Whole(*grid, 2, amount)) << grid->column(2).width;
    EXPECT_GT(grid->column(1).width, before[3]) << "the name takes the room left";
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << "every column in view";
}

} // namespace
