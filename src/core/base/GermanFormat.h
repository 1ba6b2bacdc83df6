#pragma once

#include "core/base/DateValue.h"
#include "platform/db/values/DisplayFormat.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Money text: grouped digits, the given decimals and symbol placed by the currency formats.
QString FormatCurrency(double value, const QString& symbol, int decimals);

QString FormatDateTime(const QString& mask, TDateTime value);

// "1.234,56", "-1234,5", "+7": thousands points only in groups of three, "," as decimal.
std::optional<double> ParseGermanNumber(const QString& text);
// "d.m.yyyy", "d.m.yy" (00 to 49 in 20xx, 50 to 99 in 19xx) and "d.m." / "d.m" (this year).
std::optional<QDate> ParseGermanDate(const QString& text, const QDate& today = QDate::currentDate());
// "h:nn" or "h:nn:ss".
std::optional<QTime> ParseGermanTime(const QString& text);
