/*
 * Turns one placeholder value into the text that takes its place. FormatPlaceholder picks the
 * writer by the value's kind, the mask shapes the result, and an empty mask selects that kind's
 * default form. Nothing is kept between calls, but the float writer reads the current format
 * settings, so the same mask can mean something else under other separators.
 */
#include "shell/texts/PlaceholderFormat.h"

#include "platform/db/values/DisplayFormat.h"

QString FormatPlaceholderInteger(qint64 value, const QString& mask)
{
    const QString digits = QString::number(value);
    if (mask.isEmpty())
        return digits;
    // Only the first character counts: mask "0000" turns 42 into "0042", mask "####" into two
    // blanks and "42".
    const QChar fill = mask.at(0) == QLatin1Char('0') ? QLatin1Char('0') : QLatin1Char(' ');
    return digits.rightJustified(mask.size(), fill);
}

QString FormatPlaceholderFloat(double value, const QString& mask)
{
    const QString m = mask.isEmpty() ? QStringLiteral("@,@") : mask;
    const FormatSettings& settings = CurrentFormatSettings();
    const int length = int(m.size());
    // Positions from 1, 0 when absent.
    const int decimalAt = int(m.indexOf(settings.decimalSeparator)) + 1;
    const int thousandAt = int(m.indexOf(settings.thousandSeparator)) + 1;
    const bool both = decimalAt > 0 && thousandAt > 0;
    const int later = std::max(decimalAt, thousandAt);
    // With "," for decimals and "." for thousands, "@.@@@,@@" has length 8 and separators at 6 and
    // 2: fromLater is 2, and 1234.5 becomes "1.234,50".
    const int fromLater = later > 0 ? length - later : 0;
    int decimals = fromLater;
    // A mask ending in its later separator counts from the earlier one: "@.@," gives 4 - 2 = 2
    // decimals, ungrouped because fromLater is 0.
    if (both && later == length)
        decimals = length - std::min(decimalAt, thousandAt);
    QString out;
    if (both && fromLater > 0) {
        QString grouped = QStringLiteral("#,##0");
        if (decimals > 0)
            grouped += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        out = FormatFloat(grouped, value, settings);
    } else {
        out = FormatFixed(value, decimals);
    }
    return out.rightJustified(length, QLatin1Char(' '));
}

QString FormatPlaceholderDate(TDateTime value, const QString& mask)
{
    return FormatDateTime(mask.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mask, DateTimeFromDateValue(value));
}

QString FormatPlaceholderTime(TDateTime value, const QString& mask)
{
    return FormatDateTime(mask.isEmpty() ? QStringLiteral("hh:nn:ss") : mask, DateTimeFromDateValue(value));
}

QString FormatPlaceholderText(const QString& value, const QString& mask)
{
    if (mask.isEmpty())
        return value;
    const int length = int(mask.size());
    if (mask.at(0) == QLatin1Char('$') || mask.at(0) == QLatin1Char('>'))
        return value.leftJustified(length, QLatin1Char(' '), true);
    // left() has to cut first, because rightJustified() without its truncate flag leaves a longer
    // text whole.
    return value.left(length).rightJustified(length, QLatin1Char(' '));
}

QString FormatPlaceholder(const PlaceholderValue& value, const QString& mask)
{
    switch (value.kind) {
    case PlaceholderKind::Integer:
        return FormatPlaceholderInteger(value.integer, mask);
    case PlaceholderKind::Float:
        return FormatPlaceholderFloat(value.number, mask);
    case PlaceholderKind::Date:
        return FormatPlaceholderDate(value.date, mask);
    case PlaceholderKind::Time:
        return FormatPlaceholderTime(value.date, mask);
    case PlaceholderKind::Text:
        break;
    }
    return FormatPlaceholderText(value.text, mask);
}
