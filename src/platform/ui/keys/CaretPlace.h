#pragma once

#include <QString>

// The place in a value's edit text ("15000") that stands before the same character as the given
// place in the text the user saw ("15.000,00 €"): digits, the decimal comma, signs and the dots
// of a date are matched in order; what the edit text does not hold (thousands separators,
// blanks, the currency or percent sign, trailing decimals) is passed over.
int EditPlaceOf(const QString& shown, int shownPlace, const QString& edit);
