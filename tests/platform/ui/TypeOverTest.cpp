// Typing over a stored value replaces it, in a data-aware edit and in a grid cell, whatever the
// switch from the shown text ("5.000,00 €") to the edit text ("5000").
#include "UiFixture.h"
#include "platform/db/Field.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "support/TypeKeys.h"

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
            {"P_Text", ftString, 20}};
        def.indexes = {{"", "P_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        prices = std::make_unique<Table>(dir.path(), def.name);
        priceSource = std::make_unique<DataSource>(prices.get());
        prices->open();
        prices->appendRecord(
            {1, 5000.0, 12, 1.5, QDate(2020, 3, 15), QDate(2020, 10, 15), QStringLiteral("Alter Text")});
        prices->appendRecord(
            {2, 7.5, 3, 0.5, QDate(2020, 4, 1), QDate(2020, 5, 1), QStringLiteral("Zweiter")});
        prices->first();
        prices->fieldByName("P_Faktor")->setDisplayFormat(QStringLiteral("#,##0.000"));
        prices->fieldByName("P_Datum")->setDisplayFormat(QStringLiteral("dd.mm.yy"));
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
        for (const Kind& k : Kinds()) {
            auto* e = new DbEdit(layoutHolder);
            e->setObjectName(QString::fromUtf8(k.field));
            e->bind(priceSource.get(), QString::fromUtf8(k.field));
            layout->addWidget(e);
        }
        layoutHolder->resize(window.size());
        window.show();
        QApplication::setActiveWindow(&window);
        settle();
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
            prices->first();
            prices->edit();
            prices->fieldByName("P_Betrag")->setAsCurrency(5000.0);
            prices->fieldByName("P_Menge")->setAsInteger(12);
            prices->fieldByName("P_Faktor")->setAsFloat(1.5);
            prices->fieldByName("P_Datum")->setAsDate(QDate(2020, 3, 15));
            prices->fieldByName("P_Saison")->setAsDate(QDate(2020, 10, 15));
            prices->fieldByName("P_Text")->setAsString(QStringLiteral("Alter Text"));
            prices->post();
            DbEdit* e = editOf(k);
            ASSERT_EQ(e->displayText(), QString::fromUtf8(k.shown));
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
    window.show();
    QApplication::setActiveWindow(&window);
    auto* grid = new DbGrid(&window);
    grid->setObjectName("PriceGrid");
    grid->resize(window.size());
    grid->setDataSource(priceSource.get());
    grid->show();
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
