// Rolling the fixed-date month strings one year on: weekday and week of the month kept, month
// ends, the company marker, and a marker more than a year old.
#include "planning/dates/FixTermRoll.h"

#include "GenerationFixture.h"
#include "core/rules/FixDateMarks.h"

namespace
{

QString Marks(std::initializer_list<int> days)
{
    QString s(31, QLatin1Char('-'));
    for (int d : days)
        s[d - 1] = QLatin1Char('+');
    return s;
}

} // namespace

TEST(FixTermRoll, MonthStringsKeepWeekdayAndWeekOfTheMonth)
{
    struct Case {
        QDate month;
        QString marks;
        QString rolled;
    };
    const Case cases[] = {
        // The second Tuesday of February 2027 (9th) becomes the second Tuesday of February 2028.
        {{2027, 2, 1}, Marks({9}), Marks({8})},
        // Days 29 to 31 land in days 22 to 28: Sunday 31 January 2027 -> Sunday 23 January 2028.
        {{2027, 1, 1}, Marks({31}), Marks({23})},
        // First and fourth week of March 2027 (Monday 1st, Monday 22nd).
        {{2027, 3, 1}, Marks({1, 22}), Marks({6, 27})},
        // A short string counts as padded; nothing marked stays nothing.
        {{2027, 4, 1}, QStringLiteral("+"), Marks({6})},
        {{2027, 5, 1}, QString(), Marks({})},
        // A day the month does not have counts as its last day (Friday 30 April 2027).
        {{2027, 4, 1}, Marks({31}), Marks({28})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RollMonthString(FixDateMonthIndex(c.month), c.marks), c.rolled)
            << c.month.toString(Qt::ISODate).toStdString() << " " << c.marks.toStdString();
}

class FixTermRollTable : public GenerationFixture
{
protected:
    static void addFixRow(const QString& february, const QString& march)
    {
        addRow(QStringLiteral("TglFterm.DB"),
            {{"TF_ID", 1}, {"TF_TourNr", 1}, {"TF_ObjNr", 2}, {"TF_TaetigNr", 3}, {"TF_Termine02", february},
                {"TF_Termine03", march}});
    }
    static QString stored(const char* field)
    {
        Table t(MandantDataPath, QStringLiteral("TglFterm.DB"));
        t.open();
        t.first();
        return RowValue::Str(t, field);
    }
};

TEST_F(FixTermRollTable, OnlyPassedMonthsAfterTheMarkerAreRolledOnce)
{
    struct Case {
        QDate marker; // last month rolled
        QString february; // expected afterwards
        QString march;
    };
    const Case cases[] = {
        {{2027, 2, 1}, Marks({9}), Marks({1})}, // nothing has passed
        {{2027, 1, 1}, Marks({8}), Marks({1})}, // February rolled into 2028
        // Fourteen months behind: February passed twice (Monday 9.2.2026 -> 8.2.2027 -> 14.2.2028),
        // March once (Sunday 1.3.2026 -> 7.3.2027); no string keeps a year gone by.
        {{2025, 12, 1}, Marks({14}), Marks({7})},
    };
    for (const Case& c : cases) {
        Table t(MandantDataPath, QStringLiteral("TglFterm.DB"));
        t.open();
        t.emptyTable();
        addFixRow(Marks({9}), Marks({1}));
        setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(c.marker)}});
        RollFixTermineAt(QDate(2027, 3, 15));
        EXPECT_EQ(stored("TF_Termine02"), c.february) << c.marker.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(stored("TF_Termine03"), c.march) << c.marker.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(companyValue(QStringLiteral("F_FixtermUpdateMonth")).toInt(),
            FixDateMonthIndex(QDate(2027, 2, 1)));
        // Rolling again in the same month changes nothing.
        RollFixTermineAt(QDate(2027, 3, 20));
        EXPECT_EQ(stored("TF_Termine02"), c.february);
    }
}

TEST_F(FixTermRollTable, StringsAreReadOnlyForTheYearTheyDescribe)
{
    addFixRow(Marks({9}), Marks({1}));
    setCompany({{"F_FixtermUpdateMonth", FixDateMonthIndex(QDate(2027, 1, 1))}});
    FixDateMarks marks;
    marks.load();
    // Not rolled yet: February's string still describes February 2027.
    EXPECT_TRUE(marks.isMarked(1, 2, 3, QDate(2027, 2, 9)));
    EXPECT_FALSE(marks.isMarked(1, 2, 3, QDate(2028, 2, 9)));
    RollFixTermineAt(QDate(2027, 3, 15));
    marks.load();
    EXPECT_FALSE(marks.isMarked(1, 2, 3, QDate(2027, 2, 9)));
    EXPECT_TRUE(marks.isMarked(1, 2, 3, QDate(2028, 2, 8)));
    EXPECT_TRUE(marks.isMarked(1, 2, 3, QDate(2027, 3, 1)));
    EXPECT_FALSE(marks.isMarked(1, 2, 3, QDate(2028, 3, 1)));
}
