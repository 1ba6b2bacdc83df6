/*
 * Turns numbers and date-times into German display text by walking a format string character by
 * character. FormatFloat cuts the format into sections at the semicolons, picks one by the sign of
 * the value and lets formatSection build the digits without a sign. FormatDateTime is independent
 * of these two and reads runs of equal letters as date or time parts. No state is kept between
 * calls.
 */
#include "platform/db/DisplayFormat.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace
{

// Quotes stay in the pieces, since formatSection has to see them again; a semicolon inside quotes
// does not split. The result has at least one entry, even for an empty format, so sections[0]
// exists.
QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

// Scans the section once to collect literal text and digit counts, then builds the number from
// them, ignoring the sign of the value. For 1234.5, the section #,##0.00 gives minInt 1, minDec 2,
// maxDec 2 and the text 1.234,50.
QString formatSection(const QString& section, double value)
{
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool thousands = false;
    bool seenDigit = false;
    bool seenPoint = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!suffix.isEmpty() && !seenPoint) {
                // Text between digit places: keep it behind the number.
            }
            seenDigit = true;
            // Places after the point raise maxDec; a 0 there also lifts minDec to its own
            // position, so 0.0#0 keeps three decimals.
            if (seenPoint) {
                ++maxDec;
                if (c == QLatin1Char('0'))
                    minDec = maxDec;
            } else if (c == QLatin1Char('0')) {
                ++minInt;
            }
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            // A point counts as a digit place, so later literals go behind the number.
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !seenPoint) {
            thousands = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    // A section without digit places is pure text, for example a word shown for zero.
    if (!seenDigit)
        return prefix + suffix;
    // Round half away from zero at the last decimal place.
    const double scale = std::pow(10.0, maxDec);
    // Rounding the absolute value makes 2.5 with format 0 give 3, and -2.5 give -3 once
    // FormatFloat adds the sign.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', maxDec);
    QString intPart = digits;
    QString decPart;
    const int point = int(digits.indexOf(QLatin1Char('.')));
    if (point >= 0) {
        intPart = digits.left(point);
        decPart = digits.mid(point + 1);
    }
    // Only zeros beyond minDec are dropped: 0.5 with #.## goes from 50 to 5, and the lone 0 before
    // the point is cleared below, which leaves ,5.
    while (decPart.size() > minDec && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend(QLatin1Char('0'));
    if (thousands && intPart.size() > 3) {
        QString grouped;
        int n = 0;
        for (int i = int(intPart.size()) - 1; i >= 0; --i) {
            grouped.prepend(intPart[i]);
            // The i > 0 test keeps a point from leading the number: 123456 becomes 123.456.
            if (++n % 3 == 0 && i > 0)
                grouped.prepend(QLatin1Char('.'));
        }
        intPart = grouped;
    }
    QString number = intPart;
    if (!decPart.isEmpty())
        number += QLatin1Char(',') + decPart;
    return prefix + number + suffix;
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    const QStringList sections = splitSections(format);
    // An empty zero or negative section falls through to the first one.
    if (value == 0.0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(sections[2], value);
    // The minus is left to the section itself: -5 with 0;(0) gives (5).
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(sections[1], value);
    QString text = formatSection(sections[0], value);
    // A negative value that still shows a digit other than 0 gets its sign.
    if (value < 0) {
        // -0.001 with 0.00 has been rounded to 0,00 and so stays without a minus.
        bool nonZero = false;
        for (const QChar c : text)
            nonZero = nonZero || (c.isDigit() && c != QLatin1Char('0'));
        if (nonZero)
            text.prepend(QLatin1Char('-'));
    }
    return text;
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // True while the last part was an hour, which makes m or mm mean minutes: hh:mm gives minutes,
    // dd.mm the month. Colons, spaces and quoted text leave it set, other literals clear it.
    bool lastWasHour = false;
    const QString f = format;
    int i = 0;
    // Counts equal letters from i on, ignoring case, without moving i; the branches below add n
    // themselves.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        return n;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    while (i < f.size()) {
        const QChar c = f[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Without a closing quote the rest of the format is taken as text, since mid with -1
            // runs to the end.
            const int end = int(f.indexOf(c, i + 1));
            out += f.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(f.size()) : end + 1;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const int n = run(lc);
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += QString::number(d.day()).rightJustified(2, QLatin1Char('0'));
            else if (n == 3)
                out += german.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += german.dayName(d.dayOfWeek(), QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            const int n = run(lc);
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute())
                              : QString::number(t.minute()).rightJustified(2, QLatin1Char('0'));
            } else if (n == 1) {
                out += QString::number(d.month());
            } else if (n == 2) {
                out += QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
            } else if (n == 3) {
                out += german.monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += german.monthName(d.month(), QLocale::LongFormat);
            }
            i += n;
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            const int n = run(lc);
            // 2005 gives 05 for y or yy and the full year for three or more letters.
            out += n <= 2 ? QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'))
                          : QString::number(d.year());
            i += n;
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            const int n = run(lc);
            out += n == 1 ? QString::number(t.hour())
                          : QString::number(t.hour()).rightJustified(2, QLatin1Char('0'));
            i += n;
            lastWasHour = true;
        } else if (lc == QLatin1Char('n')) {
            const int n = run(lc);
            out += n == 1 ? QString::number(t.minute())
                          : QString::number(t.minute()).rightJustified(2, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
        } else if (lc == QLatin1Char('s')) {
            const int n = run(lc);
            out += n == 1 ? QString::number(t.second())
                          : QString::number(t.second()).rightJustified(2, QLatin1Char('0'));
            i += n;
            lastWasHour = false;
        } else if (lc == QLatin1Char('z')) {
            const int n = run(lc);
            out += n == 1 ? QString::number(t.msec())
                          : QString::number(t.msec()).rightJustified(3, QLatin1Char('0'));
            i += n;
        } else if (c == QLatin1Char('/')) {
            out += QLatin1Char('.');
            ++i;
        } else {
            out += c;
            if (c != QLatin1Char(':') && c != QLatin1Char(' '))
                lastWasHour = false;
            ++i;
        }
    }
    return out;
}
