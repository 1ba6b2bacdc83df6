// Typing over a stored value replaces it, in a data-aware edit and in a grid cell, whatever the
// switch from the shown text ("5.000,00 €") to the edit text ("5000").
#include "UiFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/grid/DbGrid.h"
#include "support/ClickPause.h"
#include "support/LoopIdle.h"
#include "support/MouseRoads.h"
#include "support/ShownTextPoint.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// One field of each kind with a stored value, what is typed over it and what it must hold then.
struct Kind {
    const char* field;
    const char* shown; // stored value as shown while the user is elsewhere
    const char* typed;
    const char* typedInCell; // a cell has no mask: the separators are typed
    QVariant stored;
};

const QVector<Kind>& Kinds()
{
    static const QVector<Kind> kinds = {
        {"P_Betrag", "5.000,00 €", "6000", "6000", 6000.0},
        {"P_Betrag", "5.000,00 €", "9.500", "9.500", 9500.0}, // grouped as the amount is shown
        {"P_Menge", "12", "345", "345", 345},
        {"P_Faktor", "1,500", "2,25", "2,25", 2.25},
        {"P_Datum", "15.03.20", "01.02.2021", "01.02.2021", QDate(2021, 2, 1)},
        {"P_Saison", "15.10", "0304", "03.04", QDate(QDate::currentDate().year(), 4, 3)},
        {"P_Text", "Alter Text", "Neu", "Neu", QStringLiteral("Neu")},
    };
    return kinds;
}

class TypeOverTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        TTableDef def;
        def.name = "Preise.DB";
        def.fields = {{"P_ID", ftInteger, 0}, {"P_Betrag", ftCurrency, 0}, {"P_Menge", ftInteger, 0},
            {"P_Faktor", ftFloat, 0}, {"P_Datum", ftDate, 0}, {"P_Saison", ftDate, 0},
            {"P_Text", ftString, 20}, {"P_Satz", ftFloat, 0}};
        def.indexes = {{"", "P_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        prices = std::make_unique<Table>(dir.path(), def.name);
        priceSource = std::make_unique<DataSource>(prices.get());
        prices->open();
        prices->appendRecord({1, 5000.0, 12, 1.5, QDate(2020, 3, 15), QDate(2020, 10, 15),
            QStringLiteral("Alter Text"), 16.0});
        prices->appendRecord(
            {2, 7.5, 3, 0.5, QDate(2020, 4, 1), QDate(2020, 5, 1), QStringLiteral("Zweiter"), 7.0});
        prices->first();
        prices->fieldByName("P_Faktor")->setDisplayFormat(QStringLiteral("#,##0.000"));
        prices->fieldByName("P_Datum")->setDisplayFormat(QStringLiteral("dd.mm.yy"));
        prices->fieldByName("P_Satz")->setDisplayFormat(QStringLiteral("#0.00 %"));
        Field* season = prices->fieldByName("P_Saison");
        season->setDisplayFormat(QStringLiteral("dd.mm"));
        season->setEditMask(QStringLiteral("!90/90;1;_"));
        window.resize(600, 600);
    }

    void TearDown() override
    {
        delete layoutHolder;
        priceSource.reset();
        prices.reset();
        UiTest::TearDown();
    }

    // A field before each edit, the edits one below the other, a field after them.
    void makeEdits()
    {
        layoutHolder = new QWidget(&window);
        auto* layout = new QVBoxLayout(layoutHolder);
        before = new QLineEdit(layoutHolder);
        layout->addWidget(before);
        QStringList fields;
        for (const Kind& k : Kinds())
            fields << QString::fromUtf8(k.field);
        fields.removeDuplicates();
        fields << QStringLiteral("P_Satz");
        for (const QString& field : fields) {
            auto* e = new DbEdit(layoutHolder);
            e->setObjectName(field);
            e->bind(priceSource.get(), field);
            layout->addWidget(e);
        }
        layoutHolder->resize(window.size());
        window.show();
        QApplication::setActiveWindow(&window);
        settle();
    }

    // The first row with the values each case starts from.
    void restoreFirstRow()
    {
        prices->first();
        prices->edit();
        prices->fieldByName("P_Betrag")->setAsCurrency(5000.0);
        prices->fieldByName("P_Menge")->setAsInteger(12);
        prices->fieldByName("P_Faktor")->setAsFloat(1.5);
        prices->fieldByName("P_Datum")->setAsDate(QDate(2020, 3, 15));
        prices->fieldByName("P_Saison")->setAsDate(QDate(2020, 10, 15));
        prices->fieldByName("P_Text")->setAsString(QStringLiteral("Alter Text"));
        prices->fieldByName("P_Satz")->setAsFloat(16.0);
        prices->post();
    }

    // A grid over the prices filling the window, shown; deleted by the test.
    DbGrid* makeGrid()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        auto* grid = new DbGrid(&window);
        grid->setObjectName("PriceGrid");
        grid->resize(window.size());
        grid->setDataSource(priceSource.get());
        grid->show();
        return grid;
    }

    DbEdit* editOf(const Kind& k) { return layoutHolder->findChild<DbEdit*>(QString::fromUtf8(k.field)); }

    QVariant stored(int id, const char* field)
    {
        Table check(dir.path(), "Preise.DB");
        check.open();
        return check.locate("P_ID", id) ? check.fieldByName(QString::fromUtf8(field))->value() : QVariant();
    }

    std::unique_ptr<Table> prices;
    std::unique_ptr<DataSource> priceSource;
    QWidget* layoutHolder = nullptr;
    QLineEdit* before = nullptr;
};

} // namespace

