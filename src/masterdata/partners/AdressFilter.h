#pragma once

#include <QString>

class Table;

// The filters of the address book.

// An expression typed by the user for the address table: true when the engine's filter parser takes
// it over the fields of the address table (an empty text means no filter); otherwise false and the
// parser's German message ("Ungültiger Filter: …") in errorText. Nothing is queried.
bool CheckAddressFilter(const QString& text, QString* errorText);

// The phone filter: the address table shows only rows whose phone, mobile or fax number holds the
// text as digits. An empty text is no phone filter.
extern QString AdressPhoneFilter;
// Keeps the text and switches the data module's address filtering on (text) or off (empty).
void SetAdressPhoneFilter(const QString& text);
// The record filter of the address table: the phone filter occurs in the digits of A_Telefon, "|",
// the digits of A_Handy, "|", the digits of A_Fax of the row.
bool MatchAdressPhoneFilter(const Table& adress);
QString DigitsOnly(const QString& text);

// Sets A_Selected on every row the data module's address table shows under its current filtering,
// in one transaction, and returns to the row the cursor was on. Needs the change right of the
// address book; a refused or failed write is reported and changes nothing (false).
bool MarkAllAdressen(bool flag);
