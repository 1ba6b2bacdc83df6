// The execution-date preview: its year of days, and the planner's "P" and "T" marks.
#include "GenerationFixture.h"
#include "core/rules/FixDateMarks.h"
#include "planning/dates/TermPrevModel.h"
#include "planning/dates/TermPrevPlanner.h"

#include <set>
#include <utility>

TEST(TermPrevModel, AYearFromTheFirstOfTheMonth)
{
    TermPrevModel grid(QDate(2027, 3, 15));
    EXPECT_EQ(grid.rangeStart(), QDate(2027, 3, 1));
    EXPECT_EQ(grid.rangeEnd(), QDate(2028, 2, 29));
    EXPECT_EQ(grid.cellText(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(grid.cellText(31, 0), QStringLiteral("31"));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("03/2027"));
    EXPECT_EQ(grid.cellText(0, 12), QStringLiteral("02/2028"));
    EXPECT_EQ(grid.cellDate(29, 12), QDate(2028, 2, 29));
    EXPECT_FALSE(grid.cellDate(30, 12).isValid());
    EXPECT_FALSE(grid.cellDate(31, 12).isValid());
    EXPECT_FALSE(grid.cellDate(0, 3).isValid());

    grid.mark(QLatin1Char('P'), QDate(2027, 3, 1));
    grid.mark(QLatin1Char('T'), QDate(2028, 2, 29));
    grid.mark(QLatin1Char('P'), QDate(2028, 3, 1)); // after the range
    grid.mark(QLatin1Char('P'), QDate(2027, 2, 28)); // before it
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("P"));
    EXPECT_EQ(grid.cellText(29, 12), QStringLiteral("T"));
    int marked = 0;
    for (int row = 1; row < TermPrevModel::Rows; ++row)
        for (int col = 1; col < TermPrevModel::Columns; ++col)
            marked += grid.cellText(col, row).isEmpty() ? 0 : 1;
    EXPECT_EQ(marked, 2);
}

namespace
{

const QDate kPreviewToday(2027, 3, 15); // a Monday

class TermPrevPlanning : public GenerationFixture
{
protected:
    void SetUp() override
    {
        GenerationFixture::SetUp();
        setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(QDate(2027, 2, 1))}});
        addObjekt(1);
        addTaetig(10);
        addTaetig(11);
        addTour(1, 0, QDate(2027, 4, 7)); // without weekday
        addTour(2, 1, QDate(2027, 3, 15), QStringLiteral("F")); // Mondays
        addTourObjekt(1, 1);
        addTourObjekt(2, 1);
        addService(1, 10, 1, {{"TS_ServiceID", "X"}}); // weekly; tour 2 does not take X
        addService(1, 11, 17); // fixed dates
        QString march(31, QLatin1Char('-'));
        march[14] = QLatin1Char('+'); // Monday 15th
        march[15] = QLatin1Char('+'); // Tuesday 16th: not the tour's weekday
        addRow(QStringLiteral("TglFterm.DB"),
            {{"TF_ID", 1}, {"TF_TourNr", 2}, {"TF_ObjNr", 1}, {"TF_TaetigNr", 11}, {"TF_Termine03", march},
                {"TF_Termine04", "----+"}}); // Monday 5 April
        addDayList(1, 2, QDate(2027, 3, 22), 11);
        addDayList(2, 1, QDate(2027, 3, 23), 11);
    }
    static void addDayList(int id, int tourNr, const QDate& date, int taetigNr)
    {
        addRow(QStringLiteral("TglTour.DB"), {{"A_TourID", id}, {"A_Date", date}, {"A_TourNr", tourNr}});
        addRow(QStringLiteral("TglObj.DB"), {{"A_TOID", id}, {"A_TourID", id}, {"A_ObjektNr", 1}});
        addRow(QStringLiteral("TglTaet.DB"),
            {{"A_TOTID", id}, {"A_TourID", id}, {"A_ObjNr", 1}, {"A_TaetigNr", taetigNr}, {"A_State", 4}});
    }

    using Marks = std::set<std::pair<QChar, QDate>>;
    static Marks plan(int tourNr, int taetigNr, bool allTours)
    {
        Marks marks;
        PlanTermPrev(
            tourNr, 1, taetigNr, allTours,
            [&marks](QChar letter, const QDate& date) {
                marks.insert({letter, date});
            },
            kPreviewToday);
        return marks;
    }
};

} // namespace

TEST_F(TermPrevPlanning, PlannedAndListedDaysOfOneObjectService)
{
    const QChar p = QLatin1Char('P');
    const QChar t = QLatin1Char('T');
    // A weekly service on a tour without weekday: only the tour's next date.
    EXPECT_EQ(plan(0, 10, true), (Marks{{p, QDate(2027, 4, 7)}}));
    // Fixed dates on a Monday tour: only the marked Mondays; day lists of every tour.
    EXPECT_EQ(plan(0, 11, true),
        (Marks{{p, QDate(2027, 3, 15)}, {p, QDate(2027, 4, 5)}, {t, QDate(2027, 3, 22)},
            {t, QDate(2027, 3, 23)}}));
    // One tour: its plan and its day lists only.
    EXPECT_EQ(plan(2, 11, false),
        (Marks{{p, QDate(2027, 3, 15)}, {p, QDate(2027, 4, 5)}, {t, QDate(2027, 3, 22)}}));
    EXPECT_EQ(plan(1, 11, false), (Marks{{t, QDate(2027, 3, 23)}}));
}
