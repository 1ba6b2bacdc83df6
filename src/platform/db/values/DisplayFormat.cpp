/*
 * Turns numbers and date-times into display text, either by a mask or in a fixed form. A number
 * first becomes a Decimal of at most 15 significant digits, is rounded on those decimal digits,
 * and is then written by a walk over the mask section chosen by its sign. Dates and times are
 * written letter run by letter run, and some letters expand another format from the settings
 * through a nested call. The separators and nested formats come from one shared settings object
 * unless FormatFloat is handed its own; FormatFixed uses no settings.
 */
#include "platform/db/values/DisplayFormat.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

const char* const monthNames[12] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
    "September", "Oktober", "November", "Dezember"};
const char* const monthShortNames[12]
    = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
// Starts with Monday, because the names are picked by QDate::dayOfWeek(), where Monday is 1.
const char* const dayNames[7]
    = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
const char* const dayShortNames[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// A finite value as decimal digits: value = 0.d1d2d3... x 10^exponent, without trailing zeros.
struct Decimal {
    // Stays set when rounding leaves no digits, and for -0.0, so code that writes a minus must
    // check that digits is not empty.
    bool negative = false;
    QByteArray digits; // empty for zero
    int exponent = 0;
};

// The value must be finite. 1234.5 gives the digits "12345" with exponent 4. Fifteen significant
// digits drop the noise of binary fractions: 1.005, stored slightly below that, becomes exactly
// "1005", so rounding to two places gives 1.01.
Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    // As "%.14e" writes it, "d.dddddddddddddde+XX", without the locale and format parsing.
    char buf[48];
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 14).ptr = '\0';
    d.digits.append(buf[0]);
    const char* p = buf + 2;
    while (*p && *p != 'e')
        d.digits.append(*p++);
    // The text has one digit before its point, while Decimal has none, hence one more: "e+03"
    // becomes exponent 4.
    d.exponent = std::atoi(p + 1) + 1;
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

// Rounds half away from zero so that no digit stands below 10^-decimals.
void roundDecimal(Decimal& d, int decimals)
{
    // The number of leading digits that survive. For 1234.5 and no decimals this is 4, so the
    // digit at index 4, the "5", decides and the result is 1235.
    const int keep = d.exponent + decimals;
    if (keep >= d.digits.size())
        return;
    // The first digit lies at least two places below the last one kept, so the value is under a
    // tenth of that place and cannot round up: 0.05 without decimals is zero. With keep at 0 the
    // first digit still decides, and 0.5 becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits.at(keep) >= '5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits.at(i) == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            d.digits[i] = char(d.digits.at(i) + 1);
        } else {
            // Every kept digit was a 9, or none was kept, so the carry makes a new leading digit:
            // 9.99 to one decimal goes from "99" to "100" with exponent 2, trimmed below to "1",
            // which is 10.
            d.digits.prepend('1');
            d.exponent += 1;
        }
    }
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.exponent = 0;
}

// Digit at position p of the integer part counted from the decimal point leftwards (0 = units), or of
// the fraction for negative p (-1 = tenths).
char digitAt(const Decimal& d, int p)
{
    // For 1234.5, exponent 4, position 0 gives index 3, the "4", and position -1 gives index 4,
    // the "5". Positions outside the digits read as "0", which brings back trimmed zeros and the
    // zeros after the point in 0.05.
    const int index = d.exponent - 1 - p;
    if (index < 0 || index >= d.digits.size())
        return '0';
    return d.digits.at(index);
}

