/*
 * Turns date text typed into a dialog into a date value, or into nothing if it names no day of the
 * calendar, and words the message for a rejected text. The checks run from the text's form through
 * the year to the calendar.
 */
#include "shell/dialogs/DialogDateText.h"

#include "core/base/PackedDate.h"

#include <QStringList>

std::optional<TDateTime> DialogTextToDate(const QString& text)
{
    if (!IsValidDateText(text))
        return std::nullopt;
    const QString trimmed = text.trimmed();
    TPackedDate packed = TextToPacked(trimmed);
    if (PackedYear(packed) == 0) {
        // Takes what follows the second dot, "24" in "15.04.24", and accepts exactly two digits.
        const QString yearText = trimmed.section(QLatin1Char('.'), 2).trimmed();
        if (yearText.size() != 2 || !yearText.at(0).isDigit() || !yearText.at(1).isDigit())
            return std::nullopt;
        const int yy = yearText.toInt();
        // Years 00 to 49 become 2000 to 2049, years 50 to 99 become 1950 to 1999.
        packed = MakePackedDate(PackedDay(packed), PackedMonth(packed), yy < 50 ? 2000 + yy : 1900 + yy);
    }
    const QDate date(PackedYear(packed), PackedMonth(packed), PackedDay(packed));
    // Catches days the month does not have, such as the 31st of April.
    if (!date.isValid())
        return std::nullopt;
    return DateValueFromDate(date);
}

QString NoValidDateMessage(const QString& text)
{
    return QLatin1Char('"') + text + QStringLiteral("\" ist kein gültiges Datum!");
}
