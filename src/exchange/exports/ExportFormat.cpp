/*
 * Turns field values into export text by the format strings of a definition. The ExpValueFormat
 * constructor sorts the field type into a kind and takes the format apart, and apply() then only
 * reads what was prepared, so one object serves any number of records. ExpFormatFloat and
 * ExpFormatValue build such an object for a single value. A null value and a field type without a
 * kind both give an empty text.
 */
#include "exchange/exports/ExportFormat.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "exchange/FormatWidth.h"
#include "platform/db/values/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <utility>

namespace
{

QString ExpFormatDate(TFieldType type, const QVariant& value, const QString& format)
{
    QDate date;
    QTime time(0, 0);
    if (type == ftDate) {
        date = value.toDate();
    } else if (type == ftTime) {
        // A time has no day of its own, so it gets day 0 of the date count for the formatter.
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

// The decimals and grouping of a float format: d is the place of the decimal separator, t that
// of the thousands separator (1-based, 0 when absent); the later of the two is the decimal one.
void ExpFloatLayout(const QString& rawFormat, int& decimals, bool& grouped)
{
    QString format = rawFormat;
    format.remove(QLatin1Char('@'));
    const int n = int(format.size());
    int d = int(format.indexOf(QLatin1Char(','))) + 1;
    int t = int(format.indexOf(QLatin1Char('.'))) + 1;
    // After the swap a lone separator of either sort is the decimal one: "0.00" starts with d = 0
    // and t = 2, and ends with d = 2, t = 0 and two decimals.
    if (d < t)
        std::swap(d, t);
    // For "#.##0,00" n is 8, d is 6 and t is 2, which gives two decimals and grouping. For "0000"
    // d is 0, so the result equals n and the next check sets it to 0.
    decimals = n - d;
    if (decimals >= n || decimals <= 0)
        decimals = 0;
    if (t != 0 && decimals == 0) {
        decimals = std::max(0, n - t);
        t = 0;
    }
    grouped = t != 0 && decimals != 0;
}

} // namespace

ExpValueFormat::ExpValueFormat(TFieldType type, const QString& format)
    : type_(type)
    , format_(format)
{
    switch (type) {
    case ftString:
        kind_ = Kind::Text;
        if (!format.isEmpty()) {
            // The width is both the cut and the fill. A format that starts with neither L nor R
            // cuts the text but does not pad it.
            width_ = FormatWidth(format);
            if (format.startsWith(QLatin1Char('L')) || format.startsWith(QLatin1Char('R')))
                align_ = format.at(0);
        }
        break;
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        kind_ = Kind::Integer;
        // Only the zero fill shows: a blank fill is trimmed away again.
        if (format.startsWith(QLatin1Char('0')))
            width_ = int(format.size());
        break;
    case ftBoolean: {
        kind_ = Kind::Boolean;
        const qsizetype slash = format.indexOf(QLatin1Char('/'));
        // Without a slash, or with nothing behind it, the default words stay. "ja/nein" gives both
        // words, and "/nein" gives an empty text for true.
        if (slash >= 0 && slash < format.size() - 1) {
            trueText_ = format.left(slash);
            falseText_ = format.mid(slash + 1);
        }
        break;
    }
    case ftFloat:
    case ftCurrency:
        kind_ = Kind::Float;
        plainFloat_ = format.isEmpty();
        if (!plainFloat_)
            ExpFloatLayout(format, decimals_, grouped_);
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        kind_ = Kind::Date;
        break;
    default:
        break;
    }
}

QString ExpValueFormat::apply(const QVariant& value) const
{
    if (value.isNull())
        return {};
    switch (kind_) {
    case Kind::Text: {
        if (format_.isEmpty())
            return value.toString();
        const QString cut = value.toString().left(width_);
        if (align_ == QLatin1Char('L'))
            return cut.leftJustified(width_, QLatin1Char(' '));
        if (align_ == QLatin1Char('R'))
            return cut.rightJustified(width_, QLatin1Char(' '));
        return cut;
    }
    case Kind::Integer: {
        const qint64 number = value.toLongLong();
        if (width_ == 0)
            return QString::number(number);
        // The sign takes one place of the width and the zeros go behind it: with "0000", -7
        // becomes "-007" and 7 becomes "0007". A number longer than the width is not cut.
        if (number < 0)
            return QLatin1Char('-') + QString::number(-number).rightJustified(width_ - 1, QLatin1Char('0'));
        return QString::number(number).rightJustified(width_, QLatin1Char('0'));
    }
    case Kind::Boolean:
        return value.toBool() ? trueText_ : falseText_;
    case Kind::Float:
        if (plainFloat_)
            return FormatFixed(value.toDouble(), 2);
        if (grouped_)
            return TrimText(FloatToStrGrouped(1, decimals_, value.toDouble()));
        return TrimText(FloatToStrWidth(1, decimals_, value.toDouble()));
    case Kind::Date:
        return ExpFormatDate(type_, value, format_);
    case Kind::None:
        break;
    }
    return {};
}

QString ExpFormatFloat(double value, const QString& format)
{
    return ExpValueFormat(ftFloat, format).apply(value);
}

QString ExpFormatValue(TFieldType type, const QVariant& value, const QString& format)
{
    return ExpValueFormat(type, format).apply(value);
}
