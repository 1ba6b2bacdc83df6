// The month model of the monthly tour plan: objects per tour day, planned minutes per object and
// the state letters of the activities, read from the day-list tables.
#include "planning/monplan/MonTourModel.h"

#include "MonTourFixture.h"

namespace
{

class MonTourModelTest : public MonTourFixture
{
protected:
    void SetUp() override
    {
        MonTourFixture::SetUp();
        // Tour day 4 belongs to tour 3 and gets no objects; the 3 passed to addObject below is a
        // tour day id and means tour 2 on the 11th.
        addTourDay(4, 3, day(2), QStringLiteral("Ost"));
        addObject(1, 1, 10, QTime(8, 0), QTime(9, 30));
        addObject(2, 1, 20);
        // The end lies an hour before the start on purpose, to reach the lower limit of one
        // minute.
        addObject(3, 2, 10, QTime(10, 0), QTime(9, 0));
        addObject(4, 3, 20, QTime(7, 0), QTime(7, 45));
        createModule();
    }
};

TEST_F(MonTourModelTest, ToursCountTheirObjectsPerDay)
{
    MonTourMonth month(kYear, kMonth);
    ASSERT_TRUE(month.loadTours());
    ASSERT_EQ(month.tours().size(), 3);
    const MonTourRow& nord = month.tours()[0];
    EXPECT_EQ(nord.nr, 1);
    EXPECT_EQ(nord.name, "Nord");
    EXPECT_EQ(nord.days[4], 2);
    EXPECT_EQ(nord.days[11], 1);
    EXPECT_EQ(nord.days[5], 0);
    EXPECT_EQ(month.tours()[2].days[2], 1) << "a tour day without objects still counts 1";

    // Ordered by date, the tours with a tour day on the 11th first.
    month.dateOrder = true;
    // Tours 1 and 2 run on the 11th and tour 3 does not, so it comes last although its only day,
    // the 2nd, is the earliest. With sortDay 2 it moves to the front.
    month.sortDay = 11;
    month.loadTours();
    QList<int> order;
    for (const MonTourRow& r : month.tours())
        order << r.nr;
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    month.sortDay = 2;
    month.loadTours();
    EXPECT_EQ(month.tours()[0].nr, 3);

    EXPECT_FALSE(MonTourMonth(kYear, 4).loadTours());
    EXPECT_FALSE(MonTourMonth::monthHasTourDays(kYear, 2));
    EXPECT_TRUE(MonTourMonth::monthHasTourDays(kYear, 3));
}

TEST_F(MonTourModelTest, ObjectsShowTheirPlannedMinutes)
{
    MonTourMonth month(kYear, kMonth);
    month.loadTours();
    month.loadObjects(1);
    ASSERT_EQ(month.objects().size(), 2);
    const MonTourRow& a = month.objects()[MonTourMonth::rowOf(month.objects(), 10)];
    EXPECT_EQ(a.name, "Haus A");
    // From 8:00 to 9:30 makes 90 minutes.
    EXPECT_EQ(a.days[4], 90);
    EXPECT_EQ(a.days[11], 1) << "an end before the start counts one minute";
    EXPECT_EQ(month.objects()[MonTourMonth::rowOf(month.objects(), 20)].days[4], 1) << "no times";

    month.loadObjects(0); // every tour: object 20 on the 4th (tour 1) and the 11th (tour 2)
    const MonTourRow& b = month.objects()[MonTourMonth::rowOf(month.objects(), 20)];
    EXPECT_EQ(b.days[4], 1);
    // From 7:00 to 7:45 on tour 2; the entry on the 4th has no times and stays at 1.
    EXPECT_EQ(b.days[11], 45);
}

TEST_F(MonTourModelTest, ActivitiesShowTheirStateLetters)
{
    struct Case {
        int state;
        int backlog;
        char letter;
    };
    // Backlog decides only for state 0, where any above 0 turns O into R. States 1 and 3 share V,
    // and 9 stands for a state without a letter.
    const Case cases[] = {{0, 0, 'O'}, {0, 1, 'R'}, {0, 2, 'R'}, {1, 0, 'V'}, {3, 0, 'V'}, {2, 0, 'A'},
        {4, 0, 'E'}, {5, 0, 'B'}, {6, 0, 'X'}, {9, 0, ' '}};
    int id = 1;
    for (const Case& c : cases) {
        // The running id is also the service number, so each case gets a row of its own and row i
        // below belongs to case i.
        addActivity({id, 1, 10, id, c.state, c.backlog});
        ++id;
    }
    // Service 1 again, on tour 1's other day with state 4. It must fill the 11th of the existing
    // row, not add an eleventh row.
    addActivity({50, 2, 10, 1, 4, 0});
    MonTourMonth month(kYear, kMonth);
    month.loadTours();
    month.loadObjects(1);
    month.loadTaetig(1, 10);
    ASSERT_EQ(month.taetig().size(), std::size(cases));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const MonTourRow& row = month.taetig()[i];
        EXPECT_EQ(row.letters[4], QLatin1Char(cases[i].letter)) << "state " << cases[i].state;
        EXPECT_EQ(row.backlog[4], cases[i].backlog);
        EXPECT_EQ(row.letters[5], QLatin1Char(' '));
    }
    EXPECT_EQ(month.taetig()[0].name, "Text 1");
    EXPECT_EQ(month.taetig()[0].letters[11], QLatin1Char('E'));
    EXPECT_EQ(MonTourLetterColor(QLatin1Char('A')), QColor(255, 167, 79));
}

} // namespace
