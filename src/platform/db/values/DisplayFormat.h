#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The one mask language of numbers and dates, used by field display formats, reports and the
// program's own texts.

// Number, money and date notation. The defaults are the German settings the program was made for;
// they do not follow the machine's locale, so every workstation prints the same texts.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('.');
    QChar timeSeparator = QLatin1Char(':');
    QString currencyString = QStringLiteral("€");
    // Placement of the currency symbol: 0 "€1", 1 "1€", 2 "€ 1", 3 "1 €".
    int currencyFormat = 3;
    // Placement for negative amounts, 0 to 15 as on the old platform; 8 is "-1 €".
    int negCurrFormat = 8;
    int currencyDecimals = 2;
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
};

// The settings all helpers use; start-up or a test may change them.
FormatSettings& CurrentFormatSettings();

// Value with a fixed number of decimals and "." as decimal point. Rounds half away from zero on
// the value's 15 significant decimal digits, so 2.345 gives 2.35 as on the old platform.
QString FormatFixed(double value, int decimals);

// Number through a mask: "0" digit, "#" optional digit, "." decimal separator, "," thousands
// grouping, "E+0"/"E-0" exponent, '...' and "..." literals, up to three sections "pos;neg;zero".
QString FormatFloat(const QString& mask, double value);
QString FormatFloat(const QString& mask, double value, const FormatSettings& settings);

// Date and time through a mask: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an
// hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm, a/p, "/" date and ":" time separator,
// '...' and "..." literals. Letters are case-insensitive.
QString FormatDateTime(const QString& mask, const QDate& date, const QTime& time);
QString FormatDateTime(const QString& mask, const QDateTime& value);
QString FormatDateTime(const QString& mask, const QDate& value);
QString FormatDateTime(const QString& mask, const QTime& value);

// Names, 1 = January / 1 = Monday; empty outside the range.
QString GermanMonthName(int month);
QString GermanMonthShortName(int month);
QString GermanDayName(int dayMonFirst);
QString GermanDayShortName(int dayMonFirst);
