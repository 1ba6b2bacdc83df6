#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QVector>

#include <array>

// One row of a month grid: a tour, an object or a service, with one value per day (index 1..31).
// Tours: objects of the tour day (at least 1 when it exists); objects: planned minutes (at least 1
// when planned); services: the state letter and the backlog of the day's activity.
struct MonTourRow {
    int nr = 0;
    QString name;
    std::array<int, 32> days{};
    std::array<QChar, 32> letters{};
    std::array<int, 32> backlog{};
};

// The state letter of an activity (blank for states without one).
QChar MonTourStateLetter(int state, int backlog);
// The cell colour of a state letter; white for a blank.
QColor MonTourLetterColor(QChar letter);
// Planned minutes of a tour-day object: the time span, 1 when it is not positive.
int MonTourPlannedMinutes(const QTime& von, const QTime& bis);

// The day lists of one calendar month as the monthly tour plan shows them: the tours, the objects
// of one tour (or of all tours) and the services of one object in them. Reads the day-list tables
// through cursors of its own on every load.
class MonTourMonth
{
public:
    MonTourMonth(int year, int month);

    int year() const { return year_; }
    int month() const { return month_; }
    int daysInMonth() const { return first_.daysInMonth(); }
    QDate firstDate() const { return first_; }
    QDate lastDate() const { return first_.addDays(daysInMonth() - 1); }
    QDate dateOfDay(int day) const { return first_.addDays(day - 1); }

    // false: tours by number; true: by their first tour day (and the sort day's tours first).
    bool dateOrder = false;
    // With dateOrder, the tours with a tour day on this day come first (0: none).
    int sortDay = 0;

    // Reads the tours of the month; false when the month has no tour day.
    bool loadTours();
    // The objects of the tour's days of the month (every tour's with tourNr 0).
    void loadObjects(int tourNr);
    // The services of the object in the tour's days of the month (every tour's with tourNr 0).
    void loadTaetig(int tourNr, int objektNr);

    const QVector<MonTourRow>& tours() const { return tours_; }
    const QVector<MonTourRow>& objects() const { return objects_; }
    const QVector<MonTourRow>& taetig() const { return taetig_; }
    // The row of that number (the last one with it), -1 when none.
    static int rowOf(const QVector<MonTourRow>& rows, int nr);

    // Whether a tour day of the tour exists on the day.
    bool hasTourDay(int tourNr, int day) const;

    // Whether TglTour.DB holds a tour day in that month.
    static bool monthHasTourDays(int year, int month);

private:
    // The A_TourID and day of the month of every tour day of the tour (all tours with 0), in the
    // order they are read.
    QVector<QPair<int, int>> tourDays(int tourNr) const;

    int year_;
    int month_;
    QDate first_;
    QVector<MonTourRow> tours_;
    QVector<MonTourRow> objects_;
    QVector<MonTourRow> taetig_;
};
