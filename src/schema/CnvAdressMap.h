#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

// What the address-book conversion copies: the five roles in processing order and, per role, the
// source field of each address field.

enum class CnvAdressRole { Kunden, Objekte, Lieferanten, Mitarbeiter, Notdienste };
inline constexpr int CnvAdressRoleCount = 5;

struct CnvAdressRoleInfo {
    const char* gridTitle; // row title of the number grid
    const char* tableName;
    const char* prefix; // field prefix of the source table
    const char* numberIndex;
    const char* logLine; // "Zufügen der Kundendaten", ...
    bool contactPersons;
};
const CnvAdressRoleInfo& CnvAdressRoleOf(int row); // row 1 to 5

struct CnvAdressFieldMap {
    const char* addressField;
    // Source field per role in row order; nullptr: the role gives no value.
    std::array<const char*, CnvAdressRoleCount> source;
};
// The 18 entries in order.
const std::array<CnvAdressFieldMap, 18>& CnvAdressFields();
// Entries 1, 2, 3, 5, 6 and 7 (match, name lines 1 and 2, postcode, town, street): the address key.
const std::array<int, 6>& CnvAdressKeyEntries(); // 0-based indexes into CnvAdressFields()

// The key of one address: the six texts upper-cased, each followed by ";".
QString CnvAdressKey(const QStringList& keyTexts);

// "OK" or "FEHLER" for row r (1-based) of the shifted ranges (lo, hi) of rows 1 to 5: an empty
// range without offset (0, 0) is OK; else the first row above whose range touches this one gives
// FEHLER. Every row above takes part, also an empty one.
QString CnvAdressRowStatus(const QList<QPair<qint64, qint64>>& shiftedRanges, int row);
