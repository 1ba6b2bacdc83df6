/*
 * Tests the completion of open activities from past tour days, first through the rules and then
 * through the window. The tests build day-list rows, read an entry by its activity id and hand it
 * to CompleteOpenTaetigkeiten, which returns a log line. Completion takes the activity out of the
 * day list and books it in a report line and a report head, so the checks look at both sides. An
 * entry is a copy of what was listed and can be out of date by the time it is completed.
 */
#include "planning/reports/Openlist.h"

#include "BerichtFixture.h"
#include "planning/reports/OpenlistRules.h"
#include "shell/dialogs/Kalender.h"
#include "support/ModalScript.h"
#include "support/MouseRoads.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

// The immediate completion of open activities of past day lists.

class OpenlistTest : public BerichtFixture
{
protected:
    void SetUp() override
    {
        BerichtFixture::SetUp();
        addObjekt(1, "GEZAEHLT", 2, 7); // on the 16th
        // The two objects differ in how repeats are booked: object 1 raises a count on one line,
        // object 2 gets a line for each completion.
        addObjekt(2, "KOMPLETT", 3, 7);
    }

    // Reads the list afresh on each call, so the entry reflects earlier completions. A missing id
    // records a failure and returns an empty entry, since an ASSERT cannot be used in a function
    // that returns a value.
    OpenTaetigkeit row(int totId) const
    {
        for (const OpenTaetigkeit& r : ListOpenTaetigkeiten())
            if (r.totId == totId)
                return r;
        ADD_FAILURE() << "activity " << totId << " not listed";
        return {};
    }

    // Must stay declared before yesterday_, which is computed from it; members are initialised in
    // declaration order.
    const QDate today_ = QDate::currentDate();
    const QDate yesterday_ = today_.addDays(-1);
};

TEST_F(OpenlistTest, ListHoldsOpenActivitiesOfPastDaysInOrder)
{
    const int past = addTourDay(yesterday_.addDays(-3), 5, 1);
    addActivity(past, 1, 9, 0);
    addActivity(past, 1, 2, 0);
    addActivity(past, 1, 3, kBerStateDone);
    addObjektRow(past, 77); // no such object
    addActivity(past, 77, 4, 0);
    const int later = addTourDay(yesterday_, 2, 2);
    addActivity(later, 2, 1, 0);
    // Today does not count as past, so service 5 is left out just like service 6 in the future.
    addActivity(addTourDay(today_, 1, 1), 1, 5, 0);
    addActivity(addTourDay(today_.addDays(3), 1, 1), 1, 6, 0);

    QList<int> services;
    for (const OpenTaetigkeit& r : ListOpenTaetigkeiten())
        services << r.taetigNr;
    // The earlier day comes first, and within it service 2 precedes 9 although 9 was added first.
    // Service 3 is already done and service 4 hangs on an object that does not exist.
    EXPECT_EQ(services, (QList<int>{2, 9, 1}));
}

TEST_F(OpenlistTest, CompletionBooksDoneLinesAndEmptiesTheDayList)
{
    const int tour = addTourDay(yesterday_, 5, 1);
    const int first = addActivity(tour, 1, 7, 0);
    const int second = addActivity(tour, 1, 7, 0);
    addObjektRow(tour, 2);
    const int third = addActivity(tour, 2, 8, 0);
    const int fourth = addActivity(tour, 2, 8, 0);
    // The expected print date is the first 16th on or after the tour day: the 10th of May gives 16
    // May, the 20th gives 16 June. Going through the first of the month lands on the 16th whatever
    // the month's length.
    const QDate print = yesterday_.day() <= 16
        ? QDate(yesterday_.year(), yesterday_.month(), 16)
        : QDate(yesterday_.year(), yesterday_.month(), 1).addMonths(1).addDays(15);

    const QString log = CompleteOpenTaetigkeiten(row(first));
    // The service number is padded to four places, hence the three blanks before the 7.
    EXPECT_EQ(log,
        QStringLiteral("   7 erledigt am :%1 Druckdatum: %2").arg(dateText(yesterday_), dateText(print)));
    // Same object, service and day as the first, which is what lets both share one line.
    CompleteOpenTaetigkeiten(row(second));
    // Counted mode: one line done twice, the head's line count unchanged by the second.
    ASSERT_EQ(count(kTuloDB, kBerSatz, QStringLiteral("B_ObjektNr=1")), 1);
    EXPECT_EQ(value(kTuloDB, kBerSatz, QStringLiteral("B_ObjektNr=1"), "B_WieOft").toInt(), 2);
    EXPECT_EQ(value(kTuloDB, kBerSatz, QStringLiteral("B_ObjektNr=1"), "B_State").toInt(), kBerStateDone);
    EXPECT_EQ(value(kTuloDB, kBerSatz, QStringLiteral("B_ObjektNr=1"), "B_TourDatum").toDate(), yesterday_);
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_Positionen").toInt(), 1);
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_DruckDatum").toDate(), print);
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_TourFirst").toDate(), yesterday_);
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_TourLast").toDate(), yesterday_);
    // The object's last activity took its day-list row along; the tour day stays for object 2.
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglObj.DB")), 1);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTour.DB")), 1);

    // Complete mode on a chosen day: two lines dated that day, in that day's report.
    const QDate chosen(2026, 3, 20);
    CompleteOpenTaetigkeiten(row(third), chosen);
    CompleteOpenTaetigkeiten(row(fourth), chosen);
    EXPECT_EQ(count(kTuloDB, kBerSatz, QStringLiteral("B_ObjektNr=2 AND B_TourDatum=20.03.2026")), 2);
    // 20 March is already past that month's 16th, so the report falls to 16 April.
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=2"), "B_DruckDatum").toDate(),
        QDate(2026, 4, 16));
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=2"), "B_Positionen").toInt(), 2);
    // With the last activity gone, its object row and then the tour day disappear too, leaving all
    // three day-list tables empty.
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTaet.DB")), 0);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglObj.DB")), 0);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTour.DB")), 0);
}

