// The kind of every listed document shows in its row of the statistics lists, current or not.
#include "UmStatFixture.h"
#include "masterdata/statistics/UmStatForm.h"
#include "platform/ui/grid/DbGrid.h"

namespace
{

// Number and shown kind of every row of the list grid.
QStringList ShownKinds(DbGrid& grid)
{
    const int number = grid.columnIndexOfField("R_Nr");
    const int kind = grid.columnIndexOfField("Artname");
    QStringList rows;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        rows << grid.model()->index(row, number).data().toString() + " "
                + grid.model()->index(row, kind).data().toString();
    return rows;
}

} // namespace

TEST_F(UmStatFixture, EveryListedRowShowsItsKind)
{
    {
        TF_UmStat form(UmStatGrouping::Gesamt);
        form.show();
        form.setStatRange(march1(), march31());
        EXPECT_EQ(ShownKinds(*form.DBGridK),
            QStringList({"R-100 AR", "R-103 AR", "G-200 GS", "R-110 AR", "G-210 GS", "G-201 GS", "E-310 ER",
                "E-300 ER", "E-311 ER"}));
    }
    TF_UmStat form(UmStatGrouping::Kunden);
    form.show();
    form.setStatRange(march1(), march31());
    ASSERT_TRUE(form.TabMaster->locate("K_Nr", 11));
    EXPECT_EQ(ShownKinds(*form.DBGridK), QStringList({"R-110 AR", "G-210 GS"}));
    ASSERT_TRUE(form.TabMaster->locate("K_Nr", 10));
    EXPECT_EQ(ShownKinds(*form.DBGridK), QStringList({"R-100 AR", "R-103 AR", "G-200 GS"}));
}
