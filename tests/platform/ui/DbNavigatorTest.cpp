// The record navigator and the read-only field label.
#include "platform/ui/controls/DbNavigator.h"

#include "UiFixture.h"
#include "platform/db/values/Field.h"
#include "platform/ui/controls/DbText.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The navigator and the label share the fixture's data source, so a click in one shows up in the
// other. Each test starts in browse state on the first of three rows.
class DbNavigatorTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fill(3);
        auto* layout = new QVBoxLayout(&window);
        auto* nav = new DbNavigator(&window);
        nav->setObjectName("DBNavigator");
        nav->setDataSource(source.get());
        auto* text = new DbText(&window);
        text->setObjectName("DBTextMatch");
        text->setDataSource(source.get());
        text->setDataField("K_Match");
        layout->addWidget(nav);
        layout->addWidget(text);
        window.show();
        table->open();
        settle();
    }

    DbNavigator* nav() { return window.findChild<DbNavigator*>("DBNavigator"); }
    QToolButton* button(const char* name) { return nav()->findChild<QToolButton*>(name); }

    // The enabled buttons as a string of their names' initials after "nb".
    QString enabled()
    {
        // The place in the string tells the buttons apart, since nbPrior and nbPost both give P:
        // in "FP..ID.PC." the first P is Prior and the second is Post.
        QString s;
        for (const char* name : {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit",
                 "nbPost", "nbCancel", "nbRefresh"})
            s += button(name)->isEnabled() ? QChar::fromLatin1(name[2]) : QChar('.');
        return s;
    }
};

} // namespace

TEST_F(DbNavigatorTest, ButtonsFollowPlaceAndState)
{
    // On row 1 of 3 there is nothing before it, so First and Prior are off, and Post and Cancel
    // are off because nothing is being edited.
    EXPECT_EQ(enabled(), "..NLIDE..R");
    button("nbNext")->click();
    EXPECT_EQ(table->recNo(), 2);
    EXPECT_EQ(enabled(), "FPNLIDE..R");
    button("nbLast")->click();
    EXPECT_EQ(enabled(), "FP..IDE..R");
    button("nbEdit")->click();
    EXPECT_EQ(table->state(), dsEdit);
    // Edit state swaps the right half: Edit and Refresh go off, Post and Cancel come on.
    EXPECT_EQ(enabled(), "FP..ID.PC.");
    table->fieldByName("K_Match")->setAsString("Geändert");
    button("nbPost")->click();
    EXPECT_EQ(table->state(), dsBrowse);
    EXPECT_EQ(window.findChild<DbText*>("DBTextMatch")->text(), "Geändert");

    button("nbInsert")->click();
    EXPECT_EQ(table->state(), dsInsert);
    // The label follows the new row, which has no value yet, and not the row the insert began on.
    EXPECT_EQ(window.findChild<DbText*>("DBTextMatch")->text(), "");
    button("nbCancel")->click();
    EXPECT_EQ(table->state(), dsBrowse);

    table->close();
    EXPECT_EQ(enabled(), "..........");
    // The read-only flag is set while the table is closed. After reopening, moving and refreshing
    // remain and the buttons that change data go off.
    table->setReadOnly(true);
    table->open();
    EXPECT_EQ(enabled(), "..NL.....R");
}

TEST_F(DbNavigatorTest, DeleteAsksAndBeforeActionMayStopIt)
{
    // The answer has to be queued first, because the click itself raises the question.
    boxes->enqueue(MessageAnswer::Cancel);
    button("nbDelete")->click();
    EXPECT_EQ(boxes->texts(), QStringList{"Datensatz löschen?"});
    EXPECT_EQ(table->recordCount(), 3);

    // The window's own confirmation instead of the navigator's.
    nav()->setConfirmDelete(false);
    bool allow = false;
    QVector<DbNavigator::Button> done;
    // An EAbort thrown here ends the action silently: the row stays, no box appears and onClick is
    // not called. That is why two clicks leave a single Delete in the list.
    nav()->beforeAction = [&](DbNavigator::Button b) {
        if (b == DbNavigator::Delete && !allow)
            throw EAbort();
    };
    nav()->onClick = [&](DbNavigator::Button b) { done << b; };
    boxes->clear();
    button("nbDelete")->click();
    EXPECT_EQ(table->recordCount(), 3);
    allow = true;
    button("nbDelete")->click();
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(boxes->count(), 0);
    EXPECT_EQ(done, QVector<DbNavigator::Button>{DbNavigator::Delete});

    // An engine error is shown and the table stays in edit state.
    table->beforePost = [](Table&) { throw EDatabaseError("Die eingegebene Nummer ist bereits vergeben."); };
    button("nbEdit")->click();
    // Called directly and not by a click, so that the failure can be read from the return value.
    EXPECT_FALSE(nav()->btnClick(DbNavigator::Post));
    EXPECT_EQ(boxes->last().text, "Die eingegebene Nummer ist bereits vergeben.");
    EXPECT_EQ(table->state(), dsEdit);
}

TEST_F(DbNavigatorTest, VisibleButtonsAndTextAlignment)
{
    // Edit, Post and Cancel are the ones left out.
    nav()->setVisibleButtons({DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last,
        DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Refresh});
    EXPECT_TRUE(button("nbRefresh")->isVisible());
    EXPECT_FALSE(button("nbPost")->isVisible());
    EXPECT_FALSE(nav()->isButtonVisible(DbNavigator::Edit));

    auto* text = window.findChild<DbText*>("DBTextMatch");
    table->fieldByName("K_Match")->setAlignment(Qt::AlignRight);
    table->next();
    EXPECT_EQ(text->text(), "M000002");
    // Masking with AlignRight leaves the label's vertical alignment out of the check.
    EXPECT_TRUE(text->alignment() & Qt::AlignRight);
}
