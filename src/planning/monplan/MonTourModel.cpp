/*
 * Builds the three row lists of a month from the day-list tables: the tours, the objects of a tour
 * and the services of one object. Tours come from a date range over the tour days; the two lower
 * lists walk the tour days found by tourDays and open one range per A_TourID. EntryOf gathers rows
 * with the same number into one entry, and each table row fills the slot of its day. loadObjects
 * also empties the services, as they belong to an object of the old list, and hasTourDay answers
 * from what loadTours read last.
 */
#include "planning/monplan/MonTourModel.h"

#include "core/data/RowValues.h"
#include "planning/daylist/TaglistRules.h"
#include "platform/db/table/Table.h"

#include <QHash>
#include <QTime>

#include <algorithm>

namespace
{

using RowValue::Int;
using RowValue::Str;

// The entry of that number, appended when it is not there yet.
MonTourRow& EntryOf(QVector<MonTourRow>& rows, QHash<int, int>& index, int nr)
{
    auto it = index.constFind(nr);
    if (it != index.constEnd())
        return rows[*it];
    // The index holds positions, not addresses, because append may move the rows; for the same
    // reason a returned reference lasts only until the next entry is added.
    index.insert(nr, int(rows.size()));
    rows.append(MonTourRow{});
    rows.last().nr = nr;
    // A default QChar is the null character, so the slots are set to blanks, the letter for a day
    // with no state.
    rows.last().letters.fill(QLatin1Char(' '));
    return rows.last();
}

// O_Match of the objects met, each read once through the number index.
class ObjektMatches
{
public:
    ObjektMatches()
        : objekte_(kTuloDB, QStringLiteral("Objekte.DB"))
    {
        objekte_.setIndexName(QStringLiteral("O_INr"));
        objekte_.setReadOnly(true);
        objekte_.open();
    }
    QString operator()(int nr)
    {
        auto it = names_.constFind(nr);
        if (it != names_.constEnd())
            return *it;
        // A number with no object row is remembered with an empty name, so it is not searched
        // again.
        const QString name = objekte_.findKey({nr}) ? Str(objekte_, "O_Match") : QString();
        names_.insert(nr, name);
        return name;
    }

private:
    Table objekte_;
    QHash<int, QString> names_;
};

void OpenTourDaysOfMonth(Table& t, const QDate& first, const QDate& last)
{
    // Rows come in the order of this index, by date first; loadTours relies on that for its date
    // order.
    t.setIndexName(QStringLiteral("I_DateTour"));
    t.setRange({first}, {last});
    t.setReadOnly(true);
    t.open();
}

} // namespace

QChar MonTourStateLetter(int state, int backlog)
{
    switch (state) {
    case 0:
        // State 0 with backlog 0 shows O, with backlog 2 it shows R.
        return backlog < 1 ? QLatin1Char('O') : QLatin1Char('R');
    case 1:
    case 3:
        return QLatin1Char('V');
    case 2:
        return QLatin1Char('A');
    case 4:
        return QLatin1Char('E');
    case 5:
        return QLatin1Char('B');
    case 6:
        return QLatin1Char('X');
    default:
        return QLatin1Char(' ');
    }
}

QColor MonTourLetterColor(QChar letter)
{
    switch (letter.unicode()) {
    case 'O':
        return Qt::yellow;
    case 'R':
        return Qt::red;
    case 'V':
        return Qt::blue;
    case 'A':
        return QColor(255, 167, 79);
    case 'E':
        return Qt::green;
    default:
        return Qt::white;
    }
}

int MonTourPlannedMinutes(const QTime& von, const QTime& bis)
{
    if (!von.isValid() || !bis.isValid())
        return 1;
    // 08:00 to 09:30 gives 90; 22:00 to 02:00 gives a negative span and so 1, which keeps the day
    // from looking unplanned.
    const int minutes = von.secsTo(bis) / 60;
    return minutes > 0 ? minutes : 1;
}

MonTourMonth::MonTourMonth(int year, int month)
    : year_(year)
    , month_(month)
    , first_(year, month, 1)
{
}

bool MonTourMonth::monthHasTourDays(int year, int month)
{
    const QDate first(year, month, 1);
    Table t(kTuloDB, kTglTourDB);
    OpenTourDaysOfMonth(t, first, first.addDays(first.daysInMonth() - 1));
    return !t.isEmpty();
}

