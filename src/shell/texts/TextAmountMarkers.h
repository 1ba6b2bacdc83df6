#pragma once

#include <QStringList>

// The sum of quantity x price written in a text as "@" markers: the markers are read in order
// over all lines, the first of a pair is the quantity, the second the price. A marker is "@"
// followed by blanks, "+", "-", "," (taken as the decimal point) and digits; anything else, a
// point too, ends it; what cannot be read as a number counts 0.
struct TextAmount {
    double sum = 0; // rounded to cents after every pair
    int pairs = 0;
};

TextAmount SumTextAmountMarkers(const QStringList& lines);
