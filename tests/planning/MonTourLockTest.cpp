// A month open in the monthly tour plan of one workstation cannot be opened in the plan of another
// until the first lets it go; other months stay free.
#include "planning/monplan/MonTourLock.h"

#include "MonTourFixture.h"

namespace
{

using MonTourLockTest = MonTourFixture;

TEST_F(MonTourLockTest, ASecondWorkstationIsKeptOutOfTheMonth)
{
    createModule();
    OtherSession other;
    MonTourMonthLock mine;
    MonTourMonthLock theirs(other.locks);
    mine.acquire(kYear, kMonth);
    EXPECT_TRUE(Refusal([&] { theirs.acquire(kYear, kMonth); }).startsWith("Datensatz ist gesperrt von "));
    EXPECT_FALSE(theirs.isHeld());
    theirs.acquire(kYear, kMonth + 1);

    // Switching to the month the other holds fails and keeps the month held.
    EXPECT_EQ(Refusal([&] { mine.acquire(kYear, kMonth + 1); }), "Datensatz ist gesperrt von Bernd.");
    EXPECT_TRUE(mine.isHeld());
    EXPECT_NE(Refusal([&] { theirs.acquire(kYear, kMonth); }), "");

    mine.release();
    EXPECT_EQ(Refusal([&] { theirs.acquire(kYear, kMonth); }), "");
    EXPECT_EQ(Refusal([&] { mine.acquire(kYear, kMonth + 1); }), "") << "the other gave the month up";
}

} // namespace
