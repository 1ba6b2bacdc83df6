#include "planning/dates/FixTermRoll.h"

#include "core/data/RowValues.h"
#include "core/rules/FixDateMarks.h"
#include "platform/db/store/Transaction.h"
#include "platform/db/table/Table.h"

QString RollMonthString(int monthIndex, const QString& monthString)
{
    const int year = (monthIndex - 1) / 12 + 2000;
    const int month = (monthIndex - 1) % 12 + 1;
    const int days = QDate(year, month, 1).daysInMonth();
    QString result(31, QLatin1Char('-'));
    for (int d = 1; d <= 31 && d <= monthString.size(); ++d) {
        if (monthString.at(d - 1) != QLatin1Char('+'))
            continue;
        // A day the month does not have counts as its last day, as the editor shows it.
        const QDate day(year, month, std::min(d, days));
        const int weekday = day.dayOfWeek();
        const int startDay = day.day() >= 22 ? 22 : (day.day() - 1) / 7 * 7 + 1;
        QDate target(year + 1, month, startDay);
        while (target.dayOfWeek() != weekday)
            target = target.addDays(1);
        result[target.day() - 1] = QLatin1Char('+');
    }
    return result;
}

void RollFixTermineAt(const QDate& today)
{
    // A month passed more than once (a marker older than a year) is rolled once per passing, oldest
    // first, so no string is left describing a year that has gone.
    const int from = GetFixtermUpdateMonth(today) + 1;
    const int now = FixDateMonthIndex(today);
    if (from >= now)
        return;
    Table rows(kTuloDB, QStringLiteral("TglFterm.DB"));
    rows.open();
    Transaction tx(rows.database());
    for (rows.first(); !rows.eof(); rows.next()) {
        rows.edit();
        for (int i = from; i < now; ++i) {
            const QString field
                = QStringLiteral("TF_Termine%1").arg((i - 1) % 12 + 1, 2, 10, QLatin1Char('0'));
            RowValue::Set(rows, field, RollMonthString(i, RowValue::Str(rows, field)));
        }
        rows.post();
    }
    SetFixtermUpdateMonth(now - 1);
    tx.commit();
}

void RollFixTermine()
{
    RollFixTermineAt(QDate::currentDate());
}
