#pragma once

#include <QStringView>

struct sqlite3;

// German dictionary order used by every secondary index and every ORDER BY of the engine.
//
// Levels, each consulted only when all earlier ones tie:
//  1. letters without case and accents; ß counts as "ss" (Muller = Müller, Strasse = Straße)
//  2. accents: the plain letter first (Muller < Müller < Mutter)
//  3. case and ß: lower case first, then ß, then upper case (strasse < straße < Strasse)
//  4. code points, so only identical strings compare equal (unique indexes stay exact)
// Result <0, 0 or >0 like strcmp.
int GermanCompare(QStringView a, QStringView b);

// Levels 1 and 2 only: "Müller" = "MÜLLER", "Straße" = "STRASSE", but "Müller" != "Muller".
int GermanCompareIgnoreCase(QStringView a, QStringView b);
bool GermanEqualsIgnoreCase(QStringView a, QStringView b);
// True when text begins with prefix under the rules of GermanEqualsIgnoreCase.
bool GermanStartsWithIgnoreCase(QStringView text, QStringView prefix);

// The same orders on UTF-8 bytes, as SQLite hands them to a collation; no allocation.
int GermanCompareUtf8(const char* a, int lenA, const char* b, int lenB);
int GermanCompareIgnoreCaseUtf8(const char* a, int lenA, const char* b, int lenB);

// Registers the collation "DE" (GermanCompare on UTF-8) on a connection. Throws EDatabaseError.
void RegisterGermanCollation(sqlite3* db);

inline constexpr const char* GermanCollationName = "DE";