bool MonTourMonth::loadTours()
{
    tours_.clear();
    QHash<int, int> index;
    Table t(kTuloDB, kTglTourDB);
    OpenTourDaysOfMonth(t, first_, lastDate());
    struct Day {
        int tourId;
        int tourNr;
        QDate date;
        QString name;
    };
    QVector<Day> days;
    for (t.first(); !t.eof(); t.next())
        days.append(
            {Int(t, "A_TourID"), Int(t, "A_TourNr"), RowValue::Date(t, "A_Date"), Str(t, "A_Bezeichnung")});
    // The sort is stable, so the days of one tour stay in date order and its earliest day supplies
    // the name. EntryOf appends in the order met, which makes this the row order too.
    if (!dateOrder)
        std::stable_sort(
            days.begin(), days.end(), [](const Day& a, const Day& b) { return a.tourNr < b.tourNr; });
    Table objects(kTuloDB, kTglObjDB);
    objects.setIndexName(QStringLiteral("I_TourID"));
    objects.setReadOnly(true);
    for (const Day& day : days) {
        const bool known = index.contains(day.tourNr);
        MonTourRow& row = EntryOf(tours_, index, day.tourNr);
        if (!known)
            row.name = day.name;
        objects.close();
        objects.setRange({day.tourId}, {day.tourId});
        objects.open();
        // A tour day without objects still counts 1, since 0 stands for no tour day, which is what
        // hasTourDay tests.
        row.days[day.date.day()] = std::max(1, objects.recordCount());
    }
    // With sortDay 5, the tours running on the 5th move to the front, and both groups keep their
    // order by first day.
    if (dateOrder && sortDay > 0)
        std::stable_partition(
            tours_.begin(), tours_.end(), [this](const MonTourRow& r) { return r.days[sortDay] > 0; });
    return !tours_.isEmpty();
}

QVector<QPair<int, int>> MonTourMonth::tourDays(int tourNr) const
{
    QVector<QPair<int, int>> days;
    Table t(kTuloDB, kTglTourDB);
    OpenTourDaysOfMonth(t, first_, lastDate());
    for (t.first(); !t.eof(); t.next())
        if (tourNr == 0 || Int(t, "A_TourNr") == tourNr)
            days.append({Int(t, "A_TourID"), RowValue::Date(t, "A_Date").day()});
    return days;
}

void MonTourMonth::loadObjects(int tourNr)
{
    objects_.clear();
    taetig_.clear();
    QHash<int, int> index;
    ObjektMatches names;
    Table t(kTuloDB, kTglObjDB);
    t.setIndexName(QStringLiteral("I_TourID"));
    t.setReadOnly(true);
    for (const auto& [tourId, day] : tourDays(tourNr)) {
        t.close();
        t.setRange({tourId}, {tourId});
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            const int nr = Int(t, "A_ObjektNr");
            MonTourRow& row = EntryOf(objects_, index, nr);
            if (row.name.isEmpty())
                row.name = names(nr);
            const QVariant von = t.fieldByName(QStringLiteral("A_VonUhr"))->value();
            const QVariant bis = t.fieldByName(QStringLiteral("A_BisUhr"))->value();
            row.days[day] = MonTourPlannedMinutes(von.toTime(), bis.toTime());
        }
    }
}

void MonTourMonth::loadTaetig(int tourNr, int objektNr)
{
    taetig_.clear();
    if (objektNr == 0)
        return;
    QHash<int, int> index;
    Table t(kTuloDB, kTglTaetDB);
    t.setIndexName(QStringLiteral("I_TourObjTaetig"));
    t.setReadOnly(true);
    for (const auto& [tourId, day] : tourDays(tourNr)) {
        t.close();
        t.setRange({tourId, objektNr}, {tourId, objektNr});
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            const int nr = Int(t, "A_TaetigNr");
            const bool known = index.contains(nr);
            MonTourRow& row = EntryOf(taetig_, index, nr);
            if (!known)
                row.name = Str(t, "A_ZusatzText");
            const int backlog = Int(t, "A_Rueckstand");
            row.letters[day] = MonTourStateLetter(Int(t, "A_State"), backlog);
            row.backlog[day] = backlog;
            // The day value is the letter's character code, 79 for O and 32 for a blank, so a day
            // with an activity is not 0 even when its state has no letter.
            row.days[day] = row.letters[day].unicode();
        }
    }
}

int MonTourMonth::rowOf(const QVector<MonTourRow>& rows, int nr)
{
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (rows[i].nr == nr)
            return i;
    return -1;
}

bool MonTourMonth::hasTourDay(int tourNr, int day) const
{
    const int row = rowOf(tours_, tourNr);
    return row >= 0 && day >= 1 && day <= 31 && tours_[row].days[day] > 0;
}
