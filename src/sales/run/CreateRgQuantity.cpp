#include "sales/run/CreateRgQuantity.h"

#include "core/data/RowValues.h"
#include "platform/db/Table.h"

namespace
{

bool RecurringWeekdayMatches(const QString& wtag, int weekday)
{
    const QString t = wtag.trimmed();
    return t.isEmpty() || t == QLatin1String("*") || t.contains(QChar(u'0' + weekday));
}

bool RecurringServiceIdMatches(const QString& serviceId)
{
    // A selection of service codes is not offered by the run: only "every service" rows count.
    const QString t = serviceId.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char('*'));
}

} // namespace

QDate FirstWeekdayInRange(int weekday, const QDate& from, const QDate& to)
{
    if (weekday < 1 || weekday > 7 || !from.isValid() || !to.isValid() || to < from)
        return {};
    const QDate d = from.addDays((weekday - from.dayOfWeek() + 7) % 7);
    return d <= to ? d : QDate();
}

RecurringVisitCounter::RecurringVisitCounter()
{
    std::map<int, int> weekdayOfTour;
    Table tours(kTuloDB, QStringLiteral("Touren.DB"));
    tours.open();
    for (tours.first(); !tours.eof(); tours.next())
        weekdayOfTour[RowValue::Int(tours, "TO_Nr")] = RowValue::Int(tours, "TO_Wochentag");
    Table objects(kTuloDB, QStringLiteral("TourObj.db"));
    objects.open();
    for (objects.first(); !objects.eof(); objects.next()) {
        const int tourNr = RowValue::Int(objects, "TO_TourNr");
        const auto it = weekdayOfTour.find(tourNr);
        if (it != weekdayOfTour.end())
            toursByObjekt_[RowValue::Int(objects, "TO_Objekt")].push_back({tourNr, it->second});
    }
    int count = 0;
    LoadAusfIntervalle(intervals_, count);
}

int RecurringVisitCounter::tourDays(int objektNr, const QDate& from, const QDate& to) const
{
    const auto it = toursByObjekt_.find(objektNr);
    if (it == toursByObjekt_.end())
        return 0;
    int days = 0;
    for (const TourVisit& tour : it->second) {
        const QDate first = FirstWeekdayInRange(tour.weekday, from, to);
        if (first.isValid())
            days += int(first.daysTo(to) / 7) + 1;
    }
    return days;
}

QDate RecurringVisitCounter::nextExecution(
    const QDate& start, int modus, int tourNr, int objektNr, int taetigNr, const QDate& d) const
{
    if (d <= start)
        return start;
    int weeks = 1;
    for (const TLuIntervallItem& item : intervals_)
        if (item.id == modus) {
            weeks = item.weeks;
            break;
        }
    if (weeks > 0) {
        const qint64 step = 7LL * weeks;
        const qint64 k = (start.daysTo(d) + step - 1) / step;
        return start.addDays(k * step);
    }
    if (weeks < 0) {
        const bool monthEnd = start.day() == start.daysInMonth() && start.day() >= 29;
        QDate next = start;
        for (int n = 1; next < d; ++n) {
            next = start.addMonths(-weeks * n);
            if (monthEnd)
                next = QDate(next.year(), next.month(), next.daysInMonth());
        }
        return next;
    }
    Table fixed(kTuloDB, QStringLiteral("TglFterm.DB"));
    fixed.open();
    const QVariant marks = fixed.lookup(QStringLiteral("TF_TourNr;TF_ObjNr;TF_TaetigNr"),
        {tourNr, objektNr, taetigNr}, QStringLiteral("TF_Termine%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    const QString text = marks.toString().leftJustified(31, QLatin1Char(' '));
    return text.at(d.day() - 1) == QLatin1Char('+') ? d : QDate();
}

int RecurringVisitCounter::serviceWeeks(int objektNr, int taetigNr, const QDate& from, const QDate& to) const
{
    const auto it = toursByObjekt_.find(objektNr);
    if (it == toursByObjekt_.end())
        return 0;
    Table services(kTuloDB, QStringLiteral("ObjTaet.db"));
    services.setIndexName(QStringLiteral("I_TsObjekt"));
    services.open();
    services.setRange({objektNr}, {objektNr});
    int weeks = 0;
    for (const TourVisit& tour : it->second) {
        const QDate first = FirstWeekdayInRange(tour.weekday, from, to);
        if (!first.isValid())
            continue;
        for (services.first(); !services.eof(); services.next()) {
            if (RowValue::Int(services, "TS_Taetigkeit") != taetigNr)
                continue;
            if (!RecurringWeekdayMatches(RowValue::Str(services, "TS_Wtag"), tour.weekday)
                || !RecurringServiceIdMatches(RowValue::Str(services, "TS_ServiceID")))
                continue;
            if (RowValue::IsNull(services, "TS_StartDatum")) {
                services.edit();
                RowValue::SetDate(services, "TS_StartDatum", from);
                services.post();
            }
            const QDate start = RowValue::Date(services, "TS_StartDatum");
            const int modus
                = RowValue::IsNull(services, "TS_Modus") ? 1 : RowValue::Int(services, "TS_Modus");
            for (QDate d = first; d <= to; d = d.addDays(7)) {
                if (start >= d.addDays(7))
                    continue;
                const QDate next = nextExecution(start, modus, tour.tourNr, objektNr, taetigNr, d);
                if (next.isValid() && next >= d && next < d.addDays(7))
                    ++weeks;
            }
        }
    }
    return weeks;
}
