// Edit masks: the mask language and a masked DbEdit on a date field of a real table.
#include "UiFixture.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbEdit.h"
#include "platform/ui/controls/EditMask.h"

#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// Edit masks are checked twice: first as plain strings through EditMask, then on a DbEdit bound to
// a date field of a table on disk. In the second part keystrokes put the table into edit state,
// leaving the control or a post hands the text to the field, and a separate Table reads back what
// was stored. Both parts use the season mask.
const QString kSeasonMask = QStringLiteral("!90/90;1;_");

TEST(EditMask, TranslatesTheMaskAndReadsTheTypedText)
{
    struct Case {
        // The mask as the field carries it; inputMask is the QLineEdit form expected from it, and
        // shown is the text on display with unfilled places as "_".
        const char* mask;
        const char* inputMask;
        const char* shown;
        bool blank;
        bool complete;
        const char* fieldText;
    };
    // An optional digit 9 becomes Qt's 0 and a required 0 becomes Qt's 9, so "90/90" turns into
    // "09.09". Hence "_1.04" is complete, while "01.__" lacks the required month digit. With "999"
    // nothing is required, so an empty entry is both blank and complete.
    const Case cases[] = {
        {"!90/90;1;_", "09.09;_", "01.04", false, true, "01.04"},
        {"!90/90;1;_", "09.09;_", "_1.04", false, true, "1.04"},
        {"!90/90;1;_", "09.09;_", "01.__", false, false, "01."},
        {"!90/90;1;_", "09.09;_", "__.__", true, false, ""},
        {"00/00;0;_", "99.99;_", "12.34", false, true, "1234"}, // literals not saved
        {"999;1;_", "000;_", "12_", false, true, "12"},
        {"999;1;_", "000;_", "___", true, true, ""},
        {"\\A-0", "\\A-9;_", "A-5", false, true, "A-5"}, // escaped and special literals
        {">LL", ">AA;_", "AB", false, true, "AB"},
        {"0:00", "9:99;_", "7:05", false, true, "7:05"},
        {"", "", "", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.shown);
        const EditMask mask{QString::fromUtf8(c.mask)};
        EXPECT_EQ(mask.inputMask(), QString::fromUtf8(c.inputMask));
        EXPECT_EQ(mask.isBlank(QString::fromUtf8(c.shown)), c.blank);
        EXPECT_EQ(mask.isComplete(QString::fromUtf8(c.shown)), c.complete);
        EXPECT_EQ(mask.fieldText(QString::fromUtf8(c.shown)), QString::fromUtf8(c.fieldText));
    }
}

// A service season bound as the data module sets it up: shown "dd.mm", typed through the mask.
class DbEditMaskTest : public UiTest
{
protected:
    // The row is written through a Table that is gone before seasons opens. Format and mask are
    // set on the field before the edit is bound, so binding already finds them.
    void SetUp() override
    {
        UiTest::SetUp();
        TTableDef def;
        def.name = "Taetig.DB";
        def.fields = {{"T_ID", ftInteger, 0}, {"T_SaisonVon", ftDate, 0}};
        def.indexes = {{"", "T_ID", ixPrimary | ixUnique}};
        db->createTable(def);
        {
            Table t(dir.path(), def.name);
            t.open();
            t.appendRecord({1, QDate(2020, 10, 15)});
        }
        seasons = std::make_unique<Table>(dir.path(), def.name);
        seasonSource = std::make_unique<DataSource>(seasons.get());
        seasons->open();
        Field* f = seasons->fieldByName("T_SaisonVon");
        f->setDisplayFormat(QStringLiteral("dd.mm"));
        f->setEditMask(kSeasonMask);

        auto* layout = new QVBoxLayout(&window);
        edit = new DbEdit(&window);
        edit->setObjectName("DBEditSaisonVon");
        edit->setDataSource(seasonSource.get());
        edit->setDataField("T_SaisonVon");
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        // Focus needs an active window, and the tests depend on the edit gaining and losing it.
        QApplication::setActiveWindow(&window);
        settle();
    }
    // Taken down against the order of use: the edit listens to the source, and the source refers
    // to the table.
    void TearDown() override
    {
        delete edit;
        seasonSource.reset();
        seasons.reset();
        UiTest::TearDown();
    }

    // Reads through a second Table, so an edit not yet posted in seasons does not show; the
    // table's only row is the current one after opening.
    QVariant stored()
    {
        Table check(dir.path(), "Taetig.DB");
        check.open();
        return check.fieldByName("T_SaisonVon")->value();
    }

    void typeOver(const char* keys)
    {
        edit->setFocus(Qt::OtherFocusReason);
        settle();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Typing has to start at the first place of the mask; "0104" then fills day and month, and
        // the dot is skipped.
        edit->home(false);
        QTest::keyClicks(edit, keys);
    }

    std::unique_ptr<Table> seasons;
    std::unique_ptr<DataSource> seasonSource;
    DbEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(DbEditMaskTest, TypedDayAndMonthAreStoredAsADateOfTheSeason)
{
    EXPECT_EQ(edit->inputMask(), QStringLiteral("09.09;_"));
    EXPECT_EQ(edit->displayText(), QStringLiteral("15.10"));

    typeOver("0104");
    EXPECT_EQ(seasons->state(), dsEdit);
    EXPECT_EQ(edit->displayText(), QStringLiteral("01.04"));
    other->setFocus(Qt::OtherFocusReason);
    settle();
    seasons->post();
    // Only day and month count for a season; the year is the current one.
    EXPECT_EQ(stored(), QVariant(QDate(QDate::currentDate().year(), 4, 1)));
    EXPECT_EQ(edit->displayText(), QStringLiteral("01.04"));
    EXPECT_EQ(boxes->count(), 0);

    // An emptied entry clears the season (no limit).
    typeOver("");
    other->setFocus(Qt::OtherFocusReason);
    settle();
    seasons->post();
    // "__.__" is not complete by the mask, yet a blank entry is accepted and stored as null.
    EXPECT_TRUE(stored().isNull());
    EXPECT_EQ(boxes->count(), 0);
}

TEST_F(DbEditMaskTest, AnIncompleteEntryIsRefusedAndNotStored)
{
    // Leaves "01.__", neither blank nor complete.
    typeOver("01");
    other->setFocus(Qt::OtherFocusReason);
    settle();
    EXPECT_EQ(boxes->texts(),
        QStringList{QStringLiteral("Ungültiger Eingabewert. Mit Esc werden die Änderungen verworfen.")});
    EXPECT_TRUE(edit->hasFocus());
    // The same entry once more: refused without a second box.
    EXPECT_THROW(seasons->post(), EAbort);
    EXPECT_EQ(boxes->count(), 1);
    EXPECT_EQ(stored(), QVariant(QDate(2020, 10, 15)));

    // A day that is no date is refused by the field.
    boxes->clear();
    // "31.02" fills each place, so the mask lets it through and only the conversion to a date
    // fails. The focus is still in the edit, so the post itself fetches the typed text.
    typeOver("3102");
    EXPECT_THROW(seasons->post(), EDatabaseError);
    EXPECT_EQ(stored(), QVariant(QDate(2020, 10, 15)));

    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->displayText(), QStringLiteral("15.10"));
    // Esc drops only the control's text; the row stays in edit state until cancelled.
    seasons->cancel();
}
