/*
 * Checks the routines that sort a list window's grid, search it by the sorted column and move its
 * column focus. The fixture builds a table in a temporary folder, connects it to a grid through a
 * data source and takes the chain apart again from the grid end. Sorting picks an index on the
 * table and also remembers the last sorted field outside the fixture, so that memory is reset
 * before and after each test. Searching goes by the table's active index, key filtering by a
 * column number handed in.
 */
#include "core/data/CommonDBGrid.h"

#include "platform/db/store/Database.h"
#include "platform/db/store/Session.h"
#include "platform/db/table/Table.h"
#include "platform/db/values/Field.h"
#include "platform/ui/grid/DbGrid.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "support/TempDir.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace
{

// A list window's table and grid: number, name, a flag, a date and a lookup column.
class ListWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TTableDef def;
        def.name = QStringLiteral("Liste.DB");
        def.fields = {{"ID", ftInteger, 0}, {"NR", ftInteger, 0}, {"NAME", ftString, 30},
            {"AKTIV", ftBoolean, 0}, {"DATUM", ftDate, 0}, {"Bezeichnung2", ftString, 30}};
        // NAME stands second in I_NrName but first in I_Name, so a test can see which index wins.
        // AKTIV and DATUM have no index.
        def.indexes = {{"", "ID", ixPrimary | ixUnique}, {"I_NrName", "NR;NAME", ixCaseInsensitive},
            {"I_Name", "NAME;ID", ixCaseInsensitive}, {"I_Bez", "Bezeichnung2", ixCaseInsensitive}};
        Session::instance().database(dir.path())->createTable(def);
        table = std::make_unique<Table>(dir.path(), def.name);
        table->setObjectName(QStringLiteral("TabListe"));
        // The lookup points back at the same table: it finds the row's own ID and shows its NAME
        // again. This gives the grid a column without stored data.
        table->addLookupField(QStringLiteral("Spiegel"), ftString, 30, QStringLiteral("ID"), table.get(),
            QStringLiteral("ID"), QStringLiteral("NAME"));
        table->open();
        // The current row reveals the active index, because the orders differ: by NR Müller,
        // Berta, Anton, Zeppelin; by NAME Anton, Berta, Müller, Zeppelin.
        for (const auto& [id, nr, name] : {std::tuple(1, 30, "Anton"), std::tuple(2, 10, "Müller"),
                 std::tuple(3, 20, "Berta"), std::tuple(4, 40, "Zeppelin")})
            table->appendRecord({id, nr, name});
        source = std::make_unique<DataSource>(table.get());
        grid.setDataSource(source.get());
        QVector<DbGridColumn> columns;
        for (const char* f : {"NR", "NAME", "AKTIV", "DATUM", "Spiegel"})
            columns << DbGridColumn{QString::fromLatin1(f)};
        grid.setColumns(columns);
        ResetLastSort();
    }
    void TearDown() override
    {
        // The grid is a plain member and outlives the source, so it has to let go of it first. The
        // database is closed while its folder still exists.
        grid.setDataSource(nullptr);
        source.reset();
        table.reset();
        Session::instance().closeDatabase(dir.path());
        ResetLastSort();
    }

    QString currentName() const { return table->fieldByName(QStringLiteral("NAME"))->asString(); }

    TempDir dir;
    ScopedMessageScript boxes;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    DbGrid grid;
};

} // namespace

TEST_F(ListWindowTest, TitleClickSortsByTheIndexHoldingTheFieldEarliest)
{
    // The result is the grid column of the sorted field, 1 for NAME.
    EXPECT_EQ(SortTableByColumn(QStringLiteral("NAME"), &grid, table.get(), table->indexDefs(), false), 1);
    EXPECT_EQ(table->indexName(), QStringLiteral("I_Name"));
    EXPECT_EQ(grid.columnTitleColor(1), SortedTitleColor());
    EXPECT_FALSE(grid.columnTitleColor(0).isValid());
    EXPECT_EQ(GetLastSortField(), QStringLiteral("NAME"));
    table->first();
    EXPECT_EQ(currentName(), QStringLiteral("Anton"));

    // The same field again does nothing unless forced.
    table->setIndexName(QString());
    // The index was cleared by hand just before, so a name that stays empty proves that this call
    // did not sort.
    EXPECT_EQ(SortTableByColumn(QStringLiteral("NAME"), &grid, table.get(), table->indexDefs(), false), 1);
    EXPECT_EQ(table->indexName(), QString());
    SortTableByColumn(QStringLiteral("NAME"), &grid, table.get(), table->indexDefs(), true);
    EXPECT_EQ(table->indexName(), QStringLiteral("I_Name"));

    // A field no index holds changes nothing.
    EXPECT_EQ(SortTableByColumn(QStringLiteral("DATUM"), &grid, table.get(), table->indexDefs(), false), 1);
    // The call above returned 1, the column still sorted, and not 3, the column of DATUM.
    EXPECT_EQ(GetLastSortField(), QStringLiteral("NAME"));
    // Only the first 10 characters of a field name are looked for.
    SortTableByColumn(QStringLiteral("Bezeichnung1"), &grid, table.get(), table->indexDefs(), false);
    // Bezeichnung1 and Bezeichnung2 both shorten to Bezeichnun, so asking for the first finds the
    // index on the second.
    EXPECT_EQ(table->indexName(), QStringLiteral("I_Bez"));
}

