#include "planning/reports/BerichtTermin.h"

#include "BerichtFixture.h"

#include <gtest/gtest.h>

// The print date of an execution: day masks, date lists and the month's end.

namespace
{

struct TerminCase {
    const char* pattern;
    QDate tourDate;
    QDate printDate;
};

const TerminCase kTerminCases[] = {
    // Empty pattern: the month's last day.
    {"", QDate(2026, 5, 15), QDate(2026, 5, 31)},
    // Monthly on the 1st: the 1st itself counts, later days go to the next month.
    {"*000000000000000000000000000000", QDate(2026, 5, 15), QDate(2026, 6, 1)},
    {"*000000000000000000000000000000", QDate(2026, 6, 1), QDate(2026, 6, 1)},
    {"*000000000000000000000000000000", QDate(2026, 12, 2), QDate(2027, 1, 1)},
    // On the 16th.
    {"000000000000000*000000000000000", QDate(2026, 5, 16), QDate(2026, 5, 16)},
    {"000000000000000*000000000000000", QDate(2026, 5, 3), QDate(2026, 5, 16)},
    {"000000000000000*000000000000000", QDate(2026, 5, 17), QDate(2026, 6, 16)},
    // A "*" on the 31st falls on the last day of shorter months.
    {"000000000000000000000000000000*", QDate(2026, 6, 10), QDate(2026, 6, 30)},
    {"000000000000000000000000000000*", QDate(2026, 2, 10), QDate(2026, 2, 28)},
    // A mask shorter than the day is padded: the next print day is in the next month.
    {"*", QDate(2026, 5, 15), QDate(2026, 6, 1)},
    // Date lists in list order, this year first, then the next.
    {"01.01;01.04;01.07;01.10;", QDate(2026, 5, 15), QDate(2026, 7, 1)},
    {"01.01;01.04;01.07;01.10;", QDate(2026, 11, 15), QDate(2027, 1, 1)},
    {"01.01;01.04;01.07;01.10;", QDate(2026, 4, 1), QDate(2026, 4, 1)},
    {"15.03", QDate(2026, 3, 20), QDate(2027, 3, 15)},
    // No entry is a date: the month's end.
    {"31.02;", QDate(2026, 5, 15), QDate(2026, 5, 31)},
};

} // namespace

TEST(BerichtTerminTest, PrintDateFollowsThePatternKind)
{
    for (const TerminCase& c : kTerminCases)
        EXPECT_EQ(BerichtDruckTerminByPattern(QString::fromLatin1(c.pattern), c.tourDate), c.printDate)
            << c.pattern << " " << c.tourDate.toString(Qt::ISODate).toStdString();
}

class BerichtTerminObjektTest : public BerichtFixture
{
};

TEST_F(BerichtTerminObjektTest, ObjectIntervalIsReadWithDefaults)
{
    addObjekt(1, "OHNE", 1, 0); // empty interval: monthly on the 1st
    addObjekt(2, "SECHZEHN", 1, 7);
    addObjekt(3, "FEHLT", 1, 99); // no such interval row
    QDate p;
    ASSERT_TRUE(CalcBerichtDruckTermin(1, p, QDate(2026, 5, 15)));
    EXPECT_EQ(p, QDate(2026, 6, 1));
    CalcBerichtDruckTermin(2, p, QDate(2026, 5, 15));
    EXPECT_EQ(p, QDate(2026, 5, 16));
    CalcBerichtDruckTermin(3, p, QDate(2026, 5, 15));
    EXPECT_EQ(p, QDate(2026, 5, 31));
}