int integerDigitCount(const Decimal& d)
{
    return d.digits.isEmpty() ? 0 : qMax(0, d.exponent);
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// Follows the quotes of a mask: true when c opens or closes quoted text or stands inside it
// (then `inside` is set), so it is no mask character.
bool quoteStep(QChar c, QChar& quote, bool& inside)
{
    inside = false;
    if (!quote.isNull()) {
        // Only the mark that opened the text closes it, so the other kind of quote inside is plain
        // text.
        if (c == quote)
            quote = QChar();
        else
            inside = true;
        return true;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        quote = c;
        return true;
    }
    return false;
}

// Splits a mask into its sections at ";" outside quotes.
QStringList splitSections(const QString& mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    bool inside = false;
    for (QChar c : mask) {
        // quoteStep must see each character, also the ones that are no ";", because it keeps the
        // quote state. The quotes stay in the sections, since analyse and formatSection follow
        // them again. There is always at least one section, even for an empty mask.
        if (!quoteStep(c, quote, inside) && c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections << current;
    return sections;
}

// What one mask section asks for, gathered before writing because the first digit written already
// depends on the placeholders that follow. "#,##0.0#" gives 4 integer placeholders with
// firstIntZero 3, 2 fraction places with lastFracZero 1, and grouping.
struct MaskInfo {
    int intPlaceholders = 0; // 0 and # before the decimal point
    int firstIntZero = -1; // placeholder index (from the left) of the first "0" in the integer part
    int fracPlaceholders = 0;
    int lastFracZero = 0; // count of fraction places up to the last "0"
    bool hasPoint = false;
    bool grouping = false;
    bool scientific = false;
    bool expPlus = false;
    int expDigits = 0;
};

// An "E" counts as an exponent only with a sign right after it; otherwise it is ordinary text of
// the mask.
bool isExponentAt(const QString& s, qsizetype i)
{
    return (s.at(i) == QLatin1Char('E') || s.at(i) == QLatin1Char('e')) && i + 1 < s.size()
        && (s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-'));
}

MaskInfo analyse(const QString& section)
{
    MaskInfo m;
    QChar quote;
    bool inside = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (quoteStep(c, quote, inside))
            continue;
        if (m.scientific) {
            if (c == QLatin1Char('0'))
                ++m.expDigits;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (m.hasPoint) {
                ++m.fracPlaceholders;
                if (c == QLatin1Char('0'))
                    m.lastFracZero = m.fracPlaceholders;
            } else {
                if (c == QLatin1Char('0') && m.firstIntZero < 0)
                    m.firstIntZero = m.intPlaceholders;
                ++m.intPlaceholders;
            }
        } else if (c == QLatin1Char('.')) {
            m.hasPoint = true;
        } else if (c == QLatin1Char(',')) {
            // Where the comma stands does not matter: one anywhere before the exponent groups the
            // whole integer part by threes.
            m.grouping = true;
        } else if (isExponentAt(section, i)) {
            m.scientific = true;
            m.expPlus = section.at(i + 1) == QLatin1Char('+');
            ++i;
        }
    }
    return m;
}

// Writes a value through one section: analyse counts the placeholders, the value is rounded to the
// fraction places, the number of digits to show is fixed, and then the section is walked once.
// withSign is false where the section itself has to express the sign.
QString formatSection(const QString& section, const Decimal& valueIn, bool withSign, const FormatSettings& fs)
{
    const MaskInfo m = analyse(section);
    Decimal value = valueIn;
    int exponentValue = 0;
    if (m.scientific) {
        if (!value.digits.isEmpty()) {
            // Scale so that the integer placeholders hold the leading digits.
            const int intDigits = qMax(1, m.intPlaceholders);
            // With "0.00E+00", 12345 has exponent 5 and one integer place, so exponentValue is 4
            // and the scaled 1.2345 rounds to 1.23, giving "1.23E+04".
            exponentValue = value.exponent - intDigits;
            value.exponent = intDigits;
            roundDecimal(value, m.fracPlaceholders);
            // Rounding carried into a new digit, as when 9.999 becomes 10.00. The point moves back
            // and the exponent takes the step, so the result is "1.00E+01" and not "10.00E+00".
            if (value.exponent > intDigits) {
                value.exponent -= 1;
                exponentValue += 1;
            }
        }
    } else {
        roundDecimal(value, m.fracPlaceholders);
    }

    // The digits of the integer part actually shown.
    const int significant = integerDigitCount(value);
    int shownInt = significant;
    // Zeros are forced from the first "0" rightwards, even where "#" follows: "0000" shows 12 as
    // "0012". Without any "0", a value below one has no integer digits, so "#.##" shows 0.5
    // without a leading zero.
    if (m.firstIntZero >= 0)
        shownInt = qMax(shownInt, m.intPlaceholders - m.firstIntZero);
    // Fraction digits shown: every "0" place, and "#" places up to the last non-zero digit.
    int shownFrac = m.lastFracZero;
    for (int p = m.fracPlaceholders; p > shownFrac; --p) {
        if (digitAt(value, -p) != '0') {
            shownFrac = p;
            break;
        }
    }

    QString out;
    // Tested after rounding, so -0.4 in the mask "0" gives "0" and not "-0". The sign goes in
    // front of the section's leading text too.
    if (withSign && !value.digits.isEmpty() && value.negative)
        out.append(QLatin1Char('-'));

    auto appendIntDigit = [&](int position) {
        out.append(QLatin1Char(digitAt(value, position)));
        // Position 3 is the thousands digit, so the separator follows the digits at positions 3, 6
        // and so on, padding zeros included, and never the units.
        if (m.grouping && position > 0 && position % 3 == 0)
            out.append(fs.thousandSeparator);
    };

    int intIndex = 0; // placeholder index from the left in the integer part
    int fracIndex = 0;
    bool afterPoint = false;
    bool inExponent = false;
    QChar quote;
    bool inside = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (quoteStep(c, quote, inside)) {
            if (inside)
                out.append(c);
            continue;
        }
        if (inExponent) {
            if (c == QLatin1Char('0') || c == QLatin1Char('#'))
                continue; // the exponent digits were written at the "E"
            out.append(c);
            continue;
        }
        if (!afterPoint && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            // Position of this placeholder counted from the point.
            const int position = m.intPlaceholders - 1 - intIndex;
            // In "0-00" the first placeholder has position 2. For 1234 the digit at position 3 is
            // written ahead of it, which gives "12-34" and loses no leading digit.
            if (intIndex == 0) {
                // Extra digits that have no placeholder of their own go in front of the first one.
                for (int p = shownInt - 1; p > position; --p)
                    appendIntDigit(p);
            }
            if (position < shownInt)
                appendIntDigit(position);
            ++intIndex;
            continue;
        }
        if (afterPoint && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            ++fracIndex;
            if (fracIndex <= shownFrac)
                out.append(QLatin1Char(digitAt(value, -fracIndex)));
            continue;
        }
        if (c == QLatin1Char('.')) {
            if (!afterPoint && m.intPlaceholders == 0) {
                // No integer placeholders: the integer digits still belong in front of the point.
                for (int p = shownInt - 1; p >= 0; --p)
                    appendIntDigit(p);
            }
            // The separator appears only when a fraction digit follows: "0.##" shows 3 as "3".
            if (!afterPoint && shownFrac > 0)
                out.append(fs.decimalSeparator);
            afterPoint = true;
            continue;
        }
        if (c == QLatin1Char(','))
            continue;
        if (isExponentAt(section, i)) {
            out.append(QLatin1Char('E'));
            if (exponentValue < 0)
                out.append(QLatin1Char('-'));
            else if (m.expPlus)
                out.append(QLatin1Char('+'));
            // The width only pads: an exponent with more digits than the mask has zeros is written
            // in full.
            out.append(
                QString::number(std::abs(exponentValue)).rightJustified(m.expDigits, QLatin1Char('0')));
            inExponent = true;
            ++i;
            continue;
        }
        out.append(c);
    }
    return out;
}

// The form used for an empty mask: up to 15 significant digits and no grouping.
QString formatGeneral(double value, const FormatSettings& fs)
{
    Decimal d = toDecimal(value);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out.append(QLatin1Char('-'));
    // The switch to exponent form: 0.0001 has exponent -3 and is written out, while 0.00001
    // becomes "1E-5". Fifteen integer digits are written out, while 1e15, with sixteen, becomes
    // "1E15".
    if (d.exponent > 15 || d.exponent < -3) {
        out.append(QLatin1Char(d.digits.at(0)));
        if (d.digits.size() > 1) {
            out.append(fs.decimalSeparator);
            out.append(QString::fromLatin1(d.digits.mid(1)));
        }
        out.append(QLatin1Char('E'));
        out.append(QString::number(d.exponent - 1));
        return out;
    }
    const int intDigits = integerDigitCount(d);
    if (intDigits == 0)
        out.append(QLatin1Char('0'));
    for (int p = intDigits - 1; p >= 0; --p)
        out.append(QLatin1Char(digitAt(d, p)));
    // Digits left after the point: 0.05 has one digit and exponent -1, so 2 places. For 1200, with
    // digits "12" and exponent 4, this is negative and no fraction is written.
    const int fracDigits = int(d.digits.size()) - d.exponent;
    if (fracDigits > 0) {
        out.append(fs.decimalSeparator);
        for (int p = 1; p <= fracDigits; ++p)
            out.append(QLatin1Char(digitAt(d, -p)));
    }
    return out;
}

} // namespace

// Hands out the one settings object by reference, so a change through it affects every later call
// that names no settings of its own. Nothing here locks it, so change it only while no other
// thread is formatting.
FormatSettings& CurrentFormatSettings()
{
    static FormatSettings settings;
    return settings;
}

// Writes a "." whatever the settings say and pads the fraction with zeros, without grouping. The
// number of decimals is held to 0 to 30. A value that rounds to zero loses its minus: -0.004 with
// two decimals gives "0.00".
QString FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = qBound(0, decimals, 30);
    Decimal d = toDecimal(value);
    roundDecimal(d, decimals);
    QString out;
    if (d.negative && !d.digits.isEmpty())
        out.append(QLatin1Char('-'));
    const int intDigits = integerDigitCount(d);
    if (intDigits == 0)
        out.append(QLatin1Char('0'));
    for (int p = intDigits - 1; p >= 0; --p)
        out.append(QLatin1Char(digitAt(d, p)));
    if (decimals > 0) {
        out.append(QLatin1Char('.'));
        for (int p = 1; p <= decimals; ++p)
            out.append(QLatin1Char(digitAt(d, -p)));
    }
    return out;
}

