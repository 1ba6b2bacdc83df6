// The fixed-date editor's days: loading with month ends, toggling, and the strings it stores.
#include "GenerationFixture.h"
#include "core/rules/FixDateMarks.h"
#include "planning/dates/FixTermEditModel.h"
#include "planning/dates/TermPrevPlanner.h"
#include "planning/generation/CreateTaglisten.h"

#include <set>

TEST(FixTermEdit, DaysFromTheCurrentMonthWithMarksAndMonthEnds)
{
    FixTermEditModel days(QDate(2027, 11, 20), 2);
    std::array<QString, 12> stored;
    stored[10] = QString(30, QLatin1Char('-')) + QLatin1Char('+'); // "+" on 31 November
    stored[1] = QStringLiteral("-+"); // 2 February, a short string
    days.load(stored);
    EXPECT_EQ(days.cellText(0, 1), QStringLiteral("November"));
    EXPECT_EQ(days.cellText(0, 3), QStringLiteral("Januar")); // the year advances after December
    EXPECT_EQ(days.cellText(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(days.cellText(30, 1), QStringLiteral("*")); // shown on the month's last day
    EXPECT_EQ(days.cellText(31, 1), QStringLiteral(" "));
    EXPECT_EQ(days.cellText(1, 1), QStringLiteral("Mo")); // 1 November 2027
    EXPECT_EQ(days.cellDate(2, 4), QDate(2028, 2, 2));
    EXPECT_EQ(days.cellText(2, 4), QStringLiteral("*"));

    days.toggle(2, 4); // unmark
    days.toggle(3, 2); // mark 3 December 2027
    days.toggle(31, 1); // a day November does not have stays blank
    EXPECT_EQ(days.cellText(31, 1), QStringLiteral(" "));
    const auto strings = days.monthStrings();
    EXPECT_EQ(strings[10], QString(29, QLatin1Char('-')) + QStringLiteral("+-"));
    EXPECT_EQ(strings[11], QStringLiteral("--+") + QString(28, QLatin1Char('-')));
    EXPECT_EQ(strings[1], QString(31, QLatin1Char('-')));
}

class FixTermStore : public GenerationFixture
{
};

TEST_F(FixTermStore, SavingAppendsOnceAndRewritesTheRowOfTheKeys)
{
    std::array<QString, 12> strings;
    EXPECT_FALSE(LoadFixTermStrings(1, 2, 3, strings, QDate(2027, 5, 1)));
    strings.fill(QString(31, QLatin1Char('-')));
    strings[4] = QStringLiteral("+") + QString(30, QLatin1Char('-'));
    const QDate start(2027, 5, 1);
    setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(QDate(2027, 4, 1))}});
    SaveFixTermStrings(1, 2, 3, strings, start);
    strings[4] = QString(31, QLatin1Char('-'));
    SaveFixTermStrings(1, 2, 3, strings, start);
    SaveFixTermStrings(1, 2, 4, strings, start);
    EXPECT_EQ(rowCount(QStringLiteral("TglFterm.DB")), 2);
    std::array<QString, 12> loaded;
    ASSERT_TRUE(LoadFixTermStrings(1, 2, 3, loaded, start));
    EXPECT_EQ(loaded, strings);
}

