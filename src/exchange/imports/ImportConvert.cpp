/*
 * Converts the texts of an import file to values for database fields. ImportFieldValue chooses the
 * reading by field type and hands numbers, dates and times to the functions above it. An
 * unreadable number becomes 0 and is stored, but an unreadable date or time gives an invalid
 * QVariant, so nothing is stored.
 */
#include "exchange/imports/ImportConvert.h"

#include "core/base/Common.h"
#include "core/base/GermanFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace
{

// Halves are rounded away from zero: "2,5" gives 3 and "-2,5" gives -3. The clamp keeps the value
// inside what llround can return.
qint64 RoundedImportNumber(const QString& text)
{
    const double value = ImportNumber(text);
    // Far beyond any field's range, the low bits of a clamped value are as good as any.
    return std::llround(std::clamp(value, -9.0e15, 9.0e15));
}

// Day, month and year of an import date; the year corrected as the old files wrote it.
QVariant ImportDate(const QString& text)
{
    QString part = text;
    if (const qsizetype blank = part.indexOf(QLatin1Char(' ')); blank >= 0)
        part.truncate(blank);
    int day = 0;
    int month = 0;
    int year = 0;
    // Without points the digits count by position: "150324" is day 15, month 3 and year 24, which
    // the correction below makes 2024. A year of 45 becomes 1945.
    if (!part.contains(QLatin1Char('.'))) {
        day = StrToIntZero(part.mid(0, 2));
        month = StrToIntZero(part.mid(2, 2));
        year = StrToIntZero(part.mid(4));
    } else {
        const QStringList parts = part.split(QLatin1Char('.'));
        day = StrToIntZero(parts.value(0));
        month = StrToIntZero(parts.value(1));
        year = StrToIntZero(parts.value(2));
        if (year < 1000)
            year = 0; // a separated short year is not widened
    }
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    else if (year >= 100 && year <= 1898)
        year = 1899;
    // Impossible dates such as 31.02. are dropped here, and so is everything up to 30.12.1899. A
    // year raised to 1899 above therefore passes only with 31.12.
    const QDate date(year, month, day);
    if (!date.isValid() || date <= QDate(1899, 12, 30))
        return {};
    return date;
}

QVariant ImportTime(const QString& text)
{
    QString part = text;
    const qsizetype blank = part.indexOf(QLatin1Char(' '));
    // From "15.03.2024 08:30" only "08:30" is read. A blank at the very end cuts nothing, since no
    // time follows it.
    if (blank >= 0 && blank < part.size() - 1)
        part = part.mid(blank + 1);
    const std::optional<QTime> time = ParseGermanTime(part);
    // Midnight counts as no time here, whereas ImportDateTime accepts it together with a date.
    if (!time || *time == QTime(0, 0))
        return {};
    return *time;
}

QVariant ImportDateTime(const QString& text)
{
    const QString t = TrimText(text);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    // The date goes through the general German parser, without the year correction of ImportDate.
    const std::optional<QDate> date = ParseGermanDate(blank < 0 ? t : t.left(blank));
    if (!date)
        return {};
    QTime time(0, 0);
    if (blank >= 0) {
        const std::optional<QTime> parsed = ParseGermanTime(t.mid(blank + 1));
        // A time that is present but unreadable discards the date too; only a missing time means
        // midnight.
        if (!parsed)
            return {};
        time = *parsed;
    }
    const QDateTime value(*date, time);
    if (value <= QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        return {};
    return value;
}

} // namespace

double ImportNumber(const QString& text)
{
    // Most numbers of a file are plain whole numbers: read without the general conversion.
    const qsizetype n = text.size();
    // Up to 15 digits neither overflow the qint64 nor lose precision in a double, which is exact
    // up to 2^53, about 9.007e15.
    if (n > 0 && n <= 15) {
        qint64 whole = 0;
        qsizetype i = text.at(0) == QLatin1Char('-') ? 1 : 0;
        const bool negative = i == 1;
        for (; i < n; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                break;
            whole = whole * 10 + (c - u'0');
        }
        // A lone "-" or any other character leaves the short way and is read below.
        if (i == n && n > (negative ? 1 : 0))
            return double(negative ? -whole : whole);
    }
    QString t = TrimText(text);
    // The points must go before the comma becomes one: "1.234,50" turns into "1234,50", then
    // "1234.50". A second comma stays and makes the conversion fail.
    t.remove(QLatin1Char('.'));
    if (const qsizetype comma = t.indexOf(QLatin1Char(',')); comma >= 0)
        t[comma] = QLatin1Char('.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QVariant ImportFieldValue(TFieldType type, const QString& text)
{
    // Besides storing nothing, this guarantees the first character that the ftBoolean case reads.
    if (text.isEmpty())
        return {};
    switch (type) {
    case ftString:
    case ftMemo:
        return text;
    case ftFmtMemo: {
        QString t = text;
        return t.replace(QStringLiteral("***"), QStringLiteral("\n"));
    }
    case ftSmallint:
        // Only the low 16 bits, read without sign: 70000 becomes 4464.
        return qlonglong(RoundedImportNumber(text) & 0xFFFF);
    case ftInteger:
        return qlonglong(RoundedImportNumber(text));
    case ftFloat:
    case ftCurrency:
        return ImportNumber(text);
    case ftBoolean: {
        const QChar first = text.at(0).toUpper();
        // Only the first character decides: "Nein", "false" and "0" are false, and everything else
        // is true, even a text with a leading blank.
        return !(first == QLatin1Char('0') || first == QLatin1Char('F') || first == QLatin1Char('N'));
    }
    case ftDate:
        return ImportDate(text);
    case ftTime:
        return ImportTime(text);
    case ftDateTime:
        return ImportDateTime(text);
    default:
        return {};
    }
}
