/*
 * Holds the currency table and turns amounts, numbers and durations into text and back. Entry 1 is
 * the main currency; the factor of entry 2 tells how many units of entry 1 one unit of it is
 * worth. InitCurrency fits the table to the format settings, and conversion and symbols then read
 * it. Parsing reduces amount text to a plain decimal number, and text that gives no finite number
 * counts as 0.
 */
#include "core/base/Money.h"

#include "core/base/Common.h"
#include "core/base/GermanFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>

std::array<CurrDef, 3> CurrDefs;

namespace
{

// Fills the table during static initialisation. It must stay below CurrDefs, since objects of one
// source file are initialised in order of definition.
struct CurrDefsInit {
    CurrDefsInit() { ResetCurrDefs(); }
} currDefsInit;

double readNumber(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString cutAtBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

QString withoutFirst(QString text, const QString& what)
{
    if (!what.isEmpty()) {
        const qsizetype at = text.indexOf(what);
        if (at >= 0)
            text.remove(at, what.size());
    }
    return text;
}

QString replaceFirst(QString text, QChar what, QChar with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text[at] = with;
    return text;
}

QString formatMoney(double amount, const QString& symbol)
{
    return FormatCurrency(amount, symbol, CurrentFormatSettings().currencyDecimals).trimmed();
}

} // namespace

void ResetCurrDefs()
{
    CurrDefs[0] = CurrDef();
    CurrDefs[1] = CurrDef{QStringLiteral("DEM"), QStringLiteral(" Deutsche Mark"), QStringLiteral("DM"), 1.0};
    CurrDefs[2] = CurrDef{QStringLiteral("EUR"), QStringLiteral(" Euro"), QStringLiteral("EUR"), 1.95583};
}

bool IsWindowsCurrencyDM()
{
    return CurrentFormatSettings().currencyString == QLatin1String("DM");
}

void SwapCurrencies()
{
    std::swap(CurrDefs[1], CurrDefs[2]);
    // Needs both old factors, so it runs before entry 1 is set to 1. From the start values, 1.0 /
    // 1.95583 rounded to five decimals gives 0.51129.
    CurrDefs[2].Factor = RoundToFraction(100000, CurrDefs[2].Factor / CurrDefs[1].Factor);
    CurrDefs[1].Factor = 1.0;
}

void InitCurrency()
{
    // Once swapped, entry 1 no longer has the symbol DM, so a second call does not swap back.
    if (!IsWindowsCurrencyDM() && CurrDefs[1].Symbol == QLatin1String("DM"))
        SwapCurrencies();
    if (CurrDefs[1].Symbol == QLatin1String("EUR"))
        CurrDefs[1].Symbol = CurrentFormatSettings().currencyString;
}

QString CurrencyName(int index)
{
    if (index == 1 || index == 2)
        return CurrDefs[index].Name;
    return QStringLiteral("Unbekannte Währung [Index = %1]").arg(index);
}

QString CurrencySymbol(int index)
{
    if (index == 1 || index == 2)
        return CurrDefs[index].Symbol;
    return QStringLiteral("?$?");
}

double RoundMoney(double value)
{
    if (!std::isfinite(value))
        return value;
    if (std::fabs(value) >= 1e11) {
        // Beyond the digits the decimal text holds: the same rule on the binary value, wide enough
        // for every amount a double can carry with cents.
        const long double cents = std::roundl(static_cast<long double>(value) * 100.0L);
        return double(cents / 100.0L);
    }
    // The cents as text with two decimals (itself rounded), then one more step when the first
    // decimal is 5 or more.
    const QString text = FormatFixed(value * 100.0, 2);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    qint64 cents = text.left(dot).toLongLong();
    // The direction comes from value, because "-0" parses to 0 and loses its sign. 1.005 * 100
    // falls just under 100.5, becomes "100.50" and so gives 1.01.
    if (text.at(dot + 1) >= QLatin1Char('5'))
        cents += value > 0 ? 1 : -1;
    return cents == 0 ? 0.0 : double(cents) / 100.0;
}

// Rounds to the nearest multiple of 1/n, halves away from zero: n = 4 and -0.375 give 1.5 + 0.5,
// cut to 2, so -0.5.
double RoundToFraction(int n, double value)
{
    if (n == 0 || !std::isfinite(value))
        return value;
    const double sign = value >= 0 ? 1.0 : -1.0;
    const double scaled = double(n) * std::fabs(value) + 0.5;
    // Close to the limit of a 64-bit integer, beyond which the cast below is undefined; such
    // values stay unrounded.
    if (scaled >= 9.2e18)
        return value;
    return sign * double(std::int64_t(scaled)) / double(n);
}

double ConvertToAltW(double amount)
{
    return RoundMoney(amount / CurrDefs[2].Factor);
}

QString MoneyToStr(int, double amount)
{
    return formatMoney(amount, CurrentFormatSettings().currencyString);
}

QString AmountTextToAltW(const QString& amountText)
{
    // Shown with the alternative currency's own symbol, which is what the amount is in.
    const double amount = AmountToFloat(cutAtBlank(amountText.trimmed()));
    return formatMoney(ConvertToAltW(amount), CurrencySymbol(2));
}

double AmountToFloat(const QString& text)
{
    const FormatSettings& fs = CurrentFormatSettings();
    QString t = cutAtBlank(withoutFirst(text, CurrencySymbol(1)).trimmed());
    // Thousand separators go first: with German settings "1.234,50" becomes "1234,50", then
    // "1234.50". In the other order the new point would be removed too.
    t.remove(fs.thousandSeparator);
    return readNumber(replaceFirst(t, fs.decimalSeparator, QLatin1Char('.')));
}

double AmountToFloatDE(const QString& text)
{
    QString t = cutAtBlank(withoutFirst(text, CurrencySymbol(1)).trimmed());
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return readNumber(t);
}

// Thousand separators are not removed: with German settings "1.234,5" turns into "1.234.5" and
// gives 0.
double StrToFloatLoose(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    return readNumber(replaceFirst(t, CurrentFormatSettings().decimalSeparator, QLatin1Char('.')));
}

// Width 0 ignores decimals and gives ten of them; text longer than width is not cut.
QString FloatToStrWidth(int width, int decimals, double value)
{
    if (width == 0)
        return FormatFixed(value, 10);
    return FormatFixed(value, qMax(0, decimals)).rightJustified(width, QLatin1Char(' '));
}

QString FloatToStrLocal(int width, int decimals, double value)
{
    return replaceFirst(
        FloatToStrWidth(width, decimals, value), QLatin1Char('.'), CurrentFormatSettings().decimalSeparator);
}

QString FloatToStrGrouped(int width, int decimals, double value)
{
    const FormatSettings& fs = CurrentFormatSettings();
    // Width 1 avoids the ten-decimal case; the real padding waits until the separators are in.
    QString text = FloatToStrWidth(1, decimals, value);
    qsizetype q = text.indexOf(QLatin1Char('.'));
    if (q >= 0)
        text[q] = fs.decimalSeparator;
    else
        q = text.size();
    // Walks left from the decimal separator: 1234567 is split at 4, then at 1. A minus counts as a
    // digit here, so -123456 first becomes "-.123.456".
    while (q > 3) {
        text.insert(q - 3, fs.thousandSeparator);
        q -= 3;
    }
    if (text.size() > 1 && text.at(0) == QLatin1Char('-') && text.at(1) == fs.thousandSeparator)
        text.remove(1, 1);
    return text.rightJustified(qMax(0, width), QLatin1Char(' '));
}

QString MinutesToText(int minutes, int width)
{
    const int hours = minutes / 60;
    const int rest = std::abs(minutes % 60);
    QString text = (IntToStrWidth(hours, width) + QLatin1Char(':') + IntToStrZero(rest, 2)).left(20);
    // Hours of 0 carry no sign, so -30 needs the minus added; -90 has it from hours -1.
    if (hours == 0 && minutes < 0)
        text = (QLatin1Char('-') + text).left(20);
    return text;
}

QString MinutesToTextZero(int minutes, int width)
{
    const qint64 m = minutes;
    const qint64 hours = std::llabs(m / 60);
    const qint64 rest = std::llabs(m) % 60;
    QString text = (IntToStrZero(hours, width) + QLatin1Char(':') + IntToStrZero(rest, 2)).left(20);
    if (minutes < 0) {
        // The minus replaces a leading zero to keep the width: -90 at width 3 goes from "001:30"
        // to "-01:30".
        if (text.startsWith(QLatin1Char('0')))
            text[0] = QLatin1Char('-');
        else
            text = (QLatin1Char('-') + text).left(20);
    }
    return text;
}

double MinutesToHours(int minutes)
{
    return minutes / 60.0;
}

int TextToMinutes(const QString& text)
{
    // Taken from the whole text, since hours of "-0" lose the sign. The hours are made positive
    // below so that it counts once: "-1:30" gives -(60 + 30).
    const int sign = text.contains(QLatin1Char('-')) ? -1 : 1;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return 0;
    const qint64 hours = std::llabs(qint64(StrToIntZero(text.left(colon))));
    const qint64 mins = StrToIntZero(text.mid(colon + 1));
    const qint64 total = sign * (hours * 60 + mins);
    if (total > std::numeric_limits<int>::max() || total < std::numeric_limits<int>::min())
        return 0;
    return int(total);
}
