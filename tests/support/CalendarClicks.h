#pragma once

#include "support/MouseRoads.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDate>

#include <gtest/gtest.h>

// The cell of a day of the month a calendar shows, in the calendar's own table view: the days of
// the month follow its first "1" (the days of the month before are 22 and later).
inline QModelIndex CalendarDayCell(QCalendarWidget* calendar, QDate day)
{
    auto* view = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    EXPECT_NE(view, nullptr);
    if (!view)
        return {};
    EXPECT_EQ(calendar->yearShown(), day.year());
    EXPECT_EQ(calendar->monthShown(), day.month());
    const QAbstractItemModel* model = view->model();
    bool inMonth = false;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            bool number = false;
            const int shown = model->index(r, c).data().toInt(&number);
            if (!number)
                continue;
            inMonth = inMonth || shown == 1;
            if (inMonth && shown == day.day())
                return model->index(r, c);
        }
    }
    ADD_FAILURE() << "day " << day.toString(Qt::ISODate).toStdString() << " not shown";
    return {};
}

inline void ClickCalendarDay(QCalendarWidget* calendar, QDate day)
{
    auto* view = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(view, CalendarDayCell(calendar, day)));
}

inline void DoubleClickCalendarDay(QCalendarWidget* calendar, QDate day)
{
    auto* view = calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    DoubleClickAt(view->viewport(), CellCentre(view, CalendarDayCell(calendar, day)));
}
