/*
 * Checks how GridSearch couples a line edit to a data grid: it filters typed keys by the field
 * type of the sorted column, moves the table to the record nearest the text, and sorts when a
 * column title is clicked. The fixture chains a table, a data source and the grid, so whatever the
 * search does can be read back from the table's index and current record. The tests hand over the
 * grid with setGrid and choose a sorted column before they type or click.
 */
#include "shell/dialogs/GridSearch.h"

#include "CustomerTableFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/messages/ScriptedMessageBackend.h"
#include "platform/ui/source/DataSource.h"
#include "support/MouseRoads.h"

#include <QLineEdit>
#include <QTest>

namespace
{

class GridSearchTest : public CustomerTableTest
{
protected:
    void SetUp() override
    {
        CustomerTableTest::SetUp();
        table = std::make_unique<Table>(dir.path(), QStringLiteral("Kunden.DB"));
        table->addCalculatedField(QStringLiteral("K_Calc"), ftString, 20);
        table->open();
        source = std::make_unique<DataSource>(table.get());
        // The order here fixes the column numbers used below: the Column enum and the title clicks
        // both count from K_Nr as 0, so a column inserted in between shifts them all.
        grid->setColumns({{"K_Nr"}, {"K_Match"}, {"K_Datum"}, {"K_Aktiv"}, {"K_Umsatz"}, {"K_Calc"}});
        grid->setDataSource(source.get());
        // The window is the parent and deletes the edit, which is why TearDown leaves it alone.
        edit = new QLineEdit(&window);
    }
    void TearDown() override
    {
        // Taken down in reverse: the grid lets go of the source before it is destroyed, and the
        // source goes before the table whose raw pointer it was given.
        grid->setDataSource(nullptr);
        source.reset();
        table.reset();
        CustomerTableTest::TearDown();
    }

    QString currentMatch() const { return table->fieldByName(QStringLiteral("K_Match"))->asString(); }

    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    QLineEdit* edit = nullptr;
};

// Types the keys; "\b" is backspace.
void typeKeys(QLineEdit* edit, const QString& keys)
{
    // One event per character, so the filter judges each key against the text the earlier keys
    // left.
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            TypeText(edit, QString(c));
    }
}

} // namespace

TEST_F(GridSearchTest, KeyFilterFollowsTheSortedColumnsFieldType)
{
    enum Column { Nr, Match, Datum, Aktiv, Umsatz, Calc, None = -1 };
    struct Case {
        GridSearch::KeyRule rule;
        int column;
        const char* before;
        const char* keys;
        const char* after;
        bool notice; // "Dieses Feld ist kein Suchfeld!"
    };
    const GridSearch::KeyRule P = GridSearch::PickerKeys;
    const GridSearch::KeyRule L = GridSearch::ListKeys;
    // Rejected keys vanish while the rest still arrive: "1a2." in a number column leaves "12". A
    // flag column ignores backspace, so "J" stays. The two rules differ on K_Datum, where the
    // picker keeps "x" and the list empties the box, and on K_Calc, where the list alone shows the
    // notice.
    const Case cases[] = {
        {P, Match, "", "Mü 1-x", "Mü 1-x", false},
        {P, Match, "ab", "\b", "a", false},
        {P, Nr, "", "1a2.", "12", false},
        {P, Nr, "12", "\b", "1", false},
        {P, Nr, "ab", "5", "5", false}, // a number box holding letters is emptied first
        {P, Umsatz, "", "3,50", "350", false},
        {P, Aktiv, "", "JxnN1j", "JnNj", false},
        {P, Aktiv, "J", "\b", "J", false},
        {P, Datum, "x", "1.", "x", false},
        {P, Calc, "", "a1", "", false},
        {P, None, "", "a1", "", false},
        {L, Match, "", "Mü 1", "Mü 1", false},
        {L, Nr, "ab", "5\b7", "7", false},
        {L, Aktiv, "", "Jn\b", "Jn", false},
        {L, Datum, "x", "1", "", false}, // the box is emptied
        {L, Calc, "", "a", "", true},
        {L, None, "", "a1", "", false},
    };
    for (const Case& c : cases) {
        // A new script per case starts the box count at zero.
        ScopedMessageScript boxes;
        GridSearch search(edit, c.rule);
        search.setGrid(grid);
        search.setSortedColumn(c.column);
        // Text set by the program is not filtered as typed keys are, so letters can be placed in a
        // number column beforehand.
        edit->setText(QString::fromUtf8(c.before));
        typeKeys(edit, QString::fromUtf8(c.keys));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after))
            << (c.rule == P ? "picker" : "list") << " column " << c.column << " keys " << c.keys;
        EXPECT_EQ(boxes->count(), c.notice ? 1 : 0) << c.keys;
        if (c.notice) {
            EXPECT_EQ(boxes->texts().value(0), QStringLiteral("Dieses Feld ist kein Suchfeld!"));
        }
    }
}