QString FormatFloat(const QString& mask, double value)
{
    return FormatFloat(mask, value, CurrentFormatSettings());
}

// The sections stand for positive, negative and zero values. With "0.00;(0.00);-", -5 gives
// "(5.00)" and 0 gives "-". A missing or empty second or third section falls back to the first,
// which then writes the minus itself. A positive value that merely rounds to zero stays in the
// first section.
QString FormatFloat(const QString& mask, double value, const FormatSettings& settings)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (mask.isEmpty())
        return formatGeneral(value, settings);
    const QStringList sections = splitSections(mask);
    const Decimal d = toDecimal(value);
    const bool isZero = d.digits.isEmpty();
    if (sections.size() >= 3 && isZero && !sections.at(2).isEmpty())
        return formatSection(sections.at(2), d, false, settings);
    if (sections.size() >= 2 && d.negative && !isZero && !sections.at(1).isEmpty()) {
        // The negative section shows the value without its sign, unless it rounds to zero.
        Decimal check = d;
        roundDecimal(check, analyse(sections.at(1)).fracPlaceholders);
        // A scientific section scales the value before rounding, so a non-zero value always keeps
        // a digit there and the test by fixed places does not apply.
        if (!check.digits.isEmpty() || analyse(sections.at(1)).scientific)
            return formatSection(sections.at(1), d, false, settings);
        if (sections.size() >= 3 && !sections.at(2).isEmpty())
            return formatSection(sections.at(2), Decimal(), false, settings);
        // Passes a plain zero rather than d: with "0.000;(0.0)", -0.04 rounds to zero in the
        // second section, and the first, having more places, would otherwise show 0.040 without
        // its sign.
        return formatSection(sections.at(0), Decimal(), false, settings);
    }
    return formatSection(sections.at(0), d, true, settings);
}