TEST_F(TypeOverTest, TypingOverAStoredValueInAnEditStoresWhatWasTyped)
{
    makeEdits();
    struct Entry {
        const char* name;
        std::function<void(DbEdit*)> enter;
    };
    const Entry entries[] = {
        {"Tab",
            [](DbEdit* e) {
                QWidget* prior = e->previousInFocusChain();
                prior->setFocus(Qt::OtherFocusReason);
                settle();
                QTest::keyClick(prior, Qt::Key_Tab);
            }},
        {"click and Ctrl+A",
            [](DbEdit* e) {
                QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(3, e->height() / 2));
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            }},
        {"Tab into a row already in edit",
            [this](DbEdit* e) {
                prices->edit();
                QWidget* prior = e->previousInFocusChain();
                prior->setFocus(Qt::OtherFocusReason);
                settle();
                QTest::keyClick(prior, Qt::Key_Tab);
            }},
    };
    for (const Entry& entry : entries) {
        for (const Kind& k : Kinds()) {
            SCOPED_TRACE(std::string(entry.name) + " / " + k.field);
            restoreFirstRow();
            DbEdit* e = editOf(k);
            // The edit the last Tab went to shows its edit text already.
            ASSERT_EQ(
                e->hasFocus() ? e->field()->displayText() : e->displayText(), QString::fromUtf8(k.shown));
            entry.enter(e);
            ASSERT_TRUE(e->hasFocus());
            TypeText(e, QString::fromUtf8(k.typed));
            QTest::keyClick(e, Qt::Key_Tab);
            settle();
            ASSERT_FALSE(e->hasFocus());
            prices->post();
            EXPECT_EQ(stored(1, k.field).toString(), k.stored.toString());
        }
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(TypeOverTest, TypingOverACellStoresWhatWasTyped)
{
    DbGrid* grid = makeGrid();
    settle();
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.field);
        grid->setFocus(Qt::OtherFocusReason);
        prices->last();
        grid->setSelectedIndex(grid->columnIndexOfField(QString::fromUtf8(k.field)));
        settle();
        TypeFocused(QString::fromUtf8(k.typedInCell));
        PressFocused(Qt::Key_Tab);
        prices->post();
        EXPECT_EQ(stored(2, k.field).toString(), k.stored.toString());
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    delete grid;
}

namespace
{

// A key put into a stored value where the cursor stands: at the front (Home, a click at the left
// edge) or in the middle of the edit text. A date's place is overwritten (Delete first) to stay
// a date; a masked edit overwrites by itself.
struct Inside {
    const char* field;
    const char* key;
    bool overwrite;
    int middle; // a place inside the edit text
};

const Inside kInside[] = {
    {"P_Betrag", "7", false, 2},
    {"P_Menge", "7", false, 1},
    {"P_Faktor", "7", false, 2},
    {"P_Datum", "2", true, 4},
    {"P_Saison", "2", false, 4},
    {"P_Text", "7", false, 5},
};

// The edit text with the key put in at the place.
QString WithKey(const QString& text, const Inside& in, int at, bool overwrites)
{
    QString expected = text;
    if (overwrites)
        expected.remove(at, 1);
    return expected.insert(at, QString::fromUtf8(in.key));
}

enum class Way { Home, LeftEdge, Middle };
const Way kWays[] = {Way::Home, Way::LeftEdge, Way::Middle};
const char* WayName(Way w)
{
    return w == Way::Home ? "Home" : w == Way::LeftEdge ? "click at the left edge" : "click in the middle";
}

// Home, or a click at the left edge or at the middle point; the place the key goes to then.
int PlaceCursor(QLineEdit* line, Way way, QPoint middle, int middlePlace)
{
    switch (way) {
    case Way::Home:
        QTest::keyClick(line, Qt::Key_Home);
        return 0;
    case Way::LeftEdge:
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(2, line->height() / 2));
        return 0;
    case Way::Middle:
        QTest::mouseClick(line, Qt::LeftButton, {}, middle);
        return middlePlace;
    }
    return -1;
}

} // namespace