// Days marked in the editor stay on their weekday: the editor's months and the marker agree when
// it loads and after it saves, and neither the preview nor the day-list generation moves a mark.
TEST_F(FixTermStore, MarkedDaysArePlannedAndGeneratedOnTheirWeekday)
{
    const QDate today(2026, 12, 14);
    struct Case {
        const char* what;
        QDate marker; // invalid: empty
        int weekday;
        QList<QDate> marked;
    };
    const Case cases[] = {
        {"Thursday tour, empty marker", {}, 4, {{2027, 1, 14}, {2027, 1, 21}}},
        {"Monday tour, empty marker", {}, 1, {{2027, 1, 4}, {2027, 2, 1}}},
        {"Monday tour, marker December of last year", {2025, 12, 1}, 1, {{2027, 1, 4}, {2027, 2, 1}}},
        {"Monday tour, marker October", {2026, 10, 1}, 1, {{2027, 1, 4}, {2027, 11, 1}}},
    };
    addObjekt(1);
    addTaetig(10);
    addService(1, 10, 17, {{"TS_StartDatum", QDate(2026, 12, 1)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name :
            {"TglFterm.DB", "Touren.DB", "TourObj.db", "TglTour.DB", "TglObj.DB", "TglTaet.DB"}) {
            Table t(MandantDataPath, QString::fromLatin1(name));
            t.open();
            t.emptyTable();
        }
        addTour(1, c.weekday, QDate(2027, 1, c.weekday == 4 ? 7 : 4));
        addTourObjekt(1, 1);
        setCompany({{"F_FixtermUpdateMonth", c.marker.isValid() ? FixDateMonthIndex(c.marker) : 0}});

        FixTermEditModel days(today, c.weekday);
        std::array<QString, 12> stored;
        LoadFixTermStrings(1, 1, 10, stored, days.startMonth());
        days.load(stored);
        for (const QDate& d : c.marked)
            days.toggle(d.day(), (d.year() - today.year()) * 12 + d.month() - today.month() + 1);
        SaveFixTermStrings(1, 1, 10, days.monthStrings(), days.startMonth());
        std::array<QString, 12> saved;
        ASSERT_TRUE(LoadFixTermStrings(1, 1, 10, saved, days.startMonth()));
        for (const QDate& d : c.marked)
            EXPECT_TRUE(FixDayMarked(saved[d.month() - 1], d.day())) << d.toString().toStdString();

        std::set<QDate> planned;
        PlanTermPrev(
            1, 1, 10, false,
            [&planned](QChar letter, const QDate& d) {
                if (letter == QLatin1Char('P'))
                    planned.insert(d);
            },
            today);
        EXPECT_EQ(planned, std::set<QDate>(c.marked.begin(), c.marked.end()));

        CreateTaglisten(QDate(2027, 1, 1), c.marked.last());
        std::set<QDate> generated;
        for (const Activity& a : activities())
            generated.insert(a.date);
        EXPECT_EQ(generated, std::set<QDate>(c.marked.begin(), c.marked.end()));

        std::array<QString, 12> after;
        LoadFixTermStrings(1, 1, 10, after, days.startMonth());
        EXPECT_EQ(after, saved); // neither the preview nor the generation rewrote them
        EXPECT_EQ(companyValue(QStringLiteral("F_FixtermUpdateMonth")).toInt(),
            FixDateMonthIndex(QDate(2026, 11, 1)));
    }
}

// A roll that passed a month while the editor was open (a new month, another workstation) rolls
// the saved row too, so it describes the same year as every other row.
TEST_F(FixTermStore, SavingAfterARollKeepsTheRowInStepWithTheMarker)
{
    setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(QDate(2026, 12, 1))}});
    std::array<QString, 12> strings;
    strings.fill(QString(31, QLatin1Char('-')));
    strings[0][3] = QLatin1Char('+'); // Monday 4 January 2027
    strings[1][0] = QLatin1Char('+'); // Monday 1 February 2027
    SaveFixTermStrings(1, 1, 10, strings, QDate(2027, 1, 1));
    std::array<QString, 12> saved;
    LoadFixTermStrings(1, 1, 10, saved, QDate(2027, 1, 1));
    EXPECT_EQ(saved, strings);
    // The editor opened in January; January was rolled before it saved.
    setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(QDate(2027, 1, 1))}});
    SaveFixTermStrings(1, 1, 10, strings, QDate(2027, 1, 1));
    LoadFixTermStrings(1, 1, 10, saved, QDate(2027, 2, 1));
    EXPECT_TRUE(FixDayMarked(saved[0], 3)); // Monday 3 January 2028
    EXPECT_TRUE(FixDayMarked(saved[1], 1)); // February not yet passed
}
