#pragma once

#include <QString>

// The place in a value's edit text ("15000") that stands before the same character as the given
// place in the text the user saw ("15.000,00 €"): the digits are counted, and the characters the
// edit text holds as well (the decimal comma, a sign, the dots of a date); thousands separators,
// blanks and the currency or percent sign are passed over.
int EditPlaceOf(const QString& shown, int shownPlace, const QString& edit);