// A month outside 1 to 12 gives an empty string, so an invalid date, whose month is 0, reads no
// array element. The other name functions guard their index in the same way.
QString GermanMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(monthNames[month - 1]) : QString();
}

QString GermanMonthShortName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(monthShortNames[month - 1]) : QString();
}

QString GermanDayName(int dayMonFirst)
{
    return dayMonFirst >= 1 && dayMonFirst <= 7 ? QString::fromUtf8(dayNames[dayMonFirst - 1]) : QString();
}

QString GermanDayShortName(int dayMonFirst)
{
    return dayMonFirst >= 1 && dayMonFirst <= 7 ? QString::fromUtf8(dayShortNames[dayMonFirst - 1])
                                                : QString();
}

namespace
{

QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// A day or a month by the count of its letters: 1 or 2 digits, then its short or long name.
QString numberOrName(
    qsizetype count, int number, int nameIndex, QString (*shortName)(int), QString (*longName)(int))
{
    if (count == 1)
        return QString::number(number);
    if (count == 2)
        return two(number);
    // The name has an index of its own because a day's number is the day of the month while its
    // name follows the weekday.
    return count == 3 ? shortName(nameIndex) : longName(nameIndex);
}

// Appends the mask to out, one run of equal letters at a time. FormatDateTime starts at depth 0,
// and each nested format adds one; at depth 2 the letters that would expand another format write
// nothing, which ends the recursion when a format in the settings refers to itself.
void formatDateTimeInto(QString& out, const QString& mask, const QDate& date, const QTime& time,
    const FormatSettings& fs, int depth)
{
    const qsizetype n = mask.size();
    QChar lastLetter;
    for (qsizetype i = 0; i < n;) {
        const QChar c = mask.at(i);
        const QChar u = c.toUpper();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            // An opening quote without a partner takes the rest of the mask as text; i then passes
            // n and the loop ends.
            const qsizetype stop = end < 0 ? n : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            out += fs.dateSeparator;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += fs.timeSeparator;
            ++i;
            continue;
        }
        if (u == QLatin1Char('A')) {
            auto at = [&](const char* word) {
                return mask.mid(i, qsizetype(strlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive)
                    == 0;
            };
            const bool pm = time.hour() >= 12;
            if (at("am/pm")) {
                out += pm ? QStringLiteral("pm") : QStringLiteral("am");
                i += 5;
            } else if (at("a/p")) {
                out += pm ? QStringLiteral("p") : QStringLiteral("a");
                i += 3;
            } else if (at("ampm")) {
                // This marker writes no text, but it still switches the hours to twelve-hour
                // counting below.
                i += 4;
            } else {
                out += c;
                ++i;
            }
            lastLetter = u;
            continue;
        }
        // Digits, punctuation and letters beyond Z are copied and leave lastLetter alone, which is
        // why the ":" in "hh:mm" does not hide the hour from the "mm".
        if (!u.isLetter() || u.unicode() > 'Z') {
            out += c;
            ++i;
            continue;
        }
        qsizetype count = 1;
        while (i + count < n && mask.at(i + count).toUpper() == u)
            ++count;
        QChar token = u;
        // "M" means minutes only when the last letter run was hours: in "dd.mm.yyyy hh:mm" the
        // first "mm" is the month and the second the minute. As lastLetter then becomes N, a
        // further "mm" is a month again.
        if (token == QLatin1Char('M') && lastLetter == QLatin1Char('H'))
            token = QLatin1Char('N');
        // Looks through the whole mask, since the marker usually stands after the hours it
        // affects. A nested format is searched on its own and does not take over the marker of the
        // outer mask.
        const bool twelveHour = mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
            || mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
            || mask.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
        switch (token.unicode()) {
        case 'D':
            if (count <= 4)
                out += numberOrName(count, date.day(), date.dayOfWeek(), GermanDayShortName, GermanDayName);
            else if (depth < 2)
                formatDateTimeInto(
                    out, count == 5 ? fs.shortDateFormat : fs.longDateFormat, date, time, fs, depth + 1);
            break;
        case 'M':
            out += numberOrName(count, date.month(), date.month(), GermanMonthShortName, GermanMonthName);
            break;
        case 'N':
            out += count == 1 ? QString::number(time.minute()) : two(time.minute());
            break;
        case 'Y':
            if (count <= 2)
                out += two(date.year() % 100);
            else
                out += QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'H': {
            int h = time.hour();
            if (twelveHour) {
                // Midnight and noon both leave 0 and are shown as 12: 0:30 is 12:30 and 15:04 is
                // 3:04.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += count == 1 ? QString::number(h) : two(h);
            break;
        }
        case 'S':
            out += count == 1 ? QString::number(time.second()) : two(time.second());
            break;
        case 'Z':
            out += count < 3 ? QString::number(time.msec())
                             : QString::number(time.msec()).rightJustified(3, QLatin1Char('0'));
            break;
        case 'T':
            if (depth < 2)
                formatDateTimeInto(
                    out, count == 1 ? fs.shortTimeFormat : fs.longTimeFormat, date, time, fs, depth + 1);
            break;
        case 'C':
            if (depth < 2) {
                formatDateTimeInto(out, fs.shortDateFormat, date, time, fs, depth + 1);
                // At exactly midnight only the date is written, so a plain QDate, which is passed
                // on with 0:00, shows no time.
                if (time.msecsSinceStartOfDay() != 0) {
                    out += QLatin1Char(' ');
                    formatDateTimeInto(out, fs.longTimeFormat, date, time, fs, depth + 1);
                }
            }
            break;
        default:
            out += mask.mid(i, count);
            break;
        }
        lastLetter = token;
        i += count;
    }
}

} // namespace

// An empty mask gives empty text here, unlike FormatFloat, which falls back to a general form.
QString FormatDateTime(const QString& mask, const QDate& date, const QTime& time)
{
    QString out;
    formatDateTimeInto(out, mask, date, time, CurrentFormatSettings(), 0);
    return out;
}

// Takes the date and time as the value itself holds them, without converting zones, so a value
// WallClockDateTime put under a fixed offset still shows its stored wall clock.
QString FormatDateTime(const QString& mask, const QDateTime& value)
{
    return FormatDateTime(mask, value.date(), value.time());
}

QString FormatDateTime(const QString& mask, const QDate& value)
{
    return FormatDateTime(mask, value, QTime(0, 0));
}

QString FormatDateTime(const QString& mask, const QTime& value)
{
    // Time-only values sit on the day the old date values count from.
    return FormatDateTime(mask, QDate(1899, 12, 30), value);
}