TEST_F(OpenlistTest, AnActivityCompletedElsewhereSinceTheListWasReadIsNotBookedAgain)
{
    const int tour = addTourDay(yesterday_, 5, 1);
    const int id = addActivity(tour, 1, 7, 0);
    // Held across both completions on purpose: the second call works from an entry whose activity
    // no longer exists.
    const OpenTaetigkeit listed = row(id);
    // Another workstation completes it from its own list.
    CompleteOpenTaetigkeiten(listed);
    ASSERT_EQ(value(kTuloDB, kBerSatz, QStringLiteral("B_ObjektNr=1"), "B_WieOft").toInt(), 1);

    // The second call reports this instead of booking, and the line's count stays at 1 rather than
    // rising to 2.
    EXPECT_EQ(CompleteOpenTaetigkeiten(listed),
        QStringLiteral("   7 wurde inzwischen an einem anderen Arbeitsplatz erledigt"));
    EXPECT_EQ(value(kTuloDB, kBerSatz, QStringLiteral("B_ObjektNr=1"), "B_WieOft").toInt(), 1);
    EXPECT_EQ(value(kTuloDB, kBerKopf, QStringLiteral("B_ObjektNr=1"), "B_Positionen").toInt(), 1);
}

TEST_F(OpenlistTest, CompletedAppointmentActivityIsReleasedWithItsFunctionRow)
{
    const int tour = addTourDay(yesterday_, 5, 1);
    addRow(QStringLiteral("TermObj.DB"),
        {{"T_ID", 40}, {"T_Objekt", 1}, {"T_TourNr", 5}, {"T_TglID", tour}, {"T_Taglist", true},
            {"T_Erledigt", false}, {"T_Date", yesterday_}});
    // The last argument ties the activity to appointment 40, which in turn points to the tour day
    // through T_TglID.
    const int id = addActivity(tour, 1, 7, 0, 40);
    // This row carries no activity id; it matches the activity only by date, tour, object and
    // service.
    addRow(QStringLiteral("TglFunc.DB"),
        {{"FL_ID", 1}, {"FL_Date", yesterday_}, {"FL_TourNr", 5}, {"FL_ObjNr", 1}, {"FL_TaetigNr", 7}});
    CompleteOpenTaetigkeiten(row(id));
    const QString termin = QStringLiteral("T_ID=40");
    // The appointment loses its link to the day list but is not marked as done, so T_Erledigt
    // stays false.
    EXPECT_EQ(value(kTuloDB, QStringLiteral("TermObj.DB"), termin, "T_TglID").toInt(), 0);
    EXPECT_FALSE(value(kTuloDB, QStringLiteral("TermObj.DB"), termin, "T_Taglist").toBool());
    EXPECT_FALSE(value(kTuloDB, QStringLiteral("TermObj.DB"), termin, "T_Erledigt").toBool());
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglFunc.DB")), 0);
}

TEST_F(OpenlistTest, WindowCompletesOnlyTheSelectedRows)
{
    const int tour = addTourDay(yesterday_, 5, 1);
    addActivity(tour, 1, 7, 0);
    addActivity(tour, 1, 8, 0);
    TF_Openlist form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* grid = form.findChild<QTableWidget*>(QStringLiteral("GridSelect"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 2);
    auto* erledigen = form.findChild<QPushButton*>(QStringLiteral("btnErledigen"));
    ASSERT_NE(erledigen, nullptr);

    // With no row selected the button only shows a message, and both activities remain.
    QTest::mouseClick(erledigen, Qt::LeftButton);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Keine Datensätze markiert!")});
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTaet.DB")), 2);

    // The completion date's field opens the calendar on a double click once it is switched on.
    auto* withDate = form.findChild<QCheckBox*>(QStringLiteral("cbDate"));
    auto* date = form.findChild<QLineEdit*>(QStringLiteral("EditDate"));
    ASSERT_TRUE(withDate && date);
    // The click goes near the left edge, where the box is, because the middle of a wide check box
    // can lie beyond its clickable part.
    QTest::mouseClick(withDate, Qt::LeftButton, {}, QPoint(5, withDate->height() / 2));
    ASSERT_TRUE(date->isEnabled());
    // Set up before the double click, which blocks while the calendar is open. Escape closes it
    // without choosing a day.
    ModalScript calendar{[](QWidget* modal) {
        ASSERT_NE(qobject_cast<TF_Kalender*>(modal), nullptr);
        QTest::keyClick(modal, Qt::Key_Escape);
    }};
    DoubleClickAt(date, date->rect().center());
    EXPECT_EQ(calendar.remaining(), 0);
    // Switched off again so that the completion below runs without a chosen date.
    QTest::mouseClick(withDate, Qt::LeftButton, {}, QPoint(5, withDate->height() / 2));

    // Rows count from 0 and are sorted by service, so row 1 is service 8; service 7 has to stay
    // open.
    ClickCell(grid, 1, 0);
    QTest::mouseClick(erledigen, Qt::LeftButton);
    EXPECT_EQ(count(kTuloDB, QStringLiteral("TglTaet.DB"), QStringLiteral("A_TaetigNr=7")), 1);
    EXPECT_EQ(count(kTuloDB, kBerSatz, QStringLiteral("B_TaetigNr=8")), 1);
    // The window has dropped the completed row from its grid without being reopened.
    EXPECT_EQ(grid->rowCount(), 1);
}