TEST_F(ListWindowTest, SortGridByFieldFallsBackToTheFirstColumn)
{
    EXPECT_EQ(SortGridByField(&grid, QStringLiteral("NR")), 0);
    EXPECT_EQ(table->indexName(), QStringLiteral("I_NrName"));
    EXPECT_EQ(GetLastSortColumn(), 0);
    // Clears the remembered NR; sorting by the same field again would do nothing and hide the
    // fallback.
    ResetLastSort();
    // No index begins with DATUM: the first column's field is used.
    EXPECT_EQ(SortGridByField(&grid, QStringLiteral("DATUM")), 0);
    EXPECT_EQ(GetLastSortField(), QStringLiteral("NR"));
    EXPECT_EQ(GetGridColumnField(&grid, 1, QStringLiteral("X")), QStringLiteral("NAME"));
    // A column index of -1 gives the default passed in.
    EXPECT_EQ(GetGridColumnField(&grid, -1, QStringLiteral("X")), QStringLiteral("X"));
}

TEST_F(ListWindowTest, SearchBoxFindsTheNearestRowOfTheSortedColumn)
{
    table->setIndexName(QStringLiteral("I_Name"));
    FindNearestText(table.get(), QStringLiteral("mü"));
    EXPECT_EQ(currentName(), QStringLiteral("Müller"));
    // No name begins with c, so the next higher one after Berta is taken.
    FindNearestText(table.get(), QStringLiteral("c"));
    EXPECT_EQ(currentName(), QStringLiteral("Müller"));
    // Past the last name the search stops on the last row.
    FindNearestText(table.get(), QStringLiteral("zz"));
    EXPECT_EQ(currentName(), QStringLiteral("Zeppelin"));
    table->setIndexName(QStringLiteral("I_NrName"));
    // With I_NrName active the text counts as a number: 15 lies between 10 and 20, and the row
    // with 20 is chosen.
    FindNearestText(table.get(), QStringLiteral("15"));
    EXPECT_EQ(currentName(), QStringLiteral("Berta"));
    EXPECT_FALSE(table->controlsDisabled());
}

TEST_F(ListWindowTest, SearchKeysAreFilteredByTheSortedColumnsType)
{
    struct Case {
        int column;
        const char* boxText;
        QChar key;
        // The key as the filter leaves it; a null character means it was swallowed.
        QChar passed;
        // The box after filtering but before the key is typed: "12" with the key 5 is still "12".
        const char* boxAfter;
    };
    const QChar none(0);
    const Case cases[] = {
        {1, "Mü", u'x', u'x', "Mü"}, // text: everything
        {0, "12", u'a', none, "12"}, // number: no letters
        {0, "12", u'5', u'5', "12"}, {0, "12", QChar(8), QChar(8), "12"},
        {0, "1a", u'5', u'5', ""}, // a box holding a letter is cleared
        {2, "", u'J', u'J', ""}, // flag: J, N, j, n only
        {2, "", u'n', u'n', ""}, {2, "J", QChar(8), none, "J"},
        {3, "01.", u'2', none, ""}, // date: nothing, box cleared
        {-1, "", u'a', none, ""}, // no sorted column
    };
    QLineEdit box;
    for (const Case& c : cases) {
        box.setText(QString::fromUtf8(c.boxText));
        // The filter changes the key in place, so each case works on a copy.
        QChar key = c.key;
        FilterSearchKey(&grid, &box, c.column, key);
        EXPECT_EQ(key, c.passed) << c.column << " " << c.boxText;
        EXPECT_EQ(box.text(), QString::fromUtf8(c.boxAfter)) << c.column << " " << c.boxText;
    }
    EXPECT_EQ(boxes->count(), 0);
    QChar key = u'a';
    FilterSearchKey(&grid, &box, 4, key); // the lookup column
    EXPECT_EQ(key, none);
    ASSERT_EQ(boxes->count(), 1);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Dieses Feld ist kein Suchfeld!"));
}

TEST_F(ListWindowTest, ColumnFocusByComponentNameAndFieldNumber)
{
    table->first();
    // The name is the table's object name with the field name directly behind it; the table part
    // matches without regard to case.
    SelectGridFieldByName(&grid, QStringLiteral("tablisteNAME"));
    EXPECT_EQ(grid.selectedIndex(), 1);
    SelectGridFieldByName(&grid, QStringLiteral("TabListeGibtsNicht"));
    EXPECT_EQ(grid.selectedIndex(), 1);

    // The focus routine takes field numbers, not column indexes. The two differ because ID is a
    // field of the table but no column of the grid.
    const int nr = table->fieldByName(QStringLiteral("NR"))->fieldNo();
    const int datum = table->fieldByName(QStringLiteral("DATUM"))->fieldNo();
    MoveGridColumnFocus(&grid, nr, 37); // left of the first column: its right neighbour
    EXPECT_EQ(grid.selectedIndex(), 1);
    // DATUM is column 3: 37 goes one to the left, to 2, and 39 below goes one to the right, to 4.
    MoveGridColumnFocus(&grid, datum, 37);
    EXPECT_EQ(grid.selectedIndex(), 2);
    MoveGridColumnFocus(&grid, datum, 39);
    EXPECT_EQ(grid.selectedIndex(), 4);
}