TEST_F(TypeOverTest, AKeyInsideAStoredValueGoesWhereTheCursorStandsInAnEdit)
{
    makeEdits();
    // A click in the middle finds its place in the shown text (below).
    for (const Way way : {Way::Home, Way::LeftEdge}) {
        for (const Inside& in : kInside) {
            SCOPED_TRACE(std::string(WayName(way)) + " / " + in.field);
            restoreFirstRow();
            DbEdit* e = layoutHolder->findChild<DbEdit*>(QString::fromUtf8(in.field));
            // The edit text, and where its middle stands, as the keyboard meets them.
            e->setFocus(Qt::OtherFocusReason);
            settle();
            const QString editText = e->text();
            const QPoint middle = LineEditPointAt(e, in.middle);
            before->setFocus(Qt::OtherFocusReason);
            settle();
            ASSERT_EQ(e->text(), e->field()->displayText())
                << "the display text while the keyboard is elsewhere";
            if (way == Way::Home) {
                e->previousInFocusChain()->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            const int at = PlaceCursor(e, way, middle, in.middle);
            ASSERT_TRUE(e->hasFocus());
            ASSERT_EQ(e->text(), editText);
            ASSERT_EQ(e->cursorPosition(), at);
            if (in.overwrite)
                QTest::keyClick(e, Qt::Key_Delete);
            TypeText(e, QString::fromUtf8(in.key));
            const QString seen = e->text();
            EXPECT_EQ(seen, WithKey(editText, in, at, in.overwrite || !e->inputMask().isEmpty()));
            QTest::keyClick(e, Qt::Key_Tab);
            settle();
            ASSERT_FALSE(e->hasFocus());
            prices->post();
            // Stored as seen: the field's edit text is the text the user left.
            e->setFocus(Qt::OtherFocusReason);
            settle();
            EXPECT_EQ(e->text(), seen);
        }
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(TypeOverTest, AKeyInsideAStoredValueGoesWhereTheCursorStandsInACell)
{
    DbGrid* grid = makeGrid();
    settle();
    for (const Way way : kWays) {
        for (const Inside& in : kInside) {
            SCOPED_TRACE(std::string(WayName(way)) + " / " + in.field);
            restoreFirstRow();
            const int column = grid->columnIndexOfField(QString::fromUtf8(in.field));
            auto openEditor = [&] {
                grid->setFocus(Qt::OtherFocusReason);
                grid->setSelectedIndex(column);
                QTest::keyClick(grid, Qt::Key_F2);
                return qobject_cast<QLineEdit*>(QApplication::focusWidget());
            };
            QLineEdit* editor = openEditor();
            ASSERT_NE(editor, nullptr);
            const QString editText = editor->text();
            // A cell edits the same text as a field, with its separators typed.
            EXPECT_EQ(editText, prices->fieldByName(QString::fromUtf8(in.field))->text());
            const int at = PlaceCursor(editor, way, LineEditPointAt(editor, in.middle), in.middle);
            ASSERT_EQ(editor->cursorPosition(), at);
            const bool overwrite
                = in.overwrite || !prices->fieldByName(QString::fromUtf8(in.field))->editMask().isEmpty();
            if (overwrite)
                QTest::keyClick(editor, Qt::Key_Delete);
            TypeText(editor, QString::fromUtf8(in.key));
            const QString seen = editor->text();
            EXPECT_EQ(seen, WithKey(editText, in, at, overwrite));
            PressFocused(Qt::Key_Tab);
            prices->post();
            // From the last column Tab went on to the next row.
            prices->first();
            QLineEdit* again = openEditor();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->text(), seen);
            PressFocused(Qt::Key_Escape);
        }
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    delete grid;
}

TEST_F(TypeOverTest, AClickIntoABareZeroSelectsItToBeTypedOver)
{
    makeEdits();
    for (const char* field : {"P_Betrag", "P_Menge", "P_Faktor"}) {
        SCOPED_TRACE(field);
        prices->first();
        prices->edit();
        prices->fieldByName(QString::fromLatin1(field))->setValue(0);
        prices->post();
        DbEdit* e = layoutHolder->findChild<DbEdit*>(QString::fromLatin1(field));
        before->setFocus(Qt::OtherFocusReason);
        settle();
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
        ASSERT_EQ(e->text(), QStringLiteral("0"));
        TypeText(e, QStringLiteral("100"));
        EXPECT_EQ(e->text(), QStringLiteral("100"));
        QTest::keyClick(e, Qt::Key_Tab);
        prices->post();
        EXPECT_EQ(stored(1, field).toDouble(), 100.0);
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

namespace
{

// A click at a place of the shown value, then Backspace and a key: the key takes the place of
// the character left of the click, as the user saw it.
struct ClickInside {
    const char* field;
    const char* shown;
    int place; // in the shown text
    const char* key;
    QVariant stored;
};

const ClickInside kClicks[] = {
    {"P_Betrag", "5.000,00 €", 1, "2", 2000.0}, // between "5" and "."
    {"P_Betrag", "5.000,00 €", 5, "7", 5007.0}, // before the decimal comma
    {"P_Satz", "16,00 %", 1, "2", 26.0}, // between "1" and "6"
    {"P_Satz", "16,00 %", 2, "9", 19.0}, // before the decimal comma
    {"P_Menge", "12", 1, "7", 72}, {"P_Faktor", "1,500", 1, "3", 3.5}, // before the decimal comma
    {"P_Faktor", "1,500", 3, "8", 1.8}, // between "5" and "0"
    {"P_Datum", "15.03.20", 5, "4", QDate(2020, 4, 15)}, // between "3" and "."
};

std::string Name(const ClickInside& c)
{
    return std::string(c.field) + " \"" + c.shown + "\" at " + std::to_string(c.place);
}

} // namespace

TEST_F(TypeOverTest, AClickInsideTheShownValueEditsBeforeTheCharacterUnderTheMouse)
{
    makeEdits();
    for (const ClickInside& c : kClicks) {
        SCOPED_TRACE(Name(c));
        restoreFirstRow();
        DbEdit* e = layoutHolder->findChild<DbEdit*>(QString::fromUtf8(c.field));
        before->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_EQ(e->displayText(), QString::fromUtf8(c.shown));
        QTest::mouseClick(e, Qt::LeftButton, {}, LineEditPointAt(e, c.place));
        ASSERT_TRUE(e->hasFocus());
        QTest::keyClick(e, Qt::Key_Backspace);
        TypeText(e, QString::fromUtf8(c.key));
        QTest::keyClick(e, Qt::Key_Tab);
        settle();
        prices->post();
        EXPECT_EQ(stored(1, c.field).toString().toStdString(), c.stored.toString().toStdString());
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
}

TEST_F(TypeOverTest, AClickInsideTheCurrentCellEditsBeforeTheCharacterUnderTheMouse)
{
    DbGrid* grid = makeGrid();
    settle();
    // The editor opens once no double click can follow; a key typed before then goes in there.
    for (const bool waiting : {true, false}) {
        for (const ClickInside& c : kClicks) {
            SCOPED_TRACE(Name(c) + (waiting ? " waiting for the editor" : " typed at once"));
            restoreFirstRow();
            grid->setFocus(Qt::OtherFocusReason);
            grid->setSelectedIndex(grid->columnIndexOfField(QString::fromUtf8(c.field)));
            settle();
            const QModelIndex cell = grid->currentIndex();
            ASSERT_EQ(cell.data(Qt::DisplayRole).toString(), QString::fromUtf8(c.shown));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellPointAt(grid, cell, c.place));
            if (waiting) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }, kLoopHangMs));
                EXPECT_FALSE(static_cast<QLineEdit*>(QApplication::focusWidget())->hasSelectedText());
            }
            PressFocused(Qt::Key_Backspace);
            TypeFocused(QString::fromUtf8(c.key));
            PressFocused(Qt::Key_Tab);
            prices->post();
            EXPECT_EQ(stored(1, c.field).toString().toStdString(), c.stored.toString().toStdString());
        }
    }
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    delete grid;
}

TEST_F(TypeOverTest, ACellTakesAClickOnlyWhenCurrentAndADoubleClickStaysTheWindows)
{
    DbGrid* grid = makeGrid();
    int doubleClicks = 0;
    QObject::connect(grid, &DbGrid::dblClick, [&doubleClicks] { ++doubleClicks; });
    grid->setFocus(Qt::OtherFocusReason);
    prices->first();
    grid->setSelectedIndex(grid->columnIndexOfField(QStringLiteral("P_Betrag")));
    settle();
    const QModelIndex first = grid->currentIndex();
    ClickPause pause;

    // A double click on the current cell: the window's command, no editor.
    DoubleClickAt(grid->viewport(), CellPointAt(grid, first, 2));
    pause.clicked();
    ASSERT_TRUE(pause.waitOut());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);

    // A click on another row's cell makes it current, no more; a digit then replaces its value.
    const QModelIndex second = first.siblingAtRow(1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellPointAt(grid, second, 1));
    pause.clicked();
    ASSERT_TRUE(pause.waitOut());
    EXPECT_EQ(grid->currentIndex(), second);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    TypeFocused(QStringLiteral("9"));
    PressFocused(Qt::Key_Tab);
    prices->post();
    EXPECT_EQ(stored(2, "P_Betrag").toDouble(), 9.0);
    EXPECT_EQ(boxes->count(), 0) << boxes->texts().join('|').toStdString();
    delete grid;
}
