#include "platform/db/values/DateSerial.h"

#include <QFileInfo>

#include <cmath>
#include <ctime>

namespace
{
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double DateTimeToSerial(const QDate& date, const QTime& time)
{
    const double days = date.isValid() ? double(kEpoch.daysTo(date)) : 0.0;
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / kMsPerDay : 0.0;
    return days >= 0 ? days + fraction : days - fraction;
}

double DateTimeToSerial(const QDateTime& dateTime)
{
    return DateTimeToSerial(dateTime.date(), dateTime.time());
}

QDateTime SerialToDateTime(double serial)
{
    const double days = std::trunc(serial);
    int ms = int(std::llround(std::fabs(serial - days) * kMsPerDay));
    qint64 dayCount = qint64(days);
    if (ms >= 86400000) {
        ms -= 86400000;
        dayCount += serial >= 0 ? 1 : -1;
    }
    return WallClockDateTime(kEpoch.addDays(dayCount), QTime::fromMSecsSinceStartOfDay(ms));
}

QDateTime WallClockDateTime(const QDate& date, const QTime& time)
{
    QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid())
        return local;
    // No two changes of the clocks lie a day apart: the same time a day earlier has the offset
    // that held before this one.
    const QDateTime before(date.addDays(-1), time);
    if (before.isValid()) {
        QDateTime kept(date, time, Qt::OffsetFromUTC, before.offsetFromUtc());
        if (kept.isValid())
            return kept;
    }
    return QDateTime(date, time, Qt::UTC);
}

QDateTime KeepWallClock(const QDateTime& dateTime)
{
    if (dateTime.isValid() || dateTime.timeSpec() != Qt::LocalTime)
        return dateTime;
    return WallClockDateTime(dateTime.date(), dateTime.time());
}

void PinLocalTimeZone()
{
#if defined(__linux__)
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    // ":file" names the same zone file; glibc reads it again only when TZ changes.
    qputenv("TZ", ":/etc/localtime");
    tzset();
#endif
}
