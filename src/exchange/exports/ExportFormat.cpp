#include "exchange/exports/ExportFormat.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "platform/db/DisplayFormat.h"
#include "platform/db/Field.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace
{

// The width of a text format: the number after "L" or "R" ("L5" is five characters), else the
// format's length ("xxx" is three).
int ExpTextFormatWidth(const QString& format)
{
    if (format.startsWith(QLatin1Char('L')) || format.startsWith(QLatin1Char('R'))) {
        bool ok = false;
        const int width = format.mid(1).toInt(&ok);
        if (ok && width > 0)
            return width;
    }
    return int(format.size());
}

QString ExpFormatString(const QString& text, const QString& format)
{
    if (format.isEmpty())
        return text;
    const int n = ExpTextFormatWidth(format);
    if (format.startsWith(QLatin1Char('L')))
        return text.left(n).leftJustified(n, QLatin1Char(' '));
    if (format.startsWith(QLatin1Char('R')))
        return text.left(n).rightJustified(n, QLatin1Char(' '));
    return text.left(n);
}

QString ExpFormatInteger(qint64 value, const QString& format)
{
    const QString plain = QString::number(value);
    // Only the zero fill shows: a blank fill is trimmed away again.
    if (!format.startsWith(QLatin1Char('0')))
        return plain;
    const int n = int(format.size());
    if (value < 0)
        return QLatin1Char('-') + QString::number(-value).rightJustified(n - 1, QLatin1Char('0'));
    return plain.rightJustified(n, QLatin1Char('0'));
}

QString ExpFormatBoolean(bool value, const QString& format)
{
    const qsizetype slash = format.indexOf(QLatin1Char('/'));
    if (slash >= 0 && slash < format.size() - 1)
        return value ? format.left(slash) : format.mid(slash + 1);
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString ExpFormatDate(TFieldType type, const QVariant& value, const QString& format)
{
    QDate date;
    QTime time(0, 0);
    if (type == ftDate) {
        date = value.toDate();
    } else if (type == ftTime) {
        date = QDate(1899, 12, 30);
        time = value.toTime();
    } else {
        const QDateTime dt = value.toDateTime();
        date = dt.date();
        time = dt.time();
    }
    if (format.isEmpty())
        return FormatDateTime(QStringLiteral("ddmmyy"), date, time);
    return FormatDateTime(format, date, time);
}

} // namespace

QString ExpFormatFloat(double value, const QString& rawFormat)
{
    if (rawFormat.isEmpty())
        return FormatFixed(value, 2);
    QString format = rawFormat;
    format.remove(QLatin1Char('@'));
    const int n = int(format.size());
    int d = int(format.indexOf(QLatin1Char(','))) + 1;
    int t = int(format.indexOf(QLatin1Char('.'))) + 1;
    if (d < t)
        std::swap(d, t);
    int decimals = n - d;
    if (decimals >= n || decimals <= 0)
        decimals = 0;
    if (t != 0 && decimals == 0) {
        decimals = std::max(0, n - t);
        t = 0;
    }
    if (t != 0 && decimals != 0)
        return TrimText(FloatToStrGrouped(1, decimals, value));
    return TrimText(FloatToStrWidth(1, decimals, value));
}

QString ExpFormatValue(TFieldType type, const QVariant& value, const QString& format)
{
    if (value.isNull())
        return {};
    switch (type) {
    case ftString:
        return ExpFormatString(value.toString(), format);
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return ExpFormatInteger(value.toLongLong(), format);
    case ftBoolean:
        return ExpFormatBoolean(value.toBool(), format);
    case ftFloat:
    case ftCurrency:
        return ExpFormatFloat(value.toDouble(), format);
    case ftDate:
    case ftTime:
    case ftDateTime:
        return ExpFormatDate(type, value, format);
    default:
        return {};
    }
}

QString ExpFormatField(const Field& field, const QString& format)
{
    return ExpFormatValue(field.dataType(), field.value(), format);
}