TEST_F(GridSearchTest, SearchMovesToTheNearestKeyOfTheCurrentOrder)
{
    GridSearch search(edit, GridSearch::PickerKeys);
    search.setGrid(grid);
    EXPECT_EQ(search.sortByField(QStringLiteral("K_Match")), 1);
    EXPECT_EQ(table->indexName(), QStringLiteral("K_IMatch"));
    struct Case {
        const char* text;
        const char* match;
    };
    // German order: Muller < Müller < Mutter; lower-case letters are searched as capitals.
    const Case cases[] = {{"m", "MEIER"}, {"mu", "MÜLLER"}, {"müt", "MUTTER"}, {"Na", "ZIEGLER"}, {"", ""},
        {"b", "BECKER"}, {"zz", "ZIEGLER"}};
    for (const Case& c : cases) {
        // A changed text is enough to start the search. "Na" has no match and lands on the next
        // key, ZIEGLER; "zz" lies behind the last key and stops at the last record, ZIEGLER again.
        edit->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(currentMatch(), QString::fromUtf8(c.match)) << c.text;
    }
}

TEST_F(GridSearchTest, TitleClicksSortByIndexedColumnsOnly)
{
    GridSearch search(edit, GridSearch::PickerKeys);
    search.setGrid(grid);
    QStringList sorted;
    QObject::connect(&search, &GridSearch::sorted,
        [&](int column, const QString& field) { sorted << QStringLiteral("%1:%2").arg(column).arg(field); });
    search.sortByField(QStringLiteral("K_Nr"));
    grid->show();
    window.show();
    // The clicks need a title's real position, so the window must be on the screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ClickColumnTitle(grid, 2);
    EXPECT_EQ(table->indexName(), QStringLiteral("K_IDatum"));
    EXPECT_EQ(search.sortedColumn(), 2);
    EXPECT_EQ(grid->columnTitleColor(2), SortedTitleColor());
    EXPECT_FALSE(grid->columnTitleColor(0).isValid());
    // No index holds the flag: the order stays.
    ClickColumnTitle(grid, 3);
    EXPECT_EQ(table->indexName(), QStringLiteral("K_IDatum"));
    EXPECT_EQ(search.sortedColumn(), 2);
    // Three entries for one sortByField and two clicks: the click on the flag column still emits
    // the signal, with the unchanged column 2.
    EXPECT_EQ(sorted,
        (QStringList{QStringLiteral("0:K_Nr"), QStringLiteral("2:K_Datum"), QStringLiteral("2:K_Datum")}));
    // A grid let go sorts no more and sorts by itself again.
    search.setGrid(nullptr);
    EXPECT_TRUE(grid->autoSort());
    ClickColumnTitle(grid, 1);
    // The signal stays silent although the index changes, so this sort is the grid's own.
    EXPECT_EQ(sorted.size(), 3);
    EXPECT_EQ(table->indexName(), QStringLiteral("K_IMatch"));
}
