/*
 * Turns one field value into the text that an export writes, choosing the formatter by field type
 * in GeneralFormatValue. Formats are read by their shape: for numbers the length is the width and
 * the place of a comma or dot gives the decimals, while texts look at the first letter and
 * booleans at a slash. The functions keep no state between calls.
 */
#include "exchange/general/GeneralExportFormat.h"

#include "core/base/Common.h"
#include "core/base/Money.h"
#include "exchange/ExchangeText.h"
#include "exchange/FormatWidth.h"
#include "platform/db/values/DisplayFormat.h"
#include "platform/rtf/RtfReader.h"

#include <QDate>
#include <QDateTime>
#include <QTextDocument>
#include <QTime>

namespace
{

// Decimals counted from a separator at position p (1-based) of a format of length n.
int DecimalsFrom(int p, int n)
{
    // Without a separator p is 0, so the difference equals n and the result is 0. For "0000,00" n
    // is 7 and p is 5, giving 2 decimals; a separator in last place gives 0.
    const int decimals = n - p;
    return decimals >= n || decimals <= 0 ? 0 : decimals;
}

// With a width of 5, "abc" is filled with blanks on the right for L and on the left for R, and
// "abcdefg" is cut to "abcde". Other formats only cut and never fill.
QString GeneralFormatString(const QString& text, const QString& format)
{
    if (format.isEmpty())
        return text;
    const int n = FormatWidth(format);
    if (format.startsWith(QLatin1Char('L')))
        return text.left(n).leftJustified(n, QLatin1Char(' '));
    if (format.startsWith(QLatin1Char('R')))
        return text.left(n).rightJustified(n, QLatin1Char(' '));
    return text.left(n);
}

QString GeneralFormatInteger(qint64 value, const QString& rawFormat)
{
    const bool trim = rawFormat.contains(QLatin1Char('@'));
    QString format = rawFormat;
    format.remove(QLatin1Char('@'));
    QString text = QString::number(value);
    const int n = int(format.size());
    // The sign takes one place of the width and stands before the zeros: with "00000", 42 gives
    // "00042" and -42 gives "-0042". Numbers longer than the format are not cut.
    if (format.startsWith(QLatin1Char('0')))
        text = value < 0 ? QLatin1Char('-') + QString::number(-value).rightJustified(n - 1, QLatin1Char('0'))
                         : text.rightJustified(n, QLatin1Char('0'));
    else if (!format.isEmpty())
        text = text.rightJustified(n, QLatin1Char(' '));
    return trim ? TrimText(text) : text;
}

QString GeneralFormatBoolean(bool value, const QString& format)
{
    if (format.isEmpty())
        return value ? QStringLiteral("J") : QStringLiteral("N");
    const qsizetype slash = format.indexOf(QLatin1Char('/'));
    // The part before the slash stands for true, the part after it for false, as in "Ja/Nein". A
    // format without a slash, or with nothing after it, falls through to the words below.
    if (slash >= 0 && slash < format.size() - 1)
        return value ? format.left(slash) : format.mid(slash + 1);
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString GeneralFormatDate(TFieldType type, const QVariant& value, const QString& format)
{
    QDate date;
    QTime time(0, 0);
    if (!value.isNull()) {
        if (type == ftDate) {
            date = value.toDate();
        } else if (type == ftTime) {
            time = value.toTime();
        } else {
            date = value.toDateTime().date();
            time = value.toDateTime().time();
        }
    }
    QString pattern = format;
    if (format.isEmpty())
        pattern = type == ftDate ? QStringLiteral("dd/mm/yyyy")
            : type == ftTime     ? QStringLiteral("hh:nn:ss")
                                 : QStringLiteral("dd/mm/yyyy hh:nn:ss");
    if (format.isEmpty() || format.contains(QLatin1Char('/'))) {
        if (value.isNull())
            return {};
        // A time alone has no date, but the formatter needs a valid one, so day zero of Delphi's
        // calendar stands in.
        return FormatDateTime(pattern, type == ftTime ? QDate(1899, 12, 30) : date, time);
    }
    // Without a slash the format only decides between four and two digits for the year; the order
    // is day, month, year. 5 March 2024 gives "05032024" or "050324", and a missing date gives
    // zeros of the same length.
    const bool longYear = format.contains(QStringLiteral("yyyy"), Qt::CaseInsensitive);
    if (!date.isValid())
        return longYear ? QStringLiteral("00000000") : QStringLiteral("000000");
    return FormatDateTime(longYear ? QStringLiteral("ddmmyyyy") : QStringLiteral("ddmmyy"), date, time);
}

} // namespace

QString GeneralFormatFloat(double value, const QString& rawFormat)
{
    const bool trim = rawFormat.contains(QLatin1Char('@'));
    QString format = rawFormat;
    format.remove(QLatin1Char('@'));
    const int n = int(format.size());
    int d = int(format.indexOf(QLatin1Char(','))) + 1;
    int t = int(format.indexOf(QLatin1Char('.'))) + 1;
    QString text;
    if (format.isEmpty()) {
        text = FloatToStrLocal(4, 2, value);
    } else if (d != 0 && t == 0) {
        text = FloatToStrLocal(n, DecimalsFrom(d, n), value);
    } else if (d == 0) {
        text = FloatToStrWidth(n, DecimalsFrom(t, n), value);
    } else {
        // With both separators present, the later one starts the decimals and the other marks
        // groups. "#.##0,00" and "#,##0.00" both end up with d = 6 of n = 8, so 2 decimals.
        if (d < t)
            std::swap(d, t);
        text = FloatToStrGrouped(n, DecimalsFrom(d, n), value);
    }
    return trim ? TrimText(text) : text;
}

// Line breaks become blanks so that a rich text cannot spread over several lines of the output. An
// empty line between two others leaves two blanks.
QString RichTextAsOneLine(const QString& rtf)
{
    QTextDocument doc;
    ReadRtf(ExchangeTextToBytes(rtf), doc);
    QString text = doc.toPlainText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line.remove(QLatin1Char('\r'));
    return lines.join(QLatin1Char(' '));
}

QString GeneralFormatValue(
    TFieldType type, const QVariant& value, const QString& format, const QString& delimiter)
{
    switch (type) {
    case ftString:
    case ftMemo:
        return DelimitedValue(GeneralFormatString(value.toString(), format), delimiter);
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
        return GeneralFormatInteger(value.toLongLong(), format);
    case ftBoolean:
        return GeneralFormatBoolean(value.toBool(), format);
    case ftFloat:
    case ftCurrency:
        return GeneralFormatFloat(value.toDouble(), format);
    case ftDate:
    case ftTime:
    case ftDateTime:
        return GeneralFormatDate(type, value, format);
    case ftFmtMemo:
        // The format is not applied to rich text. A null skips the RTF reader but still gets its
        // delimiters, like an empty text.
        return DelimitedValue(value.isNull() ? QString() : RichTextAsOneLine(value.toString()), delimiter);
    default:
        return {};
    }
}
