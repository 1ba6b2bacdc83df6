/*
 * Converts values between what a caller hands in, what a field holds and what the table stores,
 * and also makes display text and orders stored values. Input goes through ToFieldValue, which
 * parses and checks it and throws EDatabaseError for what does not fit; ToStored then writes the
 * result without checking it again. On the way back FromStored rebuilds the field's value, which
 * FieldValueText turns into German text. A null value comes out of the conversions as an invalid
 * QVariant. The parsers for German numbers, dates and times report failure by their result and
 * leave the throwing to their callers.
 */
#include "platform/db/values/StoredValue.h"

#include "platform/db/store/GermanCollation.h"
#include "platform/db/values/DateSerial.h"
#include "platform/db/values/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{

// "dd.MM.yyyy": a grid formats a date per row and column, and QDate::toString reads its format
// anew each time.
QString GermanDateText(const QDate& date)
{
    // The digits below have room for exactly four year places, so other years and invalid dates
    // are left to Qt.
    const int year = date.year();
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    const auto two = [](char16_t* at, int n) {
        at[0] = char16_t(u'0' + n / 10);
        at[1] = char16_t(u'0' + n % 10);
    };
    // The ten characters start out uninitialised, so the writes below must cover every one: day at
    // 0, month at 3, year at 6 and the dots at 2 and 5.
    QString text(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    two(out, date.day());
    out[2] = u'.';
    two(out + 3, date.month());
    out[5] = u'.';
    // The year goes out in two pairs: 2024 becomes 20 and 24.
    two(out + 6, year / 100);
    two(out + 8, year % 100);
    return text;
}

int typeOf(const QVariant& v)
{
    return v.typeId();
}

bool isIntegerVariant(const QVariant& v)
{
    // Bool is not counted as an integer, so callers that accept one handle it on their own.
    switch (typeOf(v)) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatVariant(const QVariant& v)
{
    return typeOf(v) == QMetaType::Double || typeOf(v) == QMetaType::Float;
}

// What a field of the type takes, asked for as a user would be asked.
QString valueAskedFor(TFieldType type)
{
    switch (type) {
    case ftBoolean:
        return QStringLiteral("Bitte geben Sie Ja oder Nein ein.");
    case ftDate:
        return QStringLiteral("Bitte geben Sie ein Datum als TT.MM.JJJJ ein.");
    case ftTime:
        return QStringLiteral("Bitte geben Sie eine Uhrzeit als HH:MM ein.");
    case ftDateTime:
        return QStringLiteral("Bitte geben Sie Datum und Uhrzeit als TT.MM.JJJJ HH:MM ein.");
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return QStringLiteral("Bitte geben Sie eine ganze Zahl wie 1234 ein.");
    default:
        return QStringLiteral("Bitte geben Sie eine Zahl wie 1.234,50 ein.");
    }
}

[[noreturn]] void conversionError(const QString& text, TFieldType type)
{
    // Both texts go into one arg call, which fills the places in a single pass. A "%2" typed by
    // the user is therefore not taken for a placeholder.
    throw EDatabaseError(QStringLiteral("'%1' passt nicht in dieses Feld. %2").arg(text, valueAskedFor(type)),
        DbErrorCode::Conversion);
}

[[noreturn]] void rangeError(double value, const QString& field, qint64 min, qint64 max)
{
    throw EDatabaseError(
        QStringLiteral("%1 ist kein gültiger Wert für das Feld '%2'. Der erlaubte Bereich ist %3 bis %4")
            .arg(QString::number(value, 'g', 15), field)
            .arg(min)
            .arg(max),
        DbErrorCode::OutOfRange);
}

QString floatText(double v)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0,3. Numbers that
    // would come out with an exponent are written with ten decimals instead: 0.00001 gives
    // "0.0000100000" and, after the steps below, "0,00001".
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e')))
        s = QString::number(v, 'f', 10);
    // Zeros are cut only when there is a decimal point; otherwise 100 would shrink to 1.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

int parseDigits(QStringView s, int from, int count, bool& ok)
{
    // The caller must have checked that from + count lies within the text. The flag is only ever
    // cleared here, so one flag can serve several calls and be tested once at the end.
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const QChar c = s[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// 'YYYY-MM-DD' as stored; fast path without QDate::fromString.
QDate storedDate(QStringView s)
{
    // The length is tested first because the index reads depend on it. Text after the tenth
    // character is ignored, which lets a stored date with a time pass as well.
    if (s.size() < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return {};
    bool ok = true;
    const int y = parseDigits(s, 0, 4, ok);
    const int m = parseDigits(s, 5, 2, ok);
    const int d = parseDigits(s, 8, 2, ok);
    // Digits alone do not make a day: 2023-02-30 gives an invalid QDate, so callers still have to
    // ask isValid.
    return ok ? QDate(y, m, d) : QDate();
}

// 'HH:MM:SS.zzz' (seconds and milliseconds optional).
QTime storedTime(QStringView s)
{
    if (s.size() < 5 || s[2] != QLatin1Char(':'))
        return {};
    bool ok = true;
    const int h = parseDigits(s, 0, 2, ok);
    const int m = parseDigits(s, 3, 2, ok);
    int sec = 0;
    int ms = 0;
    // Parts that are absent stay zero: "14:05" is read as 14:05:00.000. Milliseconds are read only
    // when all three digits are there.
    if (s.size() >= 8 && s[5] == QLatin1Char(':'))
        sec = parseDigits(s, 6, 2, ok);
    if (s.size() >= 12 && s[8] == QLatin1Char('.'))
        ms = parseDigits(s, 9, 3, ok);
    return ok ? QTime(h, m, sec, ms) : QTime();
}

// Writes the number's last `width` digits at p.
void putDigits(char* p, int value, int width)
{
    // Fills from the right, so 7 with width 2 becomes "07". The value must not be negative, and no
    // terminating zero is written.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        p[i] = char('0' + value % 10);
}

// Every stamp of a post goes through here, so the texts are put together by hand: 'YYYY-MM-DD'
// (10 characters) at p, or false for a year of another width.
bool putDate(char* p, const QDate& d)
{
    int y = 0;
    int m = 0;
    int day = 0;
    d.getDate(&y, &m, &day);
    if (y < 0 || y > 9999)
        return false;
    putDigits(p, y, 4);
    p[4] = '-';
    putDigits(p + 5, m, 2);
    p[7] = '-';
    putDigits(p + 8, day, 2);
    return true;
}

// 'HH:MM:SS.zzz' (12 characters) at p, or false for an invalid time.
bool putTime(char* p, const QTime& t)
{
    if (!t.isValid())
        return false;
    // All parts come from one number: 14:05:09.250 is 50709250 ms, which gives 14 hours, 845 % 60
    // = 5 minutes, 50709 % 60 = 9 seconds and 250 ms.
    const int ms = t.msecsSinceStartOfDay();
    putDigits(p, ms / 3600000, 2);
    p[2] = ':';
    putDigits(p + 3, ms / 60000 % 60, 2);
    p[5] = ':';
    putDigits(p + 6, ms / 1000 % 60, 2);
    p[8] = '.';
    putDigits(p + 9, ms % 1000, 3);
    return true;
}

QString storedDateText(const QDate& d)
{
    char buf[24];
    // The length is passed because putDate leaves the buffer without a terminator. The snprintf
    // path for wider years ends its text itself.
    if (putDate(buf, d))
        return QString::fromLatin1(buf, 10);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(buf);
}

QString storedTimeText(const QTime& t)
{
    char buf[24];
    if (putTime(buf, t))
        return QString::fromLatin1(buf, 12);
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour(), t.minute(), t.second(), t.msec());
    return QString::fromLatin1(buf);
}

QString storedDateTimeText(const QDateTime& dt)
{
    char buf[24];
    // The date takes places 0 to 9, the blank place 10 and the time 11 to 22, 23 characters in
    // all. If either half cannot be written in its fixed width, the text is joined from the two
    // separate ones.
    if (putDate(buf, dt.date()) && putTime(buf + 11, dt.time())) {
        buf[10] = ' ';
        return QString::fromLatin1(buf, 23);
    }
    return storedDateText(dt.date()) + QLatin1Char(' ') + storedTimeText(dt.time());
}

// An integer column's value: an int, or, when the file holds more than 32 bits there, the whole
// number as qlonglong (a double beyond that stays a double). Never cut to 32 bits; Field's
// asInteger refuses what does not fit.
QVariant storedInteger(const QVariant& s)
{
    qint64 i = 0;
    if (typeOf(s) == QMetaType::Double) {
        // Rounds to the nearest whole number, so 41.9999 reads as 42. The range test has to come
        // before the cast, since casting a double outside qint64 is undefined.
        const double d = std::nearbyint(s.toDouble());
        // 2^63 is the first double above the qint64 range.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return s.toDouble();
        i = qint64(d);
    } else {
        i = VariantInteger(s);
    }
    // 42 comes back as an int, 3000000000 as a qlonglong.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return qlonglong(i);
    return int(i);
}

QDateTime toDateTime(const QVariant& value, const QString& fieldName)
{
    Q_UNUSED(fieldName)
    switch (typeOf(value)) {
    case QMetaType::QDateTime:
        return KeepWallClock(value.toDateTime());
    case QMetaType::QDate:
        return WallClockDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone is put on 30 December 1899, day zero of the OLE date numbering.
        return WallClockDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        const int blank = t.indexOf(QLatin1Char(' '));
        const int tee = t.indexOf(QLatin1Char('T'));
        // A blank wins over a 'T' as the separator: "05.03.2024 14:30" and "2024-03-05T14:30" both
        // split into a date and a time. Text with neither is a date alone and keeps midnight.
        const int split = blank >= 0 ? blank : tee;
        QDate d;
        QTime tm(0, 0);
        if (split < 0) {
            if (!ParseGermanDate(t, d))
                conversionError(t, ftDateTime);
        } else if (!ParseGermanDate(t.left(split), d) || !ParseTimeText(t.mid(split + 1).trimmed(), tm)) {
            conversionError(t, ftDateTime);
        }
        return WallClockDateTime(d, tm);
    }
    default:
        // Numbers are taken as serial dates; types not handled above, such as Bool, are refused.
        if (isIntegerVariant(value) || isFloatVariant(value))
            return SerialToDateTime(value.toDouble());
        conversionError(value.toString(), ftDateTime);
    }
}

} // namespace

bool IntegerLimits(TFieldType type, qint64& min, qint64& max)
{
    switch (type) {
    case ftSmallint:
        min = std::numeric_limits<qint16>::min();
        max = std::numeric_limits<qint16>::max();
        return true;
    case ftInteger:
    case ftAutoInc:
        min = std::numeric_limits<qint32>::min();
        max = std::numeric_limits<qint32>::max();
        return true;
    default:
        // The zeros only give the outputs a defined value; the result false says that the type has
        // no integer range.
        min = max = 0;
        return false;
    }
}

bool ParseGermanNumber(const QString& text, double& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

bool ParseGermanDate(const QString& text, QDate& date)
{
    const QString t = text.trimmed();
    // The stored form 'YYYY-MM-DD' is accepted too, recognised by the dash in fifth place.
    if (t.size() >= 10 && t[4] == QLatin1Char('-')) {
        date = storedDate(t);
        return date.isValid();
    }
    QStringList parts = t.split(QLatin1Char('.'));
    // "01.04." splits into three parts with an empty last one; dropping it leaves day and month.
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    bool okD = false, okM = false, okY = true;
    const int d = parts[0].toInt(&okD);
    const int m = parts[1].toInt(&okM);
    // Day and month alone ("01.04", as a day-and-month mask gives them) fall in the current year.
    int y = QDate::currentDate().year();
    if (parts.size() == 3) {
        y = parts[2].toInt(&okY);
        // One or two digits are placed in the current century, with no cut-off: during the 2000s
        // "24" means 2024 and "99" means 2099.
        if (okY && parts[2].size() <= 2)
            y += (QDate::currentDate().year() / 100) * 100;
    }
    if (!okD || !okM || !okY)
        return false;
    // The output is overwritten even when the day does not exist, as with "31.02.2024", so callers
    // must go by the result and not by the date.
    date = QDate(y, m, d);
    return date.isValid();
}

bool ParseTimeText(const QString& text, QTime& time)
{
    const QString t = text.trimmed();
    const QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    bool okH = false, okM = false, okS = true;
    const int h = parts[0].toInt(&okH);
    const int m = parts[1].toInt(&okM);
    int s = 0;
    int ms = 0;
    if (parts.size() == 3) {
        const QStringList sec = parts[2].split(QLatin1Char('.'));
        s = sec[0].toInt(&okS);
        // The fraction is padded on the right and cut to three digits: ".5" is 500 ms and ".1234"
        // is 123 ms.
        if (okS && sec.size() == 2)
            ms = sec[1].leftJustified(3, QLatin1Char('0')).left(3).toInt(&okS);
        else if (sec.size() > 2)
            okS = false;
    }
    if (!okH || !okM || !okS)
        return false;
    time = QTime(h, m, s, ms);
    return time.isValid();
}

// Chooses first by the field's type and then by the type of the input, so that a field ends up
// holding one kind of value: QString, int, double, bool, QDate, QTime, QDateTime or QByteArray.
// Blank text for a number, yes/no, date or time field means null, not a conversion error.
QVariant ToFieldValue(TFieldType type, int size, const QVariant& value, const QString& fieldName)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: {
        QString s;
        // QVariant's own text would be "true" for a Bool and an ISO form for a date, so these
        // types are formatted here. The double 1234.5 becomes "1234,5".
        switch (typeOf(value)) {
        case QMetaType::QString:
            s = value.toString();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            s = floatText(value.toDouble());
            break;
        case QMetaType::QDate:
            s = GermanDateText(value.toDate());
            break;
        case QMetaType::QTime:
            s = value.toTime().toString(QStringLiteral("HH:mm:ss"));
            break;
        case QMetaType::QDateTime:
            s = value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            break;
        case QMetaType::Bool:
            s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case QMetaType::QByteArray:
            s = QString::fromUtf8(value.toByteArray());
            break;
        default:
            s = value.toString();
        }
        // Text that is too long is cut without an error: with size 5, "Garten" becomes "Garte".
        // Memos and a size of 0 have no limit.
        if (type == ftString && size > 0 && s.size() > size)
            s.truncate(size);
        // Empty text becomes null, so a text field does not tell the two apart. Blanks are not
        // trimmed and count as content.
        if (s.isEmpty())
            return {};
        return s;
    }
    case ftSmallint:
    case ftInteger:
    case ftAutoInc: {
        qint64 min = 0, max = 0;
        IntegerLimits(type, min, max);
        // The number is kept twice: i is what gets stored, d is what rangeError shows.
        double d = 0;
        qint64 i = 0;
        if (isIntegerVariant(value)) {
            i = VariantInteger(value);
            d = double(i);
        } else if (typeOf(value) == QMetaType::Bool) {
            i = value.toBool() ? 1 : 0;
            d = double(i);
        } else if (isFloatVariant(value)) {
            // With the usual rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5
            // gives 4.
            d = std::nearbyint(value.toDouble());
            if (!std::isfinite(d))
                rangeError(value.toDouble(), fieldName, min, max);
            // Tested on the double, before the cast to qint64, which would be undefined for a
            // value such as 1e30.
            if (d < double(min) || d > double(max))
                rangeError(d, fieldName, min, max);
            i = qint64(d);
        } else if (typeOf(value) == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return {};
            bool ok = false;
            // The whole text must be an integer, so "12,0" is a conversion error. "99999" parses
            // but then fails the range test for an ftSmallint, which ends at 32767.
            i = t.toLongLong(&ok);
            if (!ok)
                conversionError(value.toString(), type);
            d = double(i);
        } else {
            conversionError(value.toString(), type);
        }
        // Covers integers, Bool and text; past this point the narrowing to int loses nothing.
        if (i < min || i > max)
            rangeError(d, fieldName, min, max);
        return int(i);
    }
    case ftFloat:
    case ftCurrency: {
        if (isFloatVariant(value))
            return VariantFloat(value);
        if (isIntegerVariant(value))
            return value.toDouble();
        switch (typeOf(value)) {
        case QMetaType::Bool:
            return value.toBool() ? 1.0 : 0.0;
        case QMetaType::QString: {
            if (value.toString().trimmed().isEmpty())
                return {};
            double d = 0;
            if (!ParseGermanNumber(value.toString(), d))
                conversionError(value.toString(), type);
            return d;
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
            // Dates and times become their serial number, the reverse of how toDateTime reads
            // numbers.
            return DateTimeToSerial(toDateTime(value, fieldName));
        default:
            conversionError(value.toString(), type);
        }
    }
    case ftBoolean: {
        if (typeOf(value) == QMetaType::Bool)
            return value.toBool();
        if (isIntegerVariant(value) || isFloatVariant(value))
            return value.toDouble() != 0.0;
        const QString t = value.toString().trimmed().toLower();
        if (t.isEmpty())
            return {};
        // Compared with trimmed lower-case text, so " Ja" counts as true. A word in neither list
        // is refused rather than taken as false.
        static const QStringList yes = {"true", "t", "ja", "j", "yes", "y", "wahr", "1"};
        static const QStringList no = {"false", "f", "nein", "n", "no", "falsch", "0"};
        if (yes.contains(t))
            return true;
        if (no.contains(t))
            return false;
        conversionError(value.toString(), type);
    }
    case ftDate: {
        if (typeOf(value) == QMetaType::QString) {
            if (value.toString().trimmed().isEmpty())
                return {};
            QDate d;
            if (!ParseGermanDate(value.toString(), d))
                conversionError(value.toString(), type);
            return d;
        }
        // A day is a day whatever the clocks do at its midnight.
        if (typeOf(value) == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        // Date-times and serial numbers keep their day and lose the time.
        const QDate d = toDateTime(value, fieldName).date();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ftTime: {
        if (typeOf(value) == QMetaType::QTime)
            return value.toTime().isValid() ? value : QVariant();
        if (typeOf(value) == QMetaType::QString) {
            if (value.toString().trimmed().isEmpty())
                return {};
            QTime t;
            if (!ParseTimeText(value.toString(), t))
                conversionError(value.toString(), type);
            return t;
        }
        // Here the day is dropped and only the time of a date-time or serial number stays.
        return toDateTime(value, fieldName).time();
    }
    case ftDateTime: {
        // Blank text has to be caught here, because toDateTime would throw for it.
        if (typeOf(value) == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        const QDateTime dt = toDateTime(value, fieldName);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case ftGraphic: {
        QByteArray b = typeOf(value) == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
        if (b.isEmpty())
            return {};
        return b;
    }
    case ftUnknown:
        break;
    }
    // With an unknown type there is nothing to check against, so the value passes unchanged.
    return value;
}

// Expects a value as ToFieldValue returns it: there is no range test and no error for a wrong type
// here.
QVariant ToStored(TFieldType type, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
        return v.toString();
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        // Integers of every width, and booleans below, are stored as one 64-bit type;
        // storedInteger narrows them again on reading.
        return qlonglong(VariantInteger(v));
    case ftFloat:
    case ftCurrency:
        return VariantFloat(v);
    case ftBoolean:
        return qlonglong(v.toBool() ? 1 : 0);
    case ftDate:
        // With fixed widths and the year first, character order is also date order for years of
        // four digits.
        return storedDateText(v.toDate());
    case ftTime:
        return storedTimeText(v.toTime());
    case ftDateTime:
        return storedDateTimeText(v.toDateTime());
    case ftGraphic:
        return v.toByteArray();
    case ftUnknown:
        break;
    }
    return v;
}

// More lenient than ToFieldValue: a stored date, time or floating-point text that cannot be read
// becomes null instead of throwing, so one odd value does not stop the reading of a row.
QVariant FromStored(TFieldType type, const QVariant& s)
{
    if (s.isNull() || !s.isValid())
        return {};
    switch (type) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
        if (typeOf(s) == QMetaType::QString)
            return s;
        // A number found in a text column gets the same decimal comma as one entered by a caller.
        if (typeOf(s) == QMetaType::Double)
            return floatText(s.toDouble());
        return s.toString();
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return storedInteger(s);
    case ftFloat:
    case ftCurrency:
        if (typeOf(s) == QMetaType::QString) {
            double d = 0;
            return ParseGermanNumber(s.toString(), d) ? QVariant(d) : QVariant();
        }
        return VariantFloat(s);
    case ftBoolean:
        // Only these three texts mean true; other text reads as false, not as null.
        if (typeOf(s) == QMetaType::QString) {
            const QString t = s.toString().toLower();
            return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("t");
        }
        return s.toDouble() != 0.0;
    case ftDate: {
        // A date column may also hold a serial number instead of text; the time and date-time
        // cases below do the same.
        if (typeOf(s) != QMetaType::QString)
            return SerialToDateTime(s.toDouble()).date();
        const QDate d = storedDate(s.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ftTime: {
        if (typeOf(s) != QMetaType::QString)
            return SerialToDateTime(s.toDouble()).time();
        const QTime t = storedTime(s.toString());
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case ftDateTime: {
        if (typeOf(s) != QMetaType::QString)
            return SerialToDateTime(s.toDouble());
        const QString text = s.toString();
        const QDate d = storedDate(text);
        if (!d.isValid())
            return {};
        // The time starts at place 11, after ten characters of date and a separator that is not
        // checked. If it is missing or unreadable, the date is kept with midnight.
        const QTime t = text.size() > 11 ? storedTime(QStringView(text).mid(11)) : QTime(0, 0);
        return WallClockDateTime(d, t.isValid() ? t : QTime(0, 0));
    }
    case ftGraphic:
        return s.toByteArray();
    case ftUnknown:
        break;
    }
    return s;
}

QString FieldValueText(TFieldType type, const QVariant& v, const QString& displayValues)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (type) {
    case ftFloat:
    case ftCurrency:
        return floatText(v.toDouble());
    case ftBoolean: {
        // The part before the semicolon stands for true: "Ja;Nein" shows Ja or Nein. Without a
        // semicolon the whole text stands for true and false shows as empty.
        const QString values = displayValues.isEmpty() ? QStringLiteral("True;False") : displayValues;
        const int semi = values.indexOf(QLatin1Char(';'));
        const QString yes = semi < 0 ? values : values.left(semi);
        const QString no = semi < 0 ? QString() : values.mid(semi + 1);
        return v.toBool() ? yes : no;
    }
    case ftDate:
        return GermanDateText(v.toDate());
    case ftTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case ftDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight counts as no time given, so only the date is shown.
        if (dt.time() == QTime(0, 0))
            return GermanDateText(dt.date());
        return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case ftGraphic:
        return QStringLiteral("(GRAPHIC)");
    default:
        return v.toString();
    }
}

int CompareStored(const QVariant& a, const QVariant& b, bool german, bool ignoreCase)
{
    // Values of different kinds are ordered by kind alone: null first, then numbers, text and
    // bytes. This keeps the order total, and below the rank both values share one kind.
    auto rank = [](const QVariant& v) {
        if (v.isNull() || !v.isValid())
            return 0;
        switch (v.typeId()) {
        case QMetaType::QString:
            return 2;
        case QMetaType::QByteArray:
            return 3;
        default:
            return 1;
        }
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1: {
        // Integers are compared as integers because doubles are exact only up to 2^53:
        // 9007199254740993 and 9007199254740992 would come out equal.
        if (isIntegerVariant(a) && isIntegerVariant(b)) {
            const qint64 x = a.toLongLong();
            const qint64 y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        const QString x = a.toString();
        const QString y = b.toString();
        // ignoreCase takes effect only together with german; the plain comparison is always
        // case-sensitive.
        if (german)
            return ignoreCase ? GermanCompareIgnoreCase(x, y) : GermanCompare(x, y);
        const int c = x.compare(y, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        const int n = int(qMin(x.size(), y.size()));
        // Compares the common length first and skips memcmp when that is zero. If the bytes agree,
        // the shorter array comes first, so "ab" sorts before "abc".
        const int c = n ? std::memcmp(x.constData(), y.constData(), size_t(n)) : 0;
        if (c != 0)
            return c < 0 ? -1 : 1;
        return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
    }
    }
}

qint64 VariantInteger(const QVariant& v)
{
    // constData is an untyped pointer, so the cast must match the type id exactly. The two common
    // types are read in place without a conversion; others go through toLongLong, which gives 0
    // for what it cannot convert.
    switch (v.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(v.constData());
    default:
        return v.toLongLong();
    }
}

double VariantFloat(const QVariant& v)
{
    // The same direct read for a double; a Float must take the other branch, since its storage is
    // smaller.
    return v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble();
}
