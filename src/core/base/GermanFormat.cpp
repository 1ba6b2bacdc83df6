/*
 * Turns amounts into German-style money text and reads numbers, dates and times typed by a user.
 * The parsers trim the text, check its form strictly and return nullopt for whatever does not fit,
 * so a caller can tell wrong input from a zero. Range checks on dates and times are left to QDate
 * and QTime.
 */
#include "core/base/GermanFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

QString FormatCurrency(double value, const QString& symbol, int decimals)
{
    const FormatSettings& fs = CurrentFormatSettings();
    // Infinity and NaN get neither mask nor symbol.
    if (!std::isfinite(value))
        return FormatFloat(QString(), value, fs);
    QString mask = QStringLiteral("#,##0");
    if (decimals > 0)
        mask += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    // Formatted without its sign, which the negative patterns below place themselves.
    const QString n = FormatFloat(mask, std::fabs(value), fs);
    const QString& s = symbol;
    // The sign depends on the rounded text: -0.004 with two decimals shows only zeros and is
    // therefore written as a positive amount.
    const bool negative
        = value < 0 && std::any_of(n.begin(), n.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (!negative) {
        switch (fs.currencyFormat) {
        case 0:
            return s + n;
        case 1:
            return n + s;
        case 2:
            return s + QLatin1Char(' ') + n;
        default:
            return n + QLatin1Char(' ') + s;
        }
    }
    switch (fs.negCurrFormat) {
    case 0:
        return QLatin1Char('(') + s + n + QLatin1Char(')');
    case 1:
        return QLatin1Char('-') + s + n;
    case 2:
        return s + QLatin1Char('-') + n;
    case 3:
        return s + n + QLatin1Char('-');
    case 4:
        return QLatin1Char('(') + n + s + QLatin1Char(')');
    case 5:
        return QLatin1Char('-') + n + s;
    case 6:
        return n + QLatin1Char('-') + s;
    case 7:
        return n + s + QLatin1Char('-');
    case 9:
        return QLatin1Char('-') + s + QLatin1Char(' ') + n;
    case 10:
        return n + QLatin1Char(' ') + s + QLatin1Char('-');
    case 11:
        return s + QLatin1Char(' ') + n + QLatin1Char('-');
    case 12:
        return s + QStringLiteral(" -") + n;
    case 13:
        return n + QStringLiteral("- ") + s;
    case 14:
        return QStringLiteral("(") + s + QLatin1Char(' ') + n + QLatin1Char(')');
    case 15:
        return QLatin1Char('(') + n + QLatin1Char(' ') + s + QLatin1Char(')');
    // Format 8 lands here, as do values outside 0 to 15: minus sign, number, space, symbol.
    default:
        return QLatin1Char('-') + n + QLatin1Char(' ') + s;
    }
}

QString FormatDateTime(const QString& mask, TDateTime value)
{
    return FormatDateTime(mask, DateFromDateValue(value), TimeFromDateValue(value));
}

std::optional<double> ParseGermanNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    QString plain;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-')) {
        if (t.at(0) == QLatin1Char('-'))
            plain.append(QLatin1Char('-'));
        ++i;
    }
    int digitsInGroup = 0;
    int intDigits = 0;
    bool grouped = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit also accepts digits of other scripts, so the code is limited to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            plain.append(c);
            ++digitsInGroup;
            ++intDigits;
        } else if (c == QLatin1Char('.')) {
            // A thousands point needs one to three digits before the first and three after each.
            if (intDigits == 0 || (grouped ? digitsInGroup != 3 : digitsInGroup > 3))
                return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
        } else {
            break;
        }
    }
    // The loop checks a group only when the next point comes, so the last one is checked here:
    // "1.23" is refused, "1.234" is 1234.
    if (grouped && digitsInGroup != 3)
        return std::nullopt;
    if (i < t.size()) {
        if (t.at(i) != QLatin1Char(','))
            return std::nullopt;
        plain.append(QLatin1Char('.'));
        ++i;
        int fracDigits = 0;
        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (!(c.isDigit() && c.unicode() < 128))
                return std::nullopt;
            plain.append(c);
            ++fracDigits;
        }
        // ",5" is accepted as 0.5, but a lone comma is not a number.
        if (intDigits == 0 && fracDigits == 0)
            return std::nullopt;
    } else if (intDigits == 0) {
        return std::nullopt;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Refuses numbers too large for a double.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace
{

std::optional<int> plainInt(const QString& s)
{
    // Nine digits fit into an int, so toInt cannot overflow; signs and blanks are refused by the
    // loop.
    if (s.isEmpty() || s.size() > 9)
        return std::nullopt;
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128))
            return std::nullopt;
    return s.toInt();
}

} // namespace

std::optional<QDate> ParseGermanDate(const QString& text, const QDate& today)
{
    QStringList parts = text.trimmed().split(QLatin1Char('.'));
    // "3.10." splits into "3", "10" and an empty part; without that part it is a date in the year
    // of today.
    if (parts.size() == 3 && parts.at(2).isEmpty())
        parts.removeLast();
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto day = plainInt(parts.at(0));
    const auto month = plainInt(parts.at(1));
    if (!day || !month || parts.at(0).size() > 2 || parts.at(1).size() > 2)
        return std::nullopt;
    int year = today.year();
    if (parts.size() == 3) {
        const QString& y = parts.at(2);
        const auto value = plainInt(y);
        if (!value || (y.size() != 2 && y.size() != 4))
            return std::nullopt;
        year = *value;
        // "49" becomes 2049 and "50" becomes 1950; a four-digit year is taken as it is.
        if (y.size() == 2)
            year += year < 50 ? 2000 : 1900;
    }
    const QDate date(year, *month, *day);
    // Refuses days that the month does not have, such as 31.4. or 29.2. outside a leap year.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> ParseGermanTime(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto h = plainInt(parts.at(0));
    const auto m = plainInt(parts.at(1));
    const auto s = parts.size() == 3 ? plainInt(parts.at(2)) : std::optional<int>(0);
    // Minutes and seconds need two digits, so "7:05" passes and "7:5" does not; missing seconds
    // count as 0.
    if (!h || !m || !s || parts.at(1).size() != 2 || (parts.size() == 3 && parts.at(2).size() != 2))
        return std::nullopt;
    const QTime time(*h, *m, *s);
    if (!time.isValid())
        return std::nullopt;
    return time;
}
