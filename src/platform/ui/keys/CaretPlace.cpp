#include "platform/ui/keys/CaretPlace.h"

int EditPlaceOf(const QString& shown, int shownPlace, const QString& edit)
{
    // Counted: the digits, and what the edit text holds as well (the decimal comma, a sign, the
    // dots of a date); a display rounded to fewer decimals keeps its digits in place.
    int place = 0;
    const int end = qMin(shownPlace, int(shown.size()));
    for (int i = 0; i < end; ++i) {
        const QChar c = shown.at(i);
        if (c.isDigit() || edit.contains(c))
            ++place;
    }
    return qMin(place, int(edit.size()));
}
