/*
 * Opens the turnover statistics window in its four groupings on prepared tables and reads back
 * what it shows: controls, current master key, listed documents, sum text, chart and messages. The
 * usual path is to build the window, show it and set March 2024 as the range, which fills a result
 * table; a move in the master table or a switched kind box must then change list and sum together.
 * The menu test comes in from outside, through the registered actions. The current user and the
 * menu registry are globals, so they are put back after each test.
 */
#include "masterdata/statistics/UmStatForm.h"

#include "UmStatFixture.h"
#include "core/base/Common.h"
#include "core/base/Money.h"
#include "core/startup/Rights.h"
#include "masterdata/statistics/UmStatMenu.h"
#include "platform/ui/grid/DbGrid.h"
#include "shell/main/MenuRegistry.h"
#include "support/ModalScript.h"
#include "support/WidgetFind.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

// The statistics windows on the offscreen platform: one class in four configurations, found by
// their names, with the list, the sum and the chart following the master row and the range.

namespace
{

// The sum as the window shows it: 16 characters, amount on the right.
QString UmStatSumText(double amount)
{
    // The padding is part of the expected text, so a right amount in another width fails the
    // comparison too.
    return PadLeft(MoneyToStr(1, amount), 16);
}

// Whether the first cell of the grid row paints in red (credit notes).
bool UmStatCellHasRed(DbGrid& grid, int row)
{
    // The delegate paints into a picture of its own, so the colour can be tested without the row
    // being scrolled into view.
    QImage image(120, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.rect = image.rect();
    // A selected cell may be painted in highlight colours, which would hide the text colour looked
    // for here.
    option.state &= ~QStyle::State_Selected;
    {
        // The inner block ends the painter, so that the drawing is finished before the pixels are
        // read.
        QPainter painter(&image);
        grid.itemDelegate()->paint(&painter, option, grid.model()->index(row, 0));
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Limits instead of pure red let softened glyph edges count. White fails on green and
            // blue (255 each) and black on red (0), so neither background nor ordinary text is
            // taken for red.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace

class UmStatFormTest : public UmStatFixture
{
protected:
    void TearDown() override
    {
        // The registered actions and the rights granted in the menu test would otherwise reach the
        // tests that follow in the same process.
        ClearMenuActions();
        CurrentUser = TUserRecord();
        UmStatFixture::TearDown();
    }
};

TEST_F(UmStatFormTest, EachGroupingIsItsOwnWindowWithItsControls)
{
    // One expected window: master tells whether there is a master grid, kinds whether CheckBox1 is
    // visible, incoming whether CheckBox3 exists at all.
    struct FormCase {
        UmStatGrouping grouping;
        const char* name;
        const char* caption;
        bool master;
        bool kinds;
        bool incoming;
    };
    const FormCase cases[] = {
        {UmStatGrouping::Objekte, "TF_UmStatObj", "Umsatzstatistik Objekte", true, true, false},
        {UmStatGrouping::Kunden, "TF_UmStatKund", "Umsatzstatistik Kunden", true, true, false},
        {UmStatGrouping::Lieferanten, "TF_UmStatLief", "Umsatzstatistik Lieferanten", true, false, false},
        {UmStatGrouping::Gesamt, "TF_UmStatGesamt", "Umsatzstatistik gesamt", false, true, true},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        TF_UmStat form(c.grouping);
        // isVisible() is true only when the parents are shown too, so without this call the
        // CheckBox1 check would fail for the three groupings that expect it visible.
        form.show();
        EXPECT_EQ(form.objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form.findChild<DbGrid*>("GridObjekt") != nullptr, c.master);
        FindChildNamed<DbGrid>(&form, "DBGridK");
        FindChildNamed<QChartView>(&form, "ChartUmsatz");
        EXPECT_EQ(FindChildNamed<QCheckBox>(&form, "CheckBox1")->isVisible(), c.kinds);
        EXPECT_EQ(form.findChild<QCheckBox*>("CheckBox3") != nullptr, c.incoming);
        // The current month, shown as dates.
        const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        EXPECT_EQ(FindChildNamed<QLineEdit>(&form, "EditVonDate")->text(), first.toString("dd.MM.yyyy"));
        // One month on and one day back finds the last day whatever the month's length: 1 February
        // 2024 becomes 1 March, then 29 February.
        EXPECT_EQ(FindChildNamed<QLineEdit>(&form, "EditBisDate")->text(),
            first.addMonths(1).addDays(-1).toString("dd.MM.yyyy"));
        EXPECT_TRUE(FindChildNamed<QLineEdit>(&form, "EditVonDate")->isReadOnly());
    }
}

TEST_F(UmStatFormTest, MasterScrollChangesListSumAndChartWithoutRebuilding)
{
    TF_UmStat form(UmStatGrouping::Objekte);
    form.show();
    form.setStatRange(march1(), march31());
    // Only active objects, in number order: 100 first, 99 (inactive) never.
    Table& master = *form.TabMaster;
    EXPECT_EQ(master.recordCount(), 2);
    EXPECT_FALSE(master.locate("O_Nr", 99));
    // The search above may have moved the cursor, so it is put on the first object before anything
    // that depends on the current row is read.
    master.first();
    EXPECT_EQ(form.currentKey(), 100);
    // 119 + 50 - 23.80: two invoices less one credit note, which are also the three rows counted
    // next.
    EXPECT_EQ(form.EditSumme->text(), UmStatSumText(145.20));
    EXPECT_EQ(form.TabList->recordCount(), 3);
    EXPECT_EQ(form.DBGridK->model()->rowCount(), 3);

    // Kept to show further down that moving to another object still uses the same result table.
    const QString table = form.resultTableName();
    master.next();
    EXPECT_EQ(form.currentKey(), 101);
    // 238 - 11.90 for object 101, reached by the cursor move alone; nothing here asks the window
    // to refresh.
    EXPECT_EQ(form.EditSumme->text(), UmStatSumText(226.10));
    EXPECT_EQ(form.TabList->recordCount(), 2);
    // The kind's short name and the credit note's red come from the row.
    form.TabList->last();
    // Artname is read from the current row, hence the move to the last one, credit note G-210. The
    // grid is addressed by row index instead: 0 is invoice R-110, 1 the credit note.
    EXPECT_EQ(form.TabList->fieldByName("Artname")->asString(), "GS");
    EXPECT_FALSE(UmStatCellHasRed(*form.DBGridK, 0));
    EXPECT_TRUE(UmStatCellHasRed(*form.DBGridK, 1));
    EXPECT_EQ(form.resultTableName(), table);

    // One bar per month of the range, holding the object's March sum.
    QChart* chart = form.ChartUmsatz->chart();
    ASSERT_EQ(chart->series().size(), 1);
}

TEST_F(UmStatFormTest, KindBoxesRebuildAndAnEmptyRangeIsRefused)
{
    TF_UmStat form(UmStatGrouping::Kunden);
    form.show();
    form.setStatRange(march1(), march31());
    // Kind 0 is the invoices, switched by CheckBox1, and kind 2 the credit notes, switched by
    // CheckBox2; both start checked.
    EXPECT_EQ(form.statKinds(), (QSet<int>{0, 2}));
    EXPECT_EQ(form.EditSumme->text(), UmStatSumText(145.20));

    form.CheckBox2->setChecked(false); // credit notes out
    // 145.20 + 23.80 = 169: the customer's two invoices remain.
    EXPECT_EQ(form.EditSumme->text(), UmStatSumText(169));
    form.CheckBox1->setChecked(false); // nothing left
    EXPECT_EQ(form.TabList->recordCount(), 0);
    EXPECT_EQ(form.EditSumme->text(), UmStatSumText(0));
    // No turnover: no bars and no scale.
    EXPECT_TRUE(form.ChartUmsatz->chart()->series().isEmpty());
    EXPECT_TRUE(form.ChartUmsatz->chart()->axes().isEmpty());
    // With the invoices back the sum is no longer zero, so the last check can tell a sum left
    // alone from one that was cleared.
    form.CheckBox1->setChecked(true);

    const QString before = form.EditSumme->text();
    // The reversed range brings up a message and empties the list, yet the sum field keeps its
    // text.
    form.setStatRange(march31(), march1());
    EXPECT_EQ(boxes->texts(), QStringList{"Datumsbereich ist leer!"});
    EXPECT_EQ(form.TabList->recordCount(), 0);
    EXPECT_EQ(form.EditSumme->text(), before);
}

TEST_F(UmStatFormTest, SupplierWindowCountsIncomingInvoicesNegative)
{
    TF_UmStat form(UmStatGrouping::Lieferanten);
    form.show();
    form.setStatRange(march1(), march31());
    EXPECT_EQ(form.currentKey(), 50);
    // -(100 + 59.50), the two invoices of supplier 50, who is current without any move in the
    // master table.
    EXPECT_EQ(form.EditSumme->text(), UmStatSumText(-159.50));
    form.TabList->first();
    EXPECT_EQ(form.TabList->fieldByName("Artname")->asString(), "ER");
}

TEST_F(UmStatFormTest, MenuItemsCheckTheirRightAndOpenTheirWindow)
{
    RegisterUmStatMenuActions();
    struct MenuCase {
        const char* handler;
        int right;
        const char* form;
    };
    const MenuCase cases[]
        = {{"Kundenumsatz1Click", 3, "TF_UmStatKund"}, {"ObjektUmsatz1Click", 10, "TF_UmStatObj"},
            {"LieferantenUmsatz1Click", 9, "TF_UmStatLief"}, {"Rechnungsliste1Click", 24, "TF_UmStatGesamt"}};
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.handler);
        ASSERT_TRUE(HasMenuAction(c.handler));
        // A fresh record drops the right granted in the previous round, so the first call of each
        // round has to be refused.
        CurrentUser = TUserRecord();
        CurrentUser.kind = UserKindUser;
        CurrentUser.level = UserLevelUser;
        boxes->clear();
        MenuAction(c.handler)();
        EXPECT_EQ(boxes->texts(), QStringList{"Sie haben keine Berechtigung für diese Funktion."});

        CurrentUser.rights[c.right] = RightView;
        QString opened;
        // The script must stand before the action is called, because the window runs modally and
        // the call returns only once it is closed. If no window came up, opened would stay empty
        // and the comparison would fail.
        ModalScript script({[&](QWidget* modal) {
            opened = modal->objectName();
            modal->close();
        }});
        MenuAction(c.handler)();
        EXPECT_EQ(opened, QString::fromLatin1(c.form));
    }
}

TEST_F(UmStatFormTest, WithoutMasterRowNothingIsListedOrSummed)
{
    Table objects("TuloDB", "Objekte.DB");
    objects.open();
    // The objects are switched off before the window is built, so its master table has no row from
    // the start.
    for (objects.first(); !objects.eof(); objects.next()) {
        objects.edit();
        objects.fieldByName("O_Aktiv")->setAsBoolean(false);
        objects.post();
    }
    TF_UmStat form(UmStatGrouping::Objekte);
    form.show();
    form.setStatRange(march1(), march31());
    EXPECT_EQ(form.TabMaster->recordCount(), 0);
    EXPECT_EQ(form.TabList->recordCount(), 0);
    // In the sums of the result table key 0 stands for every row, so a missing master row must not
    // end up as that key: zero is expected, not the total.
    EXPECT_EQ(form.EditSumme->text(), UmStatSumText(0));
    // The total window lists the documents of inactive objects all the same.
    TF_UmStat total(UmStatGrouping::Gesamt);
    total.setStatRange(march1(), march31());
    // Five documents of objects 100 and 101, the credit note G-201 and three incoming invoices.
    EXPECT_EQ(total.TabList->recordCount(), 9);
}
